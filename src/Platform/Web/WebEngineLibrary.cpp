#include "Platform/Web/WebEngineLibrary.h"

#include "Platform/Foundation/PlugIns.h"

namespace kit {
namespace {

using Prepare = void (*)();
using MakeContent = WebContent* (*)(QWidget*);

// What Qt says when its web engine is set up after the application object exists, which this
// library does on purpose; nothing else is left out.
bool isLateSetUpWarning(const QString& message)
{
    return message.startsWith(QLatin1String("Qt WebEngine seems to be initialized from a plugin."))
        || message.startsWith(QLatin1String("QtWebEngineQuick::initialize() called with QCoreApplication object already created"))
        || message.startsWith(QLatin1String("Attribute Qt::AA_ShareOpenGLContexts must be set before QCoreApplication is created."));
}

QtMessageHandler previousHandler = nullptr;

void withoutLateSetUpWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && isLateSetUpWarning(message))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

// Loads the library and sets the engine up, once; the factory, or none.
MakeContent loadOnce()
{
    static const MakeContent make = [] {
        previousHandler = qInstallMessageHandler(withoutLateSetUpWarnings);
        const QString library = QStringLiteral(KIT_WEBENGINE_LIBRARY);
        const auto prepare = reinterpret_cast<Prepare>(resolvePlugIn(library, "kitPrepareWebEngine"));
        const auto factory = prepare ? reinterpret_cast<MakeContent>(resolvePlugIn(library, "kitMakeWebContent")) : nullptr;
        if (factory)
            prepare();
        qInstallMessageHandler(previousHandler);
        return factory;
    }();
    return make;
}

} // namespace

WebContent* WebEngineLibrary::makeContent(QWidget* parent)
{
    const MakeContent make = loadOnce();
    return make ? make(parent) : nullptr;
}

} // namespace kit
