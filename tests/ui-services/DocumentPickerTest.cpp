/*
 * Drives the document picker as a user would, typing names into its file dialog and pressing its
 * buttons, and checks what the delegate is told. OpenPicker sets up a temporary folder with three
 * files and presents a picker on it; RecordingPickerDelegate keeps the answers. Those answers come
 * after the picker closes, so the tests wait for a pick or cancel count before they look further.
 */
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include "Platform/UI/DocumentPicker.h"
#include "ServiceFixture.h"
#include "TestWait.h"

using namespace kit;

namespace {

// Records each answer and whether the picker was still presented when a pick arrived. `presenter`
// must be set before that, as the callback uses it unchecked.
struct RecordingPickerDelegate : DocumentPickerDelegate {
    QList<QList<QUrl>> picks;
    int cancels = 0;
    // Starts true, so only a pick that arrives after closing can turn it false.
    bool pickerStillPresented = true;
    kit::ViewController* presenter = nullptr;
    void documentPickerDidPickDocuments(DocumentPickerViewController*, const QList<QUrl>& urls) override
    {
        picks.append(urls);
        // Sampled inside the callback, because a check made later could not tell which came first.
        pickerStillPresented = presenter->presentedViewController() != nullptr;
    }
    void documentPickerWasCancelled(DocumentPickerViewController*) override { ++cancels; }
};

// Taken together these types put no limit on file names: their pattern is a lone "*".
const QStringList importTypes{"public.image", "public.audio", "public.movie", "public.text",
                              "public.item",  "public.content", "public.source-code"};

struct OpenPicker {
    QTemporaryDir dir;
    PresentingScreen f;
    RecordingPickerDelegate delegate;
    DocumentPickerViewController* picker = new DocumentPickerViewController(importTypes);

    // The files are empty, since only their names matter. Delegate, folder and selection mode are
    // all set before the picker is presented.
    OpenPicker()
    {
        for (const char* name : {"a.py", "b.txt", "c.png"}) {
            QFile file(dir.filePath(name));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        }
        delegate.presenter = f.screen;
        picker->setAllowsMultipleSelection(true);
        picker->setDelegate(&delegate);
        picker->setDirectory(dir.path());
        f.present(picker);
    }

    QFileDialog* dialog() { return picker->fileDialog(); }
    // As a user types names into the dialog's name field and presses its import button.
    void typeAndImport(const QString& names)
    {
        // fileNameEdit is the object name Qt gives the field in its own file dialog; a native
        // dialog would have no such child.
        QLineEdit* field = dialog()->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(field, nullptr);
        field->setText(names);
        QDialogButtonBox* buttons = dialog()->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        QPushButton* import = buttons->button(QDialogButtonBox::Open);
        ASSERT_NE(import, nullptr);
        EXPECT_EQ(import->text(), "Import");
        // The dialog enables the button only once the typed text names something it can open, so a
        // click right away could be lost.
        ASSERT_EVENTUALLY(import->isEnabled());
        QTest::mouseClick(import, Qt::LeftButton);
    }
};

} // namespace

TEST(DocumentPicker, DocumentTypesBecomeNamePatterns)
{
    EXPECT_EQ(DocumentPickerViewController::namePatterns(importTypes), QStringList{"*"});
    const QStringList images = DocumentPickerViewController::namePatterns({"public.image"});
    EXPECT_TRUE(images.contains("*.png"));
    EXPECT_FALSE(images.contains("*.py"));
    const QStringList code = DocumentPickerViewController::namePatterns({"public.source-code", "public.text"});
    EXPECT_TRUE(code.contains("*.py"));
    EXPECT_TRUE(code.contains("*.txt"));
    // An unknown type falls back to showing everything, not to an empty list that would match no
    // file.
    EXPECT_EQ(DocumentPickerViewController::namePatterns({"com.example.unknown"}), QStringList{"*"});
}

TEST(DocumentPicker, PickingSeveralFilesHandsTheirURLsOverOnceThePickerHasClosed)
{
    OpenPicker p;
    EXPECT_EQ(p.dialog()->fileMode(), QFileDialog::ExistingFiles);
    EXPECT_TRUE(p.dialog()->isVisible()) << "the dialog sits inside the presented screen";
    // Several names are typed in quotes with spaces between them, the form QFileDialog splits into
    // separate files.
    p.typeAndImport("\"a.py\" \"c.png\"");
    ASSERT_EVENTUALLY_EQ(p.delegate.picks.size(), 1);
    QList<QUrl> picked = p.delegate.picks[0];
    // Sorted because the order of the picked files is not part of the promise.
    std::sort(picked.begin(), picked.end());
    EXPECT_EQ(picked, (QList<QUrl>{QUrl::fromLocalFile(p.dir.filePath("a.py")), QUrl::fromLocalFile(p.dir.filePath("c.png"))}));
    EXPECT_FALSE(p.delegate.pickerStillPresented);
    EXPECT_EQ(p.delegate.cancels, 0);
}

TEST(DocumentPicker, CancellingChangesNothingButTellsTheDelegate)
{
    OpenPicker p;
    QDialogButtonBox* buttons = p.dialog()->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    ASSERT_EVENTUALLY_EQ(p.delegate.cancels, 1);
    EXPECT_TRUE(p.delegate.picks.isEmpty());
    EXPECT_EQ(p.f.screen->presentedViewController(), nullptr);
}

// The setting is changed while the picker is already open, and the live dialog has to follow it.
TEST(DocumentPicker, WithoutMultipleSelectionOneFileIsPicked)
{
    OpenPicker p;
    p.picker->setAllowsMultipleSelection(false);
    EXPECT_EQ(p.dialog()->fileMode(), QFileDialog::ExistingFile);
    p.typeAndImport("b.txt");
    ASSERT_EVENTUALLY_EQ(p.delegate.picks.size(), 1);
    EXPECT_EQ(p.delegate.picks[0], QList<QUrl>{QUrl::fromLocalFile(p.dir.filePath("b.txt"))});
}
