#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// The largest file the editor opens; a larger one is shown in the preview.
constexpr qint64 largestEditedFile = 1048576;

// The whole text of the file at `path` for the editor, when it is a regular file (a pipe would never
// end) of at most largestEditedFile bytes, all of it can be read and it is valid UTF-8; none otherwise.
// A UTF-8 byte-order mark at the start is not part of the text.
std::optional<QString> readUtf8File(const QString& path);
std::optional<QString> decodeUtf8(const QByteArray& bytes);

// How a text file writes its line breaks and whether it starts with a UTF-8 byte-order mark, so that
// text edited with "\n" line breaks goes back to the file in the file's own form.
struct TextFileForm {
    enum class LineBreak { LF, CRLF, CR };
    LineBreak lineBreak = LineBreak::LF;
    bool byteOrderMark = false;

    // The form of a file's bytes: its first line break decides ("\n" when it has none).
    static TextFileForm of(const QByteArray& bytes);
    // The text with every "\r\n" and lone "\r" turned into "\n".
    static QString withLineFeeds(const QString& text);
    // `text` (with "\n" line breaks) as this form's bytes.
    QByteArray encode(const QString& text) const;
};
