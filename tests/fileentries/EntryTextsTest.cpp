// Icons by extension and size texts at every boundary.
#include "Util/FileDocUtils.h"
#include <QLocale>
#include <gtest/gtest.h>

// Compares the icon names and size texts of FileDocUtils with tables of exact expected results,
// printing the input of a row that fails. The last test changes the default locale, which the
// whole process shares, and has to restore it for the tests that follow.
TEST(FileIcon, ExtensionsAreComparedExactly)
{
    const struct {
        const char* extension;
        const char* image;
    } cases[] = {
        {"html", "doc_html"}, {"htm", "doc_html"}, {"js", "doc_js"},     {"py", "doc_py"},
        {"rtf", "doc_rtf"},   {"txt", "doc_txt"},  {"zip", "doc_zip"},   {"gz", "doc_zip"},
        {"bz2", "doc_zip"},   {"csv", "doc_csv"},  {"xls", "doc_xls"},   {"xlsx", "doc_xls"},
        {"pdf", "doc_pdf"},   {"doc", "doc_doc"},  {"docx", "doc_doc"},  {"jpg", "doc_image"},
        {"png", "doc_image"}, {"gif", "doc_image"},
        {"JPG", "doc_unkown"}, {"Py", "doc_unkown"}, {"", "doc_unkown"}, {"jpeg", "doc_unkown"},
        {"tar.gz", "doc_unkown"}, {"py ", "doc_unkown"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileDocUtils::getImage(QString::fromLatin1(c.extension)), QString::fromLatin1(c.image))
            << c.extension;
}

// A unit is left only above 1024 of it: 1024 stays in Byte and 1025 becomes 1.0 KB. Up to ten
// units one decimal is shown, beyond that the fraction is cut off, so 15000 / 1024 = 14.6 gives 14
// KB. GB keeps two decimals and has no larger unit after it.
TEST(SizeText, EveryBoundaryOfEveryUnit)
{
    const struct {
        qint64 bytes;
        const char* text;
    } cases[] = {
        {0, "0 Byte"},
        {1, "1 Byte"},
        {1024, "1024 Byte"},
        {1025, "1.0 KB"},
        {1536, "1.5 KB"},
        {10240, "10.0 KB"},
        {10241, "10 KB"},
        {15000, "14 KB"},
        {1048575, "1023 KB"},
        {1048576, "1024 KB"},
        {1048577, "1.0 MB"},
        {10485760, "10.0 MB"},
        {10485761, "10 MB"},
        {1073741824, "1024 MB"},
        {1073741825, "1.00 GB"},
        {1610612736, "1.50 GB"},
        {5LL * 1024 * 1024 * 1024 * 1024, "5120.00 GB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileDocUtils::getSize(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
}

TEST(SizeText, DecimalPointWhateverTheLanguage)
{
    const QLocale before;
    // German writes a decimal comma, so formatting by the default locale would give 1,5 KB here.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FileDocUtils::getSize(1536), QStringLiteral("1.5 KB"));
    EXPECT_EQ(FileDocUtils::getSize(2000000000), QStringLiteral("1.86 GB"));
    QLocale::setDefault(before);
}
