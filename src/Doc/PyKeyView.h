#pragma once
#include "Platform/UI/ViewController.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class PyEditorView;
namespace kit {
class Button;
class GestureRecognizer;
} // namespace kit

// The key bar: ten keys riding on top of the keyboard. A tap hands the key's text to the editor; a
// long press opens a popup of alternatives above the key, in which sliding picks one and lifting
// types it; dragging along a key moves the caret one character per 25 points.
class PyKeyView : public kit::ViewController {
    Q_OBJECT
public:
    explicit PyKeyView(QObject* parent = nullptr);

    PyEditorView* editorView() const { return m_editorView; }
    void setEditorView(PyEditorView* editor) { m_editorView = editor; }
    const QList<kit::Button*>& items() const { return m_items; }

    // The keys' titles, in order, and the texts a long press on each offers, left to right.
    static const QStringList& titles();
    static QStringList alternatives(const QString& title);

    // The bar's height, and how far a drag goes for one character.
    static constexpr int barHeight = 36;
    static constexpr int dragStep = 25;

    void UpInside(kit::Button* key);
    void delLongPress(kit::GestureRecognizer* recognizer);
    void funDrag(kit::GestureRecognizer* recognizer);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

private:
    QPointer<PyEditorView> m_editorView;
    QList<kit::Button*> m_items;
    int m_mPoint = 0;
};
