#include <Python.h>

#include "PythonSite/Pytorch/Torch.h"

#include "Platform/Foundation/Bundle.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <dlfcn.h>

namespace {

using ModuleInitialiser = PyObject* (*)();

// torch's Python binding library, next to the torch package that the bundle's site folders reach.
// It is opened only here, on the first import, so that start-up does not load the tensor library.
ModuleInitialiser tensorLibraryInitialiser(QString& failure)
{
    const QString bundle = kit::Bundle::main().bundlePath();
    const QStringList candidates = {
        bundle + QStringLiteral("/site-packages2/torch/lib/libtorch_python.so"),
        bundle + QStringLiteral("/site-packages3/torch/lib/libtorch_python.so"),
        QStringLiteral("/usr/lib/python3/dist-packages/torch/lib/libtorch_python.so"),
    };
    for (const QString& path : candidates) {
        if (!QFileInfo::exists(path))
            continue;
        void* library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_GLOBAL);
        if (!library) {
            failure = QString::fromLocal8Bit(dlerror());
            return nullptr;
        }
        if (auto* initialiser = reinterpret_cast<ModuleInitialiser>(dlsym(library, "initModule")))
            return initialiser;
        failure = path + QStringLiteral(" has no initModule");
        return nullptr;
    }
    failure = QStringLiteral("the tensor library (torch/lib/libtorch_python.so) is not installed");
    return nullptr;
}

} // namespace

PyObject* PyInit__Torch()
{
    QString failure;
    ModuleInitialiser initModule = tensorLibraryInitialiser(failure);
    if (!initModule) {
        PyErr_SetString(PyExc_ImportError, failure.toUtf8().constData());
        return nullptr;
    }
    return initModule();
}
