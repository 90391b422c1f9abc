/*
 * Finds module initialisers by symbol name and adds them to the interpreter's table of built-ins.
 * Names from a list go through linkedInInitialiser first, and those it answers with null never
 * reach registerBuiltinModule.
 */
#include <Python.h>

#include "Main/BuiltinModule.h"

#include <cstring>
#include <dlfcn.h>

namespace {

// The load address of the object that holds this code, that is of the executable.
void* executableBase()
{
    // Worked out once, from the address of a function compiled into this same object.
    static void* base = [] {
        Dl_info info{};
        dladdr(reinterpret_cast<void*>(&linkedInInitialiser), &info);
        return info.dli_fbase;
    }();
    return base;
}

} // namespace

void registerBuiltinModule(const QString& builtinName, ModuleInitialiser initialiser)
{
    char* name = strdup(builtinName.toUtf8().constData()); // kept by the interpreter for the process
    PyImport_AppendInittab(name, initialiser);
}

ModuleInitialiser linkedInInitialiser(const QString& moduleName)
{
    static void* program = dlopen(nullptr, RTLD_NOW);
    const QByteArray symbol = "PyInit_" + moduleName.toUtf8();
    void* address = program ? dlsym(program, symbol.constData()) : nullptr;
    if (!address)
        return nullptr;
    Dl_info info{};
    // The program handle also reaches libraries opened with RTLD_GLOBAL, as BandHandle does, so
    // the symbol found may belong to one of them; comparing load addresses rejects it.
    if (!dladdr(address, &info) || info.dli_fbase != executableBase())
        return nullptr;
    return reinterpret_cast<ModuleInitialiser>(address);
}

void registerLinkedInModules(const char* prefix, std::initializer_list<const char*> moduleNames)
{
    // The prefix shapes the built-in name alone: "__cv2_" with "cv2" looks up "PyInit_cv2" and
    // registers "__cv2_cv2".
    for (const char* module : moduleNames)
        if (ModuleInitialiser initialiser = linkedInInitialiser(QString::fromLatin1(module)))
            registerBuiltinModule(QString::fromLatin1(prefix) + QString::fromLatin1(module), initialiser);
}
