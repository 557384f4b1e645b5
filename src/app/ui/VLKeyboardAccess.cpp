/*
 * Installs one application-wide event filter that sees every object's events. Return on a focused
 * button clicks it, keyboard focus moves a single FocusMark frame onto the focused widget, and
 * polish or tooltip changes give buttons and fields accessible names. The filter owner keeps the
 * mark and its target as guarded pointers: it re-places the mark when the target moves, resizes or
 * shows, and hides it when the target hides or loses focus. Static helpers pick the mark colour,
 * move Tab focus out of a container and expose item-view cell widgets through an accessibility
 * factory.
 */
#include "VLKeyboardAccess.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QApplication>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolButton>

namespace {

// Dynamic properties: the name last taken from a tooltip, so that it can be told apart from a name
// the code set, and a per-surface mark colour read by focusMarkColorFor.
const char *const toolTipNameProperty = "vlNameFromToolTip";
const char *const markColorProperty = "vlFocusMarkColor";

QPointer<VLKeyboardAccess> &installedKit()
{
    // The installed instance; QPointer becomes null if it is deleted, which lets ensure() install
    // a new one.
    static QPointer<VLKeyboardAccess> kit;
    return kit;
}

// A frame drawn over the focused widget's edge; it takes no pointer, no focus and no name.
class FocusMark final : public QWidget
{
public:
    explicit FocusMark(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("vlFocusMark"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(VLKeyboardAccess::focusMarkColorFor(parentWidget()), 2);
        painter.setPen(pen);
        // Inset by one pixel so the 2-pixel pen stays inside the widget, which placeMark sizes 2
        // pixels larger than the target on each side.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 3, 3);
    }
};

QString plainText(const QString &text)
{
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

void nameFromToolTip(QAbstractButton *button)
{
    const QString ours = button->property(toolTipNameProperty).toString();
    // A name the code gave the button itself stands.
    if (!button->accessibleName().isEmpty() && button->accessibleName() != ours)
        return;
    // A button with a text is named by it.
    const QString name = button->text().isEmpty() ? plainText(button->toolTip()).simplified() : QString();
    // Nothing has changed since the last pass. A button with text derives an empty name here,
    // which also clears a name it once took from its tooltip.
    if (name == ours && button->accessibleName() == ours)
        return;
    button->setProperty(toolTipNameProperty, name);
    button->setAccessibleName(name);
}

// The layout that holds the widget itself, searched down from its parent's.
QLayout *layoutHolding(QLayout *layout, QWidget *widget)
{
    if (!layout)
        return nullptr;
    if (layout->indexOf(widget) >= 0)
        return layout;
    for (int i = 0; i < layout->count(); ++i) {
        if (QLayout *found = layoutHolding(layout->itemAt(i)->layout(), widget))
            return found;
    }
    return nullptr;
}

// What a field is called on screen: its form label, the label just before it in its row, or
// its placeholder.
QString visibleLabelOf(QWidget *field)
{
    QLayout *layout = field->parentWidget() ? layoutHolding(field->parentWidget()->layout(), field) : nullptr;
    if (auto *form = qobject_cast<QFormLayout *>(layout)) {
        if (auto *label = qobject_cast<QLabel *>(form->labelForField(field)))
            return label->text();
    } else if (layout) {
        const int index = layout->indexOf(field);
        QLayoutItem *before = index > 0 ? layout->itemAt(index - 1) : nullptr;
        // A label that already has a buddy is skipped, since it is tied to that widget.
        if (auto *label = before ? qobject_cast<QLabel *>(before->widget()) : nullptr; label && !label->buddy())
            return label->text();
    }
    if (auto *line = qobject_cast<QLineEdit *>(field))
        return line->placeholderText();
    if (auto *text = qobject_cast<QTextEdit *>(field))
        return text->placeholderText();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(field))
        return plain->placeholderText();
    return {};
}

// A field without a name of its own, or a label that names it (a buddy), takes the label it
// is shown with.
void nameField(QWidget *field)
{
    // An existing name, whether set by code or by an earlier polish, is never replaced.
    if (!field->accessibleName().isEmpty())
        return;
    const bool isField = qobject_cast<QLineEdit *>(field) || qobject_cast<QComboBox *>(field)
        || qobject_cast<QAbstractSpinBox *>(field) || qobject_cast<QTextEdit *>(field)
        || qobject_cast<QPlainTextEdit *>(field);
    // A line edit inside a combo box or a spin box is named through its owner.
    if (!isField || qobject_cast<QComboBox *>(field->parentWidget())
        || qobject_cast<QAbstractSpinBox *>(field->parentWidget()))
        return;
    // Example: a line edit placed after a QLabel reading "<b>Name:</b>" in a row layout is named
    // "Name:".
    const QString label = plainText(visibleLabelOf(field)).simplified();
    if (!label.isEmpty())
        field->setAccessibleName(label);
    // On Linux Qt reads a combo box's value as its name and finds its label by the label's
    // buddy: the label shown before it becomes its buddy.
    if (auto *box = qobject_cast<QComboBox *>(field); box && box->parentWidget()) {
        QLayout *layout = layoutHolding(box->parentWidget()->layout(), box);
        const int index = layout ? layout->indexOf(box) : -1;
        QLayoutItem *before = index > 0 ? layout->itemAt(index - 1) : nullptr;
        // Only a label with no buddy yet is bound, so a label that points elsewhere is left alone.
        if (auto *shown = before ? qobject_cast<QLabel *>(before->widget()) : nullptr; shown && !shown->buddy())
            shown->setBuddy(box);
    }
}

const char *const cellWidgetsProperty = "vlExposeCellWidgets";

// A view of cell widgets as a list of them.
class CellWidgetsAccessible final : public QAccessibleWidget
{
public:
    // Reported with the List role, whatever kind of view it wraps.
    explicit CellWidgetsAccessible(QAbstractItemView *view) : QAccessibleWidget(view, QAccessible::List) {}

