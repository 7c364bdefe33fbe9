// Synthetic key and mouse events for the input-widget tests, delivered
// straight to the widget (no window system needed).
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QString>
#include <QWidget>

// Both events are handled before the function returns, so a caller can check the widget at once.
inline void PressKey(QWidget* widget, int key, const QString& text = QString(),
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

// Types each character as its key; digits, letters, "." and "-".
inline void TypeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        // Qt's key codes for letters and digits equal the upper-case character, so "a" becomes
        // Qt::Key_A while the event's text keeps the lower case.
        int key = c.toUpper().unicode();
        if (c == QLatin1Char('.'))
            key = Qt::Key_Period;
        else if (c == QLatin1Char('-'))
            key = Qt::Key_Minus;
        PressKey(widget, key, QString(c));
    }
}

// Suits types whose handlers need only the base QEvent; one with its own class, such as a key
// press, would be cast to that class.
inline void SendPlain(QWidget* widget, QEvent::Type type)
{
    QEvent event(type);
    QApplication::sendEvent(widget, &event);
}

inline void MouseAt(QWidget* widget, QEvent::Type type, const QPoint& pos, Qt::MouseButton button = Qt::LeftButton)
{
    // Holds the buttons down after the event, so a release has none, and a move counts as
    // hovering, not dragging.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : button,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}
