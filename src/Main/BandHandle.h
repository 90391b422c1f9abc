#pragma once
#include <QString>
#include <QStringList>

// Finds the module libraries of one package in the bundle's private frameworks folder, opens each with
// the dynamic loader and registers its entry point as a built-in module. An entry matches a row when
// its name without its last extension equals "<package>_<short name>" with every "_" made "-"; the
// library inside it is named by that stem and this interpreter's extension suffix, and its entry point
// is "PyInit_<short name>". A library that fails to open writes the loader's message to standard error.
void BandHandle(const QString& package, const QStringList& shortNames, const QStringList& builtinNames);
