#pragma once
// Writes small zip archives for the tests with libzip.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <zip.h>

namespace documentstest {

// Entries are (name in the archive, content); a name ending in "/" is a folder.
inline bool makeZip(const QString& archivePath, const QList<QPair<QString, QByteArray>>& entries)
{
    int error = 0;
    zip_t* archive = zip_open(archivePath.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    // The contents must outlive zip_close, which reads them.
    QList<QByteArray> kept;
    for (const auto& [name, content] : entries) {
        const QByteArray utf8 = name.toUtf8();
        if (utf8.endsWith('/')) {
            if (zip_dir_add(archive, utf8.constData(), ZIP_FL_ENC_UTF_8) < 0)
                return zip_discard(archive), false;
            continue;
        }
        kept.append(content);
        zip_source_t* source = zip_source_buffer(archive, kept.last().constData(), zip_uint64_t(kept.last().size()), 0);
        if (!source || zip_file_add(archive, utf8.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            if (source)
                zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

} // namespace documentstest
