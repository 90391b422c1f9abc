#pragma once

class QWidget;

namespace kit {

class WebContent;

// Qt WebEngine and Qt PDF, with the web views' content built on them, are a plug-in library of the
// bundle (see PlugIns.h) that is loaded when the first web view is made: linked into the program, the
// engine would set itself up (a graphics context) while the application starts, though no web view
// shows then.
class WebEngineLibrary {
public:
    // A new content for a web view; none when the library cannot be loaded. Main thread only.
    static WebContent* makeContent(QWidget* parent);
};

} // namespace kit
