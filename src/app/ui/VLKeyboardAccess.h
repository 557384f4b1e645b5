#pragma once

#include <QObject>
#include <QPointer>

class QAbstractItemView;
class QColor;
class QWidget;

// The client's keyboard and screen-reader conventions for every window, in one place:
//
// - Return and Enter press the focused push or tool button (as Space does), so that the key and
//   the focus agree in plain windows as they do in dialogs.
// - The focused widget shows a mark in the palette's highlight colour, also where a style sheet
//   took its own focus frame away. A focus taken by a mouse press shows none.
// - A button without a text (an icon) is named for a screen reader by its tooltip, and keeps
//   that name as the tooltip changes; a field without a name takes the label it is shown with
//   (its form label, the label before it in its row) or its placeholder, when first shown.
//
// Installed once per application by the first window or view controller made; ensure() may be
// called any number of times.
class VLKeyboardAccess final : public QObject
{
    Q_OBJECT
public:
    static void ensure();

    // The mark around the focused widget; null or hidden when none shows.
    static QWidget *focusMark();
    // A surface whose background is the highlight colour (a blue band) has its marks drawn in
    // this colour instead, 3:1 or more against it.
    static void setFocusMarkColor(QWidget *surface, const QColor &color);
    // The mark's colour over a widget: its nearest surface's, else the highlight colour.
    static QColor focusMarkColorFor(const QWidget *widget);

    // Tab (`forward`) or Shift+Tab out of a table or list whose inner stops it walks itself: the
    // focus goes to the next (or previous) Tab stop of the window that lies outside it, as Qt
    // would move it from the container's own place. False when there is none.
    static bool moveFocusOutOf(QWidget *container, bool forward);

    // A view that only holds rows of widgets (no painted cells): a screen reader finds those
    // widgets as its children, as it does a form's, and not Qt's empty cells, which hide them.
    // Called before anything asks for the view's accessible interface.
    static void exposeCellWidgets(QAbstractItemView *view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit VLKeyboardAccess(QObject *parent);
    void showMarkFor(QWidget *target);
    void placeMark();

    QPointer<QWidget> m_mark;
    QPointer<QWidget> m_target;
};
