/*
 * Finds functions in the bundle's plug-in libraries, keeping each library in a map shared by all
 * callers and guarded by one lock.
 */
#include "Platform/Foundation/PlugIns.h"

#include "Platform/Foundation/Bundle.h"

#include <QHash>
#include <QLibrary>
#include <cstdio>
#include <memory>
#include <mutex>

namespace kit {

QFunctionPointer resolvePlugIn(const QString& fileName, const char* symbol)
{
    static std::mutex guard;
    static QHash<QString, std::shared_ptr<QLibrary>> libraries; // never unloaded
    const std::lock_guard lock(guard);
    std::shared_ptr<QLibrary>& library = libraries[fileName];
    // The entry stays in the map even when loading fails, so a later call neither tries again nor
    // repeats the message; it just returns null.
    if (!library) {
        library = std::make_shared<QLibrary>(Bundle::main().builtInPlugInsPath() + u'/' + fileName);
        if (!library->load())
            std::fprintf(stderr, "%s\n", qPrintable(library->errorString()));
    }
    if (!library->isLoaded())
        return nullptr;
    const QFunctionPointer function = library->resolve(symbol);
    if (!function)
        std::fprintf(stderr, "%s\n", qPrintable(library->errorString()));
    return function;
}

} // namespace kit
