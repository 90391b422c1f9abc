#include "Python/PyRequests.h"

namespace PyRequests {

namespace {

QString hexEscape(char16_t unit)
{
    const int width = unit <= 0xFF ? 2 : 4;
    return (width == 2 ? QStringLiteral("\\x") : QStringLiteral("\\u"))
        + QString::number(unit, 16).rightJustified(width, u'0');
}

// Characters that would end the literal's line, stop the source from compiling, or could not travel
// as text: they go as escapes, so that the literal stays one line of valid source.
bool needsEscape(QChar c)
{
    switch (c.category()) {
    case QChar::Other_Control:
        return c != u'\t';
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

// Appends the quoted text to `result`.
void appendQuoted(QString& result, const QString& text)
{
    const auto plain = [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F && c != u'\\' && c != u'\''; };
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Most source is printable ASCII, which goes in as it is, a run at a time.
        qsizetype end = i;
        while (end < text.size() && plain(text[end]))
            ++end;
        if (end > i) {
            result.append(text.constData() + i, end - i);
            i = end - 1;
            continue;
        }
        const QChar c = text[i];
        if (c == u'\\')
            result += QStringLiteral("\\\\");
        else if (c == u'\'')
            result += QStringLiteral("\\'");
        else if (c == u'\n')
            result += QStringLiteral("\\n");
        else if (c == u'\r')
            result += QStringLiteral("\\r");
        else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            result += c;
            result += text[++i];
        } else if (c.isSurrogate() || needsEscape(c))
            result += hexEscape(c.unicode());
        else
            result += c;
    }
}

} // namespace

QString quoted(const QString& text)
{
    QString result;
    result.reserve(text.size());
    appendQuoted(result, text);
    return result;
}

QString run(const QString& path, qint64 hash)
{
    return QStringLiteral("import ferncliff.Console as c; s = c.run_script('") + quoted(path) + QStringLiteral("',")
        + QString::number(hash) + u')';
}

QString stop(qint64 hash)
{
    return QStringLiteral("import ferncliff.Console as c; s = c.stop_script(") + QString::number(hash) + u')';
}

QString toolCommand(const QString& word, const QString& path, qint64 hash)
{
    return QStringLiteral("import ferncliff.Command as c; s = c.run_command('") + word + QStringLiteral("', '")
        + quoted(path) + QStringLiteral("', ") + QString::number(hash) + u')';
}

QString answer(const QString& text, qint64 hash)
{
    return QStringLiteral("import ferncliff.Console as c;s=c.thread_message('") + quoted(text) + QStringLiteral("',")
        + QString::number(hash) + u')';
}

QString completion(const QString& codeBeforeCaret, const QString& path, qint64 hash)
{
    // Built in one buffer: the code can be long, and each copy of it costs.
    QString request;
    request.reserve(codeBeforeCaret.size() + codeBeforeCaret.size() / 8 + path.size() + 128);
    request += QStringLiteral("from ferncliff.Completion import suggestForCode;source = '''");
    appendQuoted(request, codeBeforeCaret);
    request += QStringLiteral("''';suggestForCode(") + QString::number(hash) + QStringLiteral(", source, '");
    appendQuoted(request, path);
    request += QStringLiteral("' )");
    return request;
}

} // namespace PyRequests
