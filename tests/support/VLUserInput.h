#pragma once

// A person's hands on a shown window. Every press, move and key goes in through the widget's
// window (the platform's path), not straight to the widget: Qt itself then finds the widget
// under the pointer, moves focus, sends enter and leave events and closes pop-ups, in its own
// order, so a test sees what a user's mouse and keyboard would cause. Header-only.

#include "VLWaitUntil.h"

#include <QApplication>
#include <QCursor>
#include <QPoint>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace VLUserInput {

// Shows the widget's window, raises it and waits until it is exposed and active, so that
// focus and key events reach it as they would on a desktop.
inline bool showWindow(QWidget *widget)
{
    QWidget *window = widget->window();
    window->show();
    window->raise();
    window->activateWindow();
    if (!QTest::qWaitForWindowExposed(window, vlScaledTimeout(5000)))
        return false;
    return vlWaitUntil([window] { return QApplication::activeWindow() == window; });
}

// The window-relative point of a point in the widget's own coordinates (its centre by
// default).
inline QPoint windowPoint(QWidget *widget, QPoint pos)
{
    if (pos.isNull())
        pos = widget->rect().center();
    QWindow *handle = widget->window()->windowHandle();
    Q_ASSERT(handle);
    return handle->mapFromGlobal(widget->mapToGlobal(pos));
}

inline QWindow *handleOf(QWidget *widget)
{
    QWindow *handle = widget->window()->windowHandle();
    Q_ASSERT(handle);
    return handle;
}

// The pointer moves to the point (enter and leave events follow from Qt's own tracking).
inline void move(QWidget *widget, QPoint pos = {})
{
    QTest::mouseMove(handleOf(widget), windowPoint(widget, pos));
}

inline void press(QWidget *widget, QPoint pos = {}, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers modifiers = {})
{
    QTest::mousePress(handleOf(widget), button, modifiers, windowPoint(widget, pos));
}

inline void release(QWidget *widget, QPoint pos = {}, Qt::MouseButton button = Qt::LeftButton,
                    Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseRelease(handleOf(widget), button, modifiers, windowPoint(widget, pos));
}

// Moves there first, as a hand does, then presses and releases.
inline void click(QWidget *widget, QPoint pos = {}, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers modifiers = {})
{
    move(widget, pos);
    QWindow *handle = handleOf(widget);
    const QPoint at = windowPoint(widget, pos);
    QTest::mousePress(handle, button, modifiers, at);
    QTest::mouseRelease(handle, button, modifiers, at);
}

// Waits until the widget shows and nothing covers it (a page's waiting overlay takes the
// presses while it loads), then clicks it: a hand clicks only what it sees. A table shows the
// widgets set in its cells only once it has laid them out, and a loaded machine stretches both.
inline bool clickWhenShown(QWidget *widget, QPoint pos = {})
{
    const QPointer<QWidget> target(widget);
    const auto reachable = [target, pos] {
        if (!target || !target->isVisible())
            return false;
        QWidget *window = target->window();
        const QPoint at = target->mapTo(window, pos.isNull() ? target->rect().center() : pos);
        QWidget *hit = window->childAt(at);
        return hit == target || target->isAncestorOf(hit);
    };
    // A widget that goes meanwhile (its rows were built again) is not waited for.
    if (!vlWaitUntil([&] { return !target || reachable(); }) || !target)
        return false;
    click(target, pos);
    return true;
}

inline void doubleClick(QWidget *widget, QPoint pos = {}, Qt::MouseButton button = Qt::LeftButton)
{
    move(widget, pos);
    QWindow *handle = handleOf(widget);
    const QPoint at = windowPoint(widget, pos);
    QTest::mouseClick(handle, button, {}, at);
    QTest::mouseDClick(handle, button, {}, at);
}

// Keys go to the window that has focus, and so to its focused widget, as typing does.
inline QWindow *keyWindow()
{
    if (QWidget *focus = QApplication::focusWidget())
        return handleOf(focus);
    return QGuiApplication::focusWindow();
}

inline void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QWindow *window = keyWindow();
    Q_ASSERT(window);
    QTest::keyClick(window, key, modifiers);
}

// Types the text into the focused widget, one key press and release per character (any
// character, Chinese included: the key's text carries it).
inline void type(const QString &text)
{
    for (const QChar c : text) {
        QWindow *window = keyWindow();
        Q_ASSERT(window);
        const Qt::Key code = c.isLetterOrNumber() && c.unicode() < 128 ? Qt::Key(c.toUpper().unicode())
                                                                       : (c == u' ' ? Qt::Key_Space : Qt::Key_unknown);
        QTest::sendKeyEvent(QTest::Click, window, code, QString(c), {});
    }
}

// The pointer moves to the point and the platform's cursor goes with it, as a real hand's
// does: code that reads QCursor::pos() (a cell's hover check after a redraw) then finds the
// pointer where the events say it is. Offscreen, move() alone leaves the cursor where it was.
inline void pointAt(QWidget *widget, QPoint pos = {})
{
    if (pos.isNull())
        pos = widget->rect().center();
    QCursor::setPos(widget->mapToGlobal(pos));
    move(widget, pos);
}

// pointAt(), then a press and release there.
inline void clickWithCursor(QWidget *widget, QPoint pos = {}, Qt::MouseButton button = Qt::LeftButton)
{
    if (pos.isNull())
        pos = widget->rect().center();
    pointAt(widget, pos);
    QWindow *handle = handleOf(widget);
    const QPoint at = windowPoint(widget, pos);
    QTest::mousePress(handle, button, {}, at);
    QTest::mouseRelease(handle, button, {}, at);
}

} // namespace VLUserInput
