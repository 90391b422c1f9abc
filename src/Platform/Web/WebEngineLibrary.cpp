#include "Platform/Web/WebEngineLibrary.h"

#include "Platform/Foundation/Bundle.h"

#include <QLibrary>
#include <cstdio>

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
    static const MakeContent make = [] () -> MakeContent {
        QLibrary library(WebEngineLibrary::path());
        previousHandler = qInstallMessageHandler(withoutLateSetUpWarnings);
        const bool loaded = library.load();
        const auto prepare = loaded ? reinterpret_cast<Prepare>(library.resolve("kitPrepareWebEngine")) : nullptr;
        const auto factory = loaded ? reinterpret_cast<MakeContent>(library.resolve("kitMakeWebContent")) : nullptr;
        if (prepare && factory)
            prepare();
        qInstallMessageHandler(previousHandler);
        if (!prepare || !factory) {
            std::fprintf(stderr, "Web views cannot be shown: %s\n", qPrintable(library.errorString()));
            return nullptr;
        }
        return factory; // the library stays loaded for the life of the process
    }();
    return make;
}

} // namespace

QString WebEngineLibrary::path()
{
    return Bundle::main().bundlePath() + QStringLiteral("/PlugIns/") + QStringLiteral(KIT_WEBENGINE_LIBRARY);
}

WebContent* WebEngineLibrary::makeContent(QWidget* parent)
{
    const MakeContent make = loadOnce();
    return make ? make(parent) : nullptr;
}

} // namespace kit