    // Walks every row and column under the view's root in row-major order and keeps only indices
    // that have an index widget. The list is rebuilt on each call, so child indices follow the
    // current cells.
    QList<QWidget *> cells() const
    {
        QList<QWidget *> found;
        auto *view = static_cast<QAbstractItemView *>(widget());
        const QAbstractItemModel *model = view->model();
        if (!model)
            return found;
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < model->rowCount(root); ++row) {
            for (int column = 0; column < model->columnCount(root); ++column) {
                if (QWidget *cell = view->indexWidget(model->index(row, column, root)))
                    found.append(cell);
            }
        }
        return found;
    }
    int childCount() const override { return int(cells().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> found = cells();
        return index >= 0 && index < found.size() ? QAccessible::queryAccessibleInterface(found.at(index)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child ? int(cells().indexOf(qobject_cast<QWidget *>(child->object()))) : -1;
    }
};

QAccessibleInterface *cellWidgetsFactory(const QString &, QObject *object)
{
    auto *view = qobject_cast<QAbstractItemView *>(object);
    // Only views marked through exposeCellWidgets get the wrapper; returning null leaves every
    // other object to other factories and Qt's defaults.
    if (view && view->property(cellWidgetsProperty).toBool())
        return new CellWidgetsAccessible(view);
    return nullptr;
}

bool isReturn(const QKeyEvent *key)
{
    // The keypad flag is masked so that Enter on the number pad counts; any other modifier, such
    // as Shift+Return, does not.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::NoModifier;
}

} // namespace

VLKeyboardAccess::VLKeyboardAccess(QObject *parent) : QObject(parent)
{
    // Filters the events of every object in the application, which is how focus and polish of
    // widgets in any window are seen.
    qApp->installEventFilter(this);
}

void VLKeyboardAccess::ensure()
{
    // Second and later calls do nothing, and a QCoreApplication without widgets gets no filter.
    if (installedKit() || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    installedKit() = new VLKeyboardAccess(QCoreApplication::instance());
}

QWidget *VLKeyboardAccess::focusMark()
{
    VLKeyboardAccess *kit = installedKit();
    return kit && kit->m_mark && kit->m_mark->isVisible() ? kit->m_mark.data() : nullptr;
}

bool VLKeyboardAccess::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button || !isReturn(key) || !button->hasFocus() || !button->isEnabled())
            break;
        if (qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button))
            break;
        // A push button that is a dialog's default or auto-default presses itself on Return.
        if (auto *push = qobject_cast<QPushButton *>(button); push && (push->autoDefault() || push->isDefault()))
            break;
        button->click();
        // The key press is consumed so that the button does not also receive it.
        return true;
    }
    case QEvent::FocusIn: {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || widget == m_mark)
            break;
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // A mouse focus clears the target as well as hiding the mark, so later move or resize
        // events of that widget do not bring the mark back.
        if (reason == Qt::MouseFocusReason) {
            if (m_mark)
                m_mark->hide();
            m_target = nullptr;
        } else if (reason != Qt::PopupFocusReason) {
            showMarkFor(widget);
        }
        break;
    }
    case QEvent::FocusOut:
        // When focus leaves for a popup or another window, the target is kept and the mark stays
        // in place.
        if (watched == m_target && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason
            && static_cast<QFocusEvent *>(event)->reason() != Qt::ActiveWindowFocusReason) {
            if (m_mark)
                m_mark->hide();
            m_target = nullptr;
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        // These are the target's own events; the mark is its sibling, so it has to follow the
        // target's geometry.
        if (watched == m_target)
            placeMark();
        break;
    case QEvent::Hide:
        if (watched == m_target && m_mark)
            m_mark->hide();
        break;
    case QEvent::ToolTipChange:
        if (auto *button = qobject_cast<QAbstractButton *>(watched))
            nameFromToolTip(button);
        break;
    case QEvent::Polish:
        // Polish comes before a widget is first shown, so names are set before a screen reader can
        // ask for them.
        if (auto *button = qobject_cast<QAbstractButton *>(watched))
            nameFromToolTip(button);
        else if (watched->isWidgetType())
            nameField(static_cast<QWidget *>(watched));
        break;
    default: break;
    }
    return false;
}

