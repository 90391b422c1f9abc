#pragma once
#include "CodeScreenHarness.h"

#include "Doc/PyCompView.h"
#include "Doc/PyKeyView.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/RoundedView.h"
#include "Platform/UI/SystemSound.h"

#include <QMouseEvent>
#include <QScrollBar>

// A code screen being edited, its keyboard (the key bar) up, with the "indentation" setting as given
// ("" leaves it absent).
struct EditingScreen {
    ScreenWindow shown;
    PyCodeView* screen = nullptr;
    kit::TextView* inner = nullptr;

    explicit EditingScreen(const QString& indentation = QString(), const QByteArray& text = "")
    {
        auto& defaults = kit::UserDefaults::standard();
        if (indentation.isEmpty())
            defaults.removeObject("indentation");
        else
            defaults.setString(indentation, "indentation");
        screen = shown.create("typing.py", text);
        inner = screen->editorView()->textView()->textView();
        EXPECT_TRUE(inner->becomeFirstResponder());
        EXPECT_TRUE(kit::Keyboard::isShown());
        keyBar()->layoutIfNeeded();
        kit::clearPlayedSystemSounds();
    }
    ~EditingScreen() { kit::UserDefaults::standard().removeObject("indentation"); }

    PyEditorView* editor() const { return screen->editorView(); }
    PyKeyView* keyBar() const { return editor()->keyView(); }
    PyCompView* bar() const { return editor()->suggestionsCollectionView(); }
    QString text() const { return inner->text(); }
    kit::TextRange selection() const { return inner->selectedRange(); }

    // Puts the text in and the caret at the first "|" (taken out), with nothing selected.
    void setText(QString text)
    {
        const qsizetype caret = text.indexOf(u'|');
        text.remove(u'|');
        screen->editorView()->textView()->setText(text);
        inner->setSelectedRange({caret < 0 ? text.size() : caret, 0});
    }
    // The text with "|" at the caret.
    QString caretText() const
    {
        QString t = text();
        return t.insert(selection().location, u'|');
    }

    kit::Button* key(const QString& title) const
    {
        for (kit::Button* k : keyBar()->items())
            if (k->title() == title)
                return k;
        ADD_FAILURE() << "no key " << title.toStdString();
        return nullptr;
    }
    void tapKey(const QString& title) { QTest::mouseClick(key(title), Qt::LeftButton); }

    void undoKey() { QTest::keyClick(inner, Qt::Key_Z, Qt::ControlModifier); }
};

// Pointer events standing in for a finger on a key: press, move and lift, in the key's coordinates.
inline void sendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}
inline void pressOn(QWidget* w, QPoint at) { sendMouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton); }
inline void moveOn(QWidget* w, QPoint at) { sendMouse(w, QEvent::MouseMove, at, Qt::LeftButton); }
inline void liftOn(QWidget* w, QPoint at) { sendMouse(w, QEvent::MouseButtonRelease, at, Qt::NoButton); }
