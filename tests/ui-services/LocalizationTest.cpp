/*
 * Checks how strings tables are parsed and how a locale picks one of the bundle's tables. The
 * first two tests feed literal texts to StringsTable::parse and look at both the table and the
 * error it fills in. The third builds a Localization per locale, and the last reads the two
 * language files from the source tree and compares their keys. The tests share no state, so their
 * order does not matter.
 */
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include "Platform/Foundation/Localization.h"

using namespace kit;

TEST(Localization, ParsesPairsWithCommentsAndEscapes)
{
    struct Case {
        const char* text;
        const char* key;
        QString value;
    };
    // In the raw literals the backslashes reach the parser as written, so the parser itself has to
    // turn \n into a line break and \U63D0 into 提. The table also fixes that a leading byte order
    // mark is skipped and that the later of two equal keys wins.
    const Case cases[] = {
        {R"("a" = "b";)", "a", "b"},
        {"/* note */\n\"a\"\t=\n\"b\" ;  // trailing\n", "a", "b"},
        {R"("quote" = "say \"hi\"";)", "quote", "say \"hi\""},
        {R"("lines" = "one\ntwo\tthree\\";)", "lines", "one\ntwo\tthree\\"},
        {R"("uni" = "\U63D0\U793A";)", "uni", "提示"},
        {"\"中文\" = \"提示\";", "中文", "提示"},
        {"\xEF\xBB\xBF\"bom\" = \"x\";", "bom", "x"},
        {R"("a" = "first"; "a" = "second";)", "a", "second"},
        {R"("empty" = "";)", "empty", ""},
    };
    for (const Case& c : cases) {
        QString error;
        const StringsTable table = StringsTable::parse(QString::fromUtf8(c.text), &error);
        EXPECT_TRUE(error.isEmpty()) << c.text << " " << error.toStdString();
        // The lookup gives an optional, so the "empty" case passes only if the key is present with
        // an empty text; a missing key would compare unequal.
        EXPECT_EQ(table.value(QString::fromUtf8(c.key)), c.value) << c.text;
    }
}

TEST(Localization, ASyntaxErrorKeepsThePairsBeforeIt)
{
    struct Case {
        const char* text;
        const char* where; // the line on which the parser found what it did not expect
    };
    const Case broken[] = {
        {"\"a\" = \"1\";\n\"b\" = \"2\"\n\"c\" = \"3\";", "line 3: expected ';'"},
        {"\"a\" = \"1\";\n\"b\" \"2\";", "line 2: expected '='"},
        {"\"a\" = \"1\";\n\"b\" = \"unterminated;", "line 2: expected a quoted value"},
        {"\"a\" = \"1\";\nb = \"2\";", "line 2: expected a quoted key"},
    };
    for (const Case& c : broken) {
        QString error;
        const StringsTable table = StringsTable::parse(QString::fromUtf8(c.text), &error);
        EXPECT_EQ(error, c.where) << c.text;
        EXPECT_EQ(table.value("a"), "1") << c.text;
        // In each case the pair for b is the broken one, so it must be absent rather than half
        // read.
        EXPECT_EQ(table.value("b"), std::nullopt) << c.text;
    }
}

TEST(Localization, TheLocaleChoosesTheBundlesTable)
{
    struct Case {
        const char* locale;
        const char* language;
        const char* tip;
    };
    // The region plays no part for Chinese, and a language without a table of its own falls back
    // to English.
    const Case cases[] = {
        {"zh_CN", "zh-Hans", "提示"},
        {"zh_TW", "zh-Hans", "提示"},
        {"zh_HK", "zh-Hans", "提示"},
        {"en_US", "en", "Notice"},
        {"fr_FR", "en", "Notice"},
        {"ja_JP", "en", "Notice"},
    };
    for (const Case& c : cases) {
        const Localization localization(TIDEWELL_BUNDLE_DIR, QLocale(QString(c.locale)));
        EXPECT_EQ(localization.language(), c.language) << c.locale;
        EXPECT_EQ(localization.string("code_tip"), QString::fromUtf8(c.tip)) << c.locale;
        EXPECT_EQ(localization.string("missing_key"), "missing_key") << c.locale;
    }
    // A bundle without tables shows every key as itself.
    const Localization none("/nonexistent", QLocale("zh_CN"));
    EXPECT_EQ(none.string("code_tip"), "code_tip");
}

TEST(Localization, BothTablesHoldTheSameKeysEachWithAText)
{
    // Uses EXPECT rather than ASSERT inside, because a fatal assertion returns without a value and
    // this lambda returns the keys.
    auto keysOf = [](const QString& language) {
        QFile file(QString(TIDEWELL_SOURCE_DIR) + "/bundle/" + language + ".lproj/Localizable.strings");
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << language.toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        QString error;
        const StringsTable table = StringsTable::parse(text, &error);
        EXPECT_TRUE(error.isEmpty()) << language.toStdString() << " " << error.toStdString();
        QSet<QString> keys;
        // Finds the keys without the parser's help, so the two can be compared. The multiline
        // option lets ^ match at the start of each line.
        const QRegularExpression pair(R"re(^"([^"]+)"\s*=)re", QRegularExpression::MultilineOption);
        for (auto match = pair.globalMatch(text); match.hasNext();) {
            const QString key = match.next().captured(1);
            keys.insert(key);
            // A key the parser missed becomes an empty string here and fails like a key with no
            // text.
            EXPECT_FALSE(table.value(key).value_or(QString()).isEmpty()) << key.toStdString();
        }
        // The set drops duplicates, so the counts differ if the parser holds a key the pattern did
        // not find, such as an indented one.
        EXPECT_EQ(qsizetype(keys.size()), table.size());
        return keys;
    };
    const QSet<QString> english = keysOf("en");
    const QSet<QString> chinese = keysOf("zh-Hans");
    EXPECT_EQ(english, chinese);
    // Without a lower bound, two empty sets would count as equal.
    EXPECT_GE(english.size(), 30);

    // The Chinese texts the screens name beside their keys.
    const Localization zh(TIDEWELL_BUNDLE_DIR, QLocale("zh_CN"));
    const std::pair<const char*, const char*> given[] = {
        {"code_ok", "确定"}, {"code_cancel", "取消"}, {"code_note", "注解"}, {"code_history", "历史"},
        {"code_code2to3", "源码2To3"}, {"set_charge_give_me", "好评一下"}, {"code_already_exists", "已经存在"},
        {"code_save_fail", "文件保存失败："}, {"code_keep_mine", "保留我的"}, {"code_take_theirs", "采用磁盘上的"},
    };
    for (const auto& [key, text] : given)
        EXPECT_EQ(zh.string(key), QString::fromUtf8(text)) << key;
}
