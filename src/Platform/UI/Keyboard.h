#pragma once
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

namespace kit {

// The on-screen keyboard of the desktop: the input accessory view of the text input being edited,
// shown as a strip along the bottom of the input's window. Text inputs that have an accessory call
// inputDidBeginEditing when they take the focus and inputDidEndEditing when they lose it (or use
// attach, which does both on focus changes); the keyboard then posts willShowNotification or
// willHideNotification on the default NotificationCenter, with the strip's frame in window
// coordinates (QRect) under frameEndUserInfoKey. The keyboard borrows the accessory widget while it
// is shown and gives it back (hidden, without parent) when editing ends.
class Keyboard {
public:
    static const QString willShowNotification;
    static const QString willHideNotification;
    static const QString frameEndUserInfoKey;

    static void inputDidBeginEditing(QWidget* input, QWidget* accessory);
    static void inputDidEndEditing(QWidget* input);
    // Calls the two above when `input` gains or loses the keyboard focus (a switch to another
    // window or a popup menu is not a loss). Pass no accessory to detach.
    static void attach(QWidget* input, QWidget* accessory);

    static bool isShown();
    // The strip's frame in its window's coordinates; empty while no keyboard is shown.
    static QRect frame();
    // The input being edited, or none.
    static QWidget* currentInput();
};

} // namespace kit
