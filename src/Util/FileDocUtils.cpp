/*
 * Turns a folder into sorted rows for display. getDir takes the visible names, drops those whose
 * target does not exist, has makeEntry fill one DirInfo for each of the rest, and sorts by a key
 * computed from the name. makeEntry draws on getImage and getSize for files and on a second
 * listing for folders. Nothing is cached between calls except the date format and the icon table.
 */
#include "Util/FileDocUtils.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <algorithm>
#include <sys/stat.h>
#include <vector>

static const QString dateFormat = QStringLiteral("yyyy/MM/dd HH:mm:ss");

// Direct entries in the order the file system gives them, hidden ones left out. Broken links are
// kept here; the caller's existence test drops them.
static QStringList visibleEntryNames(const QString& folderPath)
{
    return QDir(folderPath).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Unsorted);
}

static QString joinedPath(const QString& folderPath, const QString& name)
{
    QString folder = folderPath;
    // Stripping stops at one character so that the root survives: "/" and "b" give "/b", while
    // "/a//" and "b" give "/a/b".
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder == QLatin1String("/") ? folder + name : folder + QLatin1Char('/') + name;
}

static QString extensionOf(const QString& name)
{
    // "a.tar.gz" gives "gz"; "README" and "notes." both give an empty text.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

// Size and modification time of the entry itself; a final link is not followed.
static void readAttributes(const QString& path, const QLocale& locale, DirInfo& info)
{
    struct stat attributes {};
    // On failure info keeps its defaults. For a link, st_size is the length of the stored target
    // path, not the size of the target.
    if (::lstat(QFile::encodeName(path).constData(), &attributes) != 0)
        return;
    info.iSize = qint64(attributes.st_size);
    const qint64 msecs = qint64(attributes.st_mtim.tv_sec) * 1000 + attributes.st_mtim.tv_nsec / 1000000;
    info.update = locale.toString(QDateTime::fromMSecsSinceEpoch(msecs), dateFormat);
}

// isDir comes from the caller and describes a link's target, whereas the attributes are the link's
// own. readAttributes has to run before the size text is made, because getSize works on
// info.iSize.
static DirInfo makeEntry(const QString& path, const QString& name, bool isDir, const QLocale& locale)
{
    DirInfo info;
    info.isDir = isDir;
    info.flat = isDir ? QStringLiteral("dir") : QStringLiteral("file");
    info.name = name;
    info.path = path;
    info.pathEx = extensionOf(name);
    info.mHash = qint64(qHash(path));
    readAttributes(path, locale, info);
    if (isDir) {
        info.image = QStringLiteral("doc_folder1");
        // Counting lists the subfolder too, so each folder row costs one more directory read.
        info.size = QString::number(visibleEntryNames(path).size());
    } else {
        info.image = FileDocUtils::getImage(info.pathEx);
        info.size = FileDocUtils::getSize(info.iSize);
    }
    return info;
}

// Names compare by the code points of their lowercased, canonically composed forms: no locale,
// no numeric ordering, canonically equivalent names equal.
static std::u32string nameSortKey(const QString& name)
{
    // Whole code points are compared, not UTF-16 units, so surrogate pairs sort by their real
    // value. Digits are plain characters: "file10" comes before "file2".
    const QList<uint> ucs4 = name.toLower().normalized(QString::NormalizationForm_C).toUcs4();
    return std::u32string(ucs4.begin(), ucs4.end());
}

QList<DirInfo> FileDocUtils::getDir(const QString& folderPath)
{
    struct Keyed {
        bool isDir;
        // Computed once per entry, since the sort looks at it many times.
        std::u32string key;
        DirInfo info;
    };
    const QLocale locale;
    std::vector<Keyed> entries;
    for (const QString& name : visibleEntryNames(folderPath)) {
        const QString path = joinedPath(folderPath, name);
        const QFileInfo target(path); // follows links
        if (!target.exists())
            continue;
        const bool isDir = target.isDir();
        entries.push_back({isDir, nameSortKey(name), makeEntry(path, name, isDir, locale)});
    }
    // "dir" orders before "file": folders first.
    std::stable_sort(entries.begin(), entries.end(), [](const Keyed& a, const Keyed& b) {
        if (a.isDir != b.isDir)
            return a.isDir;
        // Names that differ only in case, such as "A.txt" and "a.txt", have equal keys; the stable
        // sort leaves them in listing order.
        return a.key < b.key;
    });
    QList<DirInfo> result;
    result.reserve(qsizetype(entries.size()));
    for (Keyed& entry : entries)
        result.append(std::move(entry.info));
    return result;
}

QString FileDocUtils::getImage(const QString& extension)
{
    static const QHash<QString, QString> images{
        {"html", "doc_html"}, {"htm", "doc_html"}, {"js", "doc_js"},     {"py", "doc_py"},
        {"rtf", "doc_rtf"},   {"txt", "doc_txt"},  {"zip", "doc_zip"},   {"gz", "doc_zip"},
        {"bz2", "doc_zip"},   {"csv", "doc_csv"},  {"xls", "doc_xls"},   {"xlsx", "doc_xls"},
        {"pdf", "doc_pdf"},   {"doc", "doc_doc"},  {"docx", "doc_doc"},  {"jpg", "doc_image"},
        {"png", "doc_image"}, {"gif", "doc_image"},
    };
    return images.value(extension, QStringLiteral("doc_unkown"));
}

QString FileDocUtils::getSize(qint64 bytes)
{
    constexpr qint64 kb = 1024, mb = 1024 * kb, gb = 1024 * mb;
    const double n = double(bytes);
    // The bounds are inclusive: 1024 gives "1024 Byte" and 1025 gives "1.0 KB". Above ten units
    // the cast cuts the fraction off, so 15000 bytes, 14.6 KB, show as "14 KB".
    if (bytes <= kb)
        return QString::asprintf("%lld Byte", static_cast<long long>(bytes));
    if (bytes <= 10 * kb)
        return QString::asprintf("%.1f KB", n / double(kb));
    if (bytes <= mb)
        return QString::asprintf("%lld KB", static_cast<long long>(n / double(kb)));
    if (bytes <= 10 * mb)
        return QString::asprintf("%.1f MB", n / double(mb));
    if (bytes <= gb)
        return QString::asprintf("%lld MB", static_cast<long long>(n / double(mb)));
    return QString::asprintf("%.2f GB", n / double(gb));
}
