#pragma once
#include <QString>

class QWidget;

namespace kit {

class WebContent;

// Qt WebEngine and Qt PDF, with the web views' content built on them, are a library of the bundle
// ("PlugIns/") that is loaded when the first web view is made: linked into the program, the engine
// would set itself up (a graphics context) while the application starts, though no web view shows then.
class WebEngineLibrary {
public:
    // A new content for a web view; none when the library cannot be loaded (the loader's message then
    // goes to standard error, once). Main thread only.
    static WebContent* makeContent(QWidget* parent);

    // Where the library is looked for.
    static QString path();
};

} // namespace kit
