#pragma once
#include <QByteArray>
#include <QString>
#include <initializer_list>

// The initialiser of an extension module: no arguments, returns the module object.
using ModuleInitialiser = struct _object* (*)();

// Registers `initialiser` with the interpreter under `builtinName` (before Py_Initialize). The name is
// copied into storage that lives for the process, since the interpreter keeps the pointer. A null
// initialiser registers the name without one: importing it gives an empty module.
void registerBuiltinModule(const QString& builtinName, ModuleInitialiser initialiser);

// The initialiser "PyInit_" + moduleName when this executable itself defines it, otherwise null.
// Only the executable's own symbols count, not those of the libraries it loaded.
ModuleInitialiser linkedInInitialiser(const QString& moduleName);

// Registers each linked-in module "prefix + name" with its initialiser "PyInit_" + name, in order,
// passing over those the build did not link in.
void registerLinkedInModules(const char* prefix, std::initializer_list<const char*> moduleNames);
