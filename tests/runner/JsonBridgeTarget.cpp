/*
 * Turns bridge calls into lines of JSON on standard output. The void overrides pass a selector and
 * its arguments to emitCall, which writes and flushes the line and then notifies the general
 * observer; some overrides go on to notify an observer of their own. A specific observer therefore
 * runs when its line is already out, and may end the program without losing it. The json overloads
 * convert colours, numbers and string lists to JSON values, so that the argument lists can mix
 * them.
 */
#include "JsonBridgeTarget.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

namespace {

QJsonValue json(const kit::RuntimeColor& color)
{
    return QJsonObject{{"red", color.red}, {"green", color.green}, {"blue", color.blue}, {"alpha", color.alpha}};
}

QJsonValue json(qint64 number)
{
    return QJsonValue(number);
}

QJsonArray json(const QStringList& texts)
{
    return QJsonArray::fromStringList(texts);
}

} // namespace

// Answers with opaque black and prints no line, as this is a question to the target and not
// something to show.
kit::RuntimeColor JsonBridgeTarget::plainTextColor()
{
    return {0, 0, 0, 1};
}

void JsonBridgeTarget::emitCall(const char* selector, const QJsonArray& arguments)
{
    // Compact form keeps a call on one line: a newline inside a text is escaped by the JSON
    // writer, so the newline added below is the only real one.
    const QByteArray line =
        QJsonDocument(QJsonObject{{"selector", selector}, {"args", arguments}}).toJson(QJsonDocument::Compact);
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    // Without a flush for each call, output to a pipe would sit in the buffer and a reader waiting
    // for a prompt or status would not see it.
    std::fflush(stdout);
    if (m_observer.anyCall)
        m_observer.anyCall();
}

// The colour is printed only for Base; the other kinds are told apart by their selector and drop
// it.
void JsonBridgeTarget::print(qint64 hash, const QString& text, const kit::RuntimeColor& color, OutputKind kind)
{
    switch (kind) {
    case OutputKind::Info:
        emitCall("print_info:hash:", {text, json(hash)});
        break;
    case OutputKind::Error:
        emitCall("print_error:hash:", {text, json(hash)});
        break;
    case OutputKind::Warning:
        emitCall("print_warning:hash:", {text, json(hash)});
        break;
    case OutputKind::Base:
        emitCall("printBase:hash:color:", {text, json(hash), json(color)});
        break;
    }
}

void JsonBridgeTarget::printImage(qint64 hash, const QString& path)
{
    emitCall("printImage:hash:", {path, json(hash)});
}

void JsonBridgeTarget::showError(qint64 hash, qint64 line)
{
    emitCall("show_error:hash:", {json(line), json(hash)});
}

void JsonBridgeTarget::showAlert(qint64 hash, const QString& prompt)
{
    emitCall("showAlert:prompt:", {json(hash), prompt});
    if (m_observer.alert)
        m_observer.alert(hash);
}

void JsonBridgeTarget::suggestForCode(qint64 hash, const QStringList& suggestions, const QStringList& completions,
                                      const QStringList& typenames)
{
    emitCall("suggestForCode:suggestions:completions:typenames:",
             {json(hash), json(suggestions), json(completions), json(typenames)});
    if (m_observer.suggestions)
        m_observer.suggestions();
}

void JsonBridgeTarget::setScriptStatus(qint64 hash, bool running)
{
    emitCall("setScriptStatus:status:", {json(hash), running});
    if (m_observer.scriptStatus)
        m_observer.scriptStatus(hash, running);
}

void JsonBridgeTarget::reloadFile(qint64 hash)
{
    emitCall("reLoadFile:", {json(hash)});
}

void JsonBridgeTarget::openUrl(qint64 hash, const QString& address)
{
    emitCall("doOpenUrl:hash:", {address, json(hash)});
}
