/*
 * Converts between a file's bytes and the editor's text. Decoding drops the byte-order mark and
 * withLineFeeds unifies the breaks, so TextFileForm::of has to look at the raw bytes beforehand;
 * encode then puts both back.
 */
#include "Util/Utf8File.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

const QByteArray utf8ByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

} // namespace

std::optional<QString> decodeUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8); // skips a byte-order mark at the start
    QString text = decoder.decode(bytes);
    // One malformed sequence rejects the whole text, since saving replacement characters would
    // destroy the original bytes.
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<QString> readUtf8File(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > largestEditedFile)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return decodeUtf8(bytes);
}

TextFileForm TextFileForm::of(const QByteArray& bytes)
{
    TextFileForm form;
    form.byteOrderMark = bytes.startsWith(utf8ByteOrderMark);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) == '\n')
            break;
        if (bytes.at(i) == '\r') {
            // "a\r\nb" gives CRLF; "a\rb", or a "\r" as the last byte, gives CR. Later breaks are
            // not looked at, so encode() writes a mixed file back with one kind throughout.
            form.lineBreak = i + 1 < bytes.size() && bytes.at(i + 1) == '\n' ? LineBreak::CRLF : LineBreak::CR;
            break;
        }
    }
    return form;
}

QString TextFileForm::withLineFeeds(const QString& text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text;
    QString lines = text;
    // Pairs go first; otherwise each "\r\n" would end up as two line feeds.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines;
}

QByteArray TextFileForm::encode(const QString& text) const
{
    QString lines = text;
    // Expects no "\r" in the text: an existing "\r\n" would become "\r\r\n".
    if (lineBreak == LineBreak::CRLF)
        lines.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    else if (lineBreak == LineBreak::CR)
        lines.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    QByteArray bytes = lines.toUtf8();
    if (byteOrderMark)
        bytes.prepend(utf8ByteOrderMark);
    return bytes;
}
