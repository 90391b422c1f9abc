#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// The whole text of the file at `path` when all of it can be read and is valid UTF-8; none otherwise.
std::optional<QString> readUtf8File(const QString& path);

// The text of `bytes` when they are valid UTF-8; none otherwise.
std::optional<QString> decodeUtf8(const QByteArray& bytes);
