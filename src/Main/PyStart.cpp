#include <Python.h>

#include "Main/PyStart.h"

#include "Extensions/StringExtensions.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Foundation/Bundle.h"

#include <QFile>
#include <QStringDecoder>

namespace {

// The whole file as text: the encoding its byte order mark names, UTF-8 otherwise.
std::optional<QString> readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.readAll();
    const auto encoding = QStringConverter::encodingForData(data).value_or(QStringConverter::Utf8);
    QStringDecoder decode(encoding);
    QString text = decode(data);
    if (decode.hasError())
        return std::nullopt;
    return text;
}

} // namespace

PyStart& PyStart::shared()
{
    static PyStart* instance = new PyStart(); // lives for the process
    return *instance;
}

PyStart::PyStart()
    : m_queue(kit::Dispatch::globalQueue(kit::QoS::UserInteractive))
{
}

void PyStart::runScript(const QUrl& scriptUrl)
{
    m_queue.async([this, scriptUrl] { run(scriptUrl); });
}

QString PyStart::formatTemplate(const QString& templateText, const QString& path)
{
    QString result;
    result.reserve(templateText.size() + path.size());
    for (qsizetype i = 0; i < templateText.size(); ++i) {
        if (templateText[i] == u'%' && i + 1 < templateText.size()) {
            if (templateText[i + 1] == u'@') {
                result += path;
                ++i;
                continue;
            }
            if (templateText[i + 1] == u'%') {
                result += u'%';
                ++i;
                continue;
            }
        }
        result += templateText[i];
    }
    return result;
}

void PyStart::run(const QUrl& scriptUrl)
{
    setThread(QThread::currentThread());
    const auto templatePath = kit::Bundle::main().pathForResource(QStringLiteral("PyStart"), QStringLiteral("py"));
    if (!templatePath)
        return;
    const auto templateText = readText(*templatePath);
    if (!templateText)
        return;
    // Kept for the life of the process, as the interpreter may still refer to it.
    char* source = cValue(formatTemplate(*templateText, scriptUrl.toLocalFile()));
    // This worker's own thread state, holding the interpreter lock that start-up let go of.
    const PyGILState_STATE state = PyGILState_Ensure();
    PyRun_SimpleStringFlags(source, nullptr);
    PyGILState_Release(state);
}
