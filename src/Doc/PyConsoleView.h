#pragma once
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Extensions/ConsoleTextView.h"
#include "Platform/UI/ViewController.h"
#include <QPointer>
#include <QString>
#include <optional>
#include <utility>

class PyCodeView;
namespace kit {
class BarButtonItem;
}

// The console of a code screen: what a script prints, coloured text and images in arrival order.
// The pane sits at the bottom of its code screen with a maximise and a close button; the maximised
// copy (isMax) is shown full screen and has only the close button.
//
// A text that holds a lone carriage return (one not followed by a line feed) loses all its carriage
// returns and replaces everything after the snapshot: the length of the text before the first such
// output. So a progress line rewritten with carriage returns stays one line.
class PyConsoleView : public kit::ViewController {
    Q_OBJECT
public:
    explicit PyConsoleView(QObject* parent = nullptr);
    ~PyConsoleView() override;

    // Made with the console, before its view is loaded.
    ConsoleTextView* textView() const { return m_textView; }

    // The code screen of a pane; none for a maximised console.
    PyCodeView* codeView() const { return m_codeView; }
    void setCodeView(PyCodeView* codeView) { m_codeView = codeView; }

    // The maximise button; only a pane has one, once its view is loaded.
    kit::BarButtonItem* upBarButtonItem() const { return m_upBarButtonItem; }

    bool isMax() const { return m_isMax; }
    void setIsMax(bool isMax) { m_isMax = isMax; }

    // The carriage-return snapshot, as the length of the text it keeps; none until taken.
    std::optional<qsizetype> snapshotLength() const { return m_snapshotLength; }

    // Close button: a maximised console is dismissed, a pane asks its screen to hide it.
    void doClose();
    // Maximise button: the screen opens its maximised console.
    void doUp();

    // Appends a text in Menlo at the console font size of the moment, in the given colour.
    void outInfo(const QString& text, const kit::Color& color);
    // Appends the image of a file (shown at the width of the text) and a line break; a file that is
    // not an image appends nothing.
    void outImage(const QString& path);
    // Empties the console for a new run: no text and no snapshot.
    void clear();
    // Shows the end of the output.
    void scrollToBottom();
    // Shows what `other` shows (text and images), in place of its own.
    void copyOutputOf(const PyConsoleView& other);

    // On every scroll of the text view, the text view is redrawn.
    void scrollViewDidScroll();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

private:
    QPointer<ConsoleTextView> m_textView; // the view owns it once loaded, and may go first
    PyCodeView* m_codeView = nullptr;
    kit::BarButtonItem* m_upBarButtonItem = nullptr;
    bool m_isMax = false;
    std::optional<qsizetype> m_snapshotLength;
    // The output font for the size it was found at: looking a font up by name costs more than
    // showing a short line, and output arrives a line at a time.
    std::optional<std::pair<double, kit::Font>> m_outputFont;
};
