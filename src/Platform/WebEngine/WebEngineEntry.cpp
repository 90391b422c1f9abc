// The entry points through which WebEngineLibrary reaches this library once it has loaded it.
#include "Platform/WebEngine/WebEngineContent.h"

#include <QOpenGLContext>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

extern "C" {

// Gives the web engine the graphics context that it shares with the windows that show its pages.
// Qt WebEngine makes it itself while the application object is built, when it is linked into the
// program; loaded later, as here, it is made now, before the first page exists. Qt warns that this
// late set-up is deprecated; WebEngineLibrary leaves those warnings out.
Q_DECL_EXPORT void kitPrepareWebEngine()
{
    if (!QOpenGLContext::globalShareContext())
        QtWebEngineQuick::initialize();
}

Q_DECL_EXPORT kit::WebContent* kitMakeWebContent(QWidget* parent)
{
    return new kit::WebEngineContent(parent);
}

}
