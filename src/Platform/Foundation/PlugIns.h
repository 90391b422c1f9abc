#pragma once
#include <QString>
#include <QtGlobal>

namespace kit {

// The libraries of the bundle's "PlugIns" folder hold the parts that pull in large libraries (the web
// engine, libcurl): the program loads each when it is first needed rather than at launch, and keeps it
// loaded for the life of the process.

// The function `symbol` of the plug-in library `fileName`, loading the library on first use; none when
// it cannot be loaded or lacks the function (the loader's message then goes to standard error, once
// per library). Safe from any thread.
QFunctionPointer resolvePlugIn(const QString& fileName, const char* symbol);

} // namespace kit
