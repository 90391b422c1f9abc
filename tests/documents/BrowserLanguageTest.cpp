// The document browser's own texts as a user of a Chinese desktop reads them.
#include "BrowserHarness.h"

#include "Doc/NoPreviewPage.h"
#include "Doc/PyWebView.h"
#include "Util/FileDocUtils.h"

#include <QLabel>

using namespace documentstest;

// The expected sentences are written out as literals, where BrowserTest.cpp compares against
// text() with a key, so a changed or missing Chinese wording fails here.
TEST(BrowserLanguage, AnArchiveThatCannotBeUnpackedIsToldInChinese)
{
    Browser b;
    // The name ends in .zip but the content is plain text, so the tap starts an unpacking that has
    // to fail on the bytes.
    writeFile(b.folder + "/notes.zip", "plain text, no archive");
    b.relist();
    b.tapRow("notes.zip");
    kit::AlertController* alert = b.waitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "文件 “notes.zip” 不是 zip 压缩包。");
    b.tapAlertButton(alert, "确定");
}

TEST(BrowserLanguage, TheCannotBePreviewedPageIsInChinese)
{
    Browser b;
    // Four leading bytes and 300 filler bytes make 304, the number the size label is checked
    // against below.
    writeFile(b.folder + "/report.docx", QByteArray("PK\x03\x04", 4) + QByteArray(300, '\x01'));
    b.relist();
    b.tapRow("report.docx");
    auto* container = qobject_cast<kit::NavigationController*>(b.waitForPresented());
    ASSERT_NE(container, nullptr);
    auto* preview = qobject_cast<PyWebView*>(container->topViewController());
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview->noPreviewPage() && preview->noPreviewPage()->isVisible(); }));
    NoPreviewPage* page = preview->noPreviewPage();
    QStringList texts;
    for (QLabel* label : page->findChildren<QLabel*>()) {
        // Hidden labels are left out because the page also owns a note that appears only after a
        // failed attempt to open the file.
        if (label->isVisible())
            texts << label->text();
    }
    EXPECT_EQ(texts, (QStringList{"此文件无法预览", "report.docx", FileDocUtils::getSize(304)}));
    EXPECT_EQ(page->openButton()->text(), "用默认应用打开");
    container->dismiss(false);
    EXPECT_TRUE(b.waitUntilNothingPresented());
}
