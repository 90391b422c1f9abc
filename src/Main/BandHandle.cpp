/*
 * Matches the entries of the frameworks folder against table rows and turns a match into an
 * interpreter built-in. The folder is the outer loop, so its listing, not the table, decides the
 * order in which libraries are opened.
 */
#include <Python.h>

#include "Main/BandHandle.h"

#include "Main/BuiltinModule.h"
#include "Platform/Foundation/Bundle.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <dlfcn.h>

void BandHandle(const QString& package, const QStringList& shortNames, const QStringList& builtinNames)
{
    const QDir frameworks(kit::Bundle::main().privateFrameworksPath());
    // In the folder's own order; hidden entries are skipped.
    const QFileInfoList entries =
        frameworks.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Unsorted);
    const qsizetype rows = std::min(shortNames.size(), builtinNames.size());
    for (const QFileInfo& entry : entries) {
        const QString stem = entry.completeBaseName();
        for (qsizetype row = 0; row < rows; ++row) {
            // With package "numpy" and short name "_umath_linalg", "numpy__umath_linalg" becomes
            // "numpy--umath-linalg". The entry point below keeps its underscores:
            // "PyInit__umath_linalg".
            QString folderName = package + u'_' + shortNames[row];
            folderName.replace(u'_', u'-');
            if (folderName != stem)
                continue;
            const QString library = entry.filePath() + u'/' + stem + QStringLiteral(TIDEWELL_PYTHON_EXT_SUFFIX);
            // Global visibility: later libraries resolve symbols of earlier ones.
            if (void* handle = dlopen(QFile::encodeName(library).constData(), RTLD_NOW | RTLD_GLOBAL)) {
                const QByteArray entryPoint = "PyInit_" + shortNames[row].toUtf8();
                auto initialiser = reinterpret_cast<ModuleInitialiser>(dlsym(handle, entryPoint.constData()));
                // The handle is not closed, because the registered initialiser points into the
                // library.
                registerBuiltinModule(builtinNames[row], initialiser);
            } else {
                std::fprintf(stderr, "%s\n", dlerror());
            }
            // An entry serves its first matching row only, so short names must differ within a
            // table.
            break;
        }
    }
}
