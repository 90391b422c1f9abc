#pragma once
// Rewrites the uncompressed size that a zip archive's central directory declares for every entry, so
// that a tiny archive can claim more than any disk holds. Only the declaration changes; the data stays.
#include <QFile>
#include <QString>
#include <QtEndian>

namespace testfiles {

inline bool declareEntrySizes(const QString& archivePath, quint32 size)
{
    QFile file(archivePath);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    const qsizetype end = bytes.lastIndexOf(QByteArray::fromHex("504b0506")); // end of central directory
    if (end < 0)
        return false;
    const auto at16 = [&](qsizetype offset) { return qFromLittleEndian<quint16>(bytes.constData() + offset); };
    const auto at32 = [&](qsizetype offset) { return qFromLittleEndian<quint32>(bytes.constData() + offset); };
    qsizetype entry = at32(end + 16);
    for (int i = 0, count = at16(end + 10); i < count; ++i) {
        if (at32(entry) != 0x02014b50)
            return false;
        qToLittleEndian<quint32>(size, bytes.data() + entry + 24);
        entry += 46 + at16(entry + 28) + at16(entry + 30) + at16(entry + 32);
    }
    file.seek(0);
    return file.write(bytes) == bytes.size();
}

} // namespace testfiles
