#pragma once
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <vector>

// The module libraries of one package: rows of short name and built-in name.
struct ModuleLibraryTable {
    explicit ModuleLibraryTable(QString packageWord) : package(std::move(packageWord)) {}
    // Rows whose built-in name is the prefix immediately followed by the short name.
    ModuleLibraryTable& prefixed(const char* prefix, std::initializer_list<const char*> shortNames);
    ModuleLibraryTable& row(const QString& shortName, const QString& builtinName);
    // Finds, opens and registers the package's libraries (BandHandle).
    void load() const;

    QString package;
    QStringList shortNames;
    QStringList builtinNames;
};

// Registration of every compiled extension module of the offered packages, before Py_Initialize.
// The packages that ship module libraries hand their table to BandHandle; linked-in modules are
// registered from fixed lists when the build links their initialiser in.
void init_numpy();
void init_scipy();
void init_lxml();
void init_torchvision();
void init_matplotlib();
void init_pandas();
void init_statsmodels();
void init_sklearn();
void init_skimage();
void init_pywt();
void init_PIL();

// The four single registrations: MarkupSafe's speedups, cv2, torch._C and torch._dl.
void registerSingleModules();

// The nine tables, in start-up order.
std::vector<ModuleLibraryTable> moduleLibraryTables();

// All of the above in start-up order.
void registerExtensionModules();