void VLKeyboardAccess::setFocusMarkColor(QWidget *surface, const QColor &color)
{
    if (surface)
        surface->setProperty(markColorProperty, color);
}

QColor VLKeyboardAccess::focusMarkColorFor(const QWidget *widget)
{
    // Walks up to the widget's window and the nearest colour wins; parents beyond the window are
    // not consulted.
    for (const QWidget *surface = widget; surface; surface = surface->parentWidget()) {
        const QColor own = surface->property(markColorProperty).value<QColor>();
        if (own.isValid())
            return own;
        if (surface->isWindow())
            break;
    }
    return QApplication::palette().color(QPalette::Active, QPalette::Highlight);
}

void VLKeyboardAccess::exposeCellWidgets(QAbstractItemView *view)
{
    static const bool installed = [] {
        QAccessible::installFactory(cellWidgetsFactory);
        return true;
    }();
    Q_UNUSED(installed);
    if (view)
        view->setProperty(cellWidgetsProperty, true);
}

bool VLKeyboardAccess::moveFocusOutOf(QWidget *container, bool forward)
{
    if (!container)
        return false;
    QWidget *window = container->window();
    QWidget *candidate = container;
    // The chain is a ring through every widget of the window.
    for (int guard = 0; guard < 100000; ++guard) {
        candidate = forward ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (!candidate || candidate == container)
            return false;
        if (container->isAncestorOf(candidate) || candidate->window() != window || candidate->isWindow())
            continue;
        // An eligible stop takes Tab focus, is visible within the window, is enabled and has no
        // focus proxy.
        if ((candidate->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || !candidate->isVisibleTo(window)
            || !candidate->isEnabled() || candidate->focusProxy())
            continue;
        candidate->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

void VLKeyboardAccess::showMarkFor(QWidget *target)
{
    m_target = target;
    // The mark is a child of the target's parent, so a top-level window has no place for it and
    // the mark is hidden.
    QWidget *parent = target->isWindow() ? nullptr : target->parentWidget();
    if (!parent) {
        if (m_mark)
            m_mark->hide();
        return;
    }
    if (!m_mark) {
        m_mark = new FocusMark(parent);
    } else if (m_mark->parentWidget() != parent) {
        m_mark->setParent(parent);
    }
    placeMark();
}

void VLKeyboardAccess::placeMark()
{
    // The mark must be the target's sibling so that the target's geometry is in the mark's
    // coordinates.
    if (!m_mark || !m_target || m_mark->parentWidget() != m_target->parentWidget())
        return;
    if (!m_target->isVisible()) {
        m_mark->hide();
        return;
    }
    // Around the widget where its parent has room, else just inside its edge.
    const QRect around = m_target->geometry().adjusted(-2, -2, 2, 2);
    const QRect room = m_mark->parentWidget()->rect();
    // Example: a 100x30 button at (0,0) gives (-2,-2) with size 104x34; outside the parent's rect
    // this is clipped to (0,0) with size 102x32, so the frame stays visible.
    m_mark->setGeometry(room.contains(around) ? around : around.intersected(room));
    m_mark->raise();
    m_mark->show();
}
