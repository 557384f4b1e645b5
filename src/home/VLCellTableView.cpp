/*
 * A scrolling table that lays out cell widgets itself. reloadData asks the data source for the row
 * count and each row's height, stores cumulative offsets, and sets the scroll range from them;
 * layoutRows then asks for widgets only for rows inside the viewport and hides and pools the rest
 * by their "identifier" property, so the source can get them back from makeViewWithIdentifier. A
 * current row, moved by keys and clamped to the rows, is framed by an overlay while the table has
 * focus and announced to screen readers. reloadData must follow any change in the source's rows,
 * as offsets come from nowhere else.
 */
#include "VLCellTableView.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

// The current row's frame, over the cells; it takes no pointer.
class RowMark final : public QWidget
{
public:
    explicit RowMark(QWidget *parent) : QWidget(parent)
    {
        // Clicks pass through the frame to the cell controls beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), 2));
        // A 2-pixel pen is centred on the path, so inset by 1 keeps the whole stroke inside the
        // widget.
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
};

} // namespace

VLCellTableView::VLCellTableView(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Base);
    m_rowMark = new RowMark(viewport());
}

void VLCellTableView::setCurrentRow(int row)
{
    const int rows = numberOfRows();
    // For example, with 5 rows a request for 7 gives 4 and -3 gives 0; with no rows it is -1. An
    // unchanged row returns early, skipping scroll and announcement.
    row = rows == 0 ? -1 : std::clamp(row, 0, rows - 1);
    if (row == m_currentRow)
        return;
    m_currentRow = row;
    scrollRowToVisible(row);
    placeRowMark();
    announceCurrentRow();
}

void VLCellTableView::keyPressEvent(QKeyEvent *event)
{
    const int rows = numberOfRows();
    // Keypad arrows count as plain keys; any other modifier hands the key to the base class.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (rows == 0 || mods != Qt::NoModifier) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const int current = std::max(0, m_currentRow);
    switch (event->key()) {
    // With no current row, Up and Down both choose row 0; otherwise setCurrentRow clamps, so Up on
    // row 0 stays on row 0.
    case Qt::Key_Up: setCurrentRow(m_currentRow < 0 ? 0 : current - 1); break;
    case Qt::Key_Down: setCurrentRow(m_currentRow < 0 ? 0 : current + 1); break;
    case Qt::Key_Home: setCurrentRow(0); break;
    case Qt::Key_End: setCurrentRow(rows - 1); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // A row is made current first (row 0 when none), so the signal never carries -1 while rows
        // exist.
        setCurrentRow(current);
        Q_EMIT rowActivated(m_currentRow);
        break;
    case Qt::Key_Delete:
        setCurrentRow(current);
        Q_EMIT rowDeleteRequested(m_currentRow);
        break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    event->accept();
}

void VLCellTableView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    if (m_currentRow < 0 && numberOfRows() > 0)
        setCurrentRow(0);
    // Called even after setCurrentRow, since setCurrentRow returns early when the row did not
    // change.
    placeRowMark();
    announceCurrentRow();
}

void VLCellTableView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    placeRowMark();
}

void VLCellTableView::placeRowMark()
{
    if (!m_rowMark)
        return;
    const QRect rect = rectOfRow(m_currentRow);
    if (!hasFocus() || rect.isEmpty()) {
        m_rowMark->hide();
        return;
    }
    // Row rects are in content coordinates; for example, a row at y 120 with the scroll at 100 is
    // drawn at 20.
    m_rowMark->setGeometry(rect.translated(0, -verticalScrollBar()->value()));
    m_rowMark->raise();
    m_rowMark->show();
}

// The cell's own controls carry its text; a screen reader follows the focus to the first of
// them that is named.
void VLCellTableView::announceCurrentRow()
{
    if (!hasFocus() || !QAccessible::isActive())
        return;
    QWidget *cell = viewAtRow(m_currentRow);
    if (!cell)
        return;
    QObject *target = cell;
    // The first visible descendant with an accessible name wins, else the first visible button
    // with text; with neither, the cell itself gets the focus event.
    for (QWidget *child : cell->findChildren<QWidget *>()) {
        if (child->isVisible() && !child->accessibleName().isEmpty()) {
            target = child;
            break;
        }
        if (auto *button = qobject_cast<QAbstractButton *>(child);
            button && button->isVisible() && !button->text().isEmpty()) {
            target = button;
            break;
        }
    }
    QAccessibleEvent focus(target, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

void VLCellTableView::reloadData()
{
    // Every shown cell is hidden and pooled before rows are rebuilt, so the source can take it
    // back while filling the new rows.
    for (auto it = m_shown.begin(); it != m_shown.end(); ++it) {
        if (QWidget *cell = it.value()) {
            cell->hide();
            m_waiting[cell->property("identifier").toString()].append(cell);
        }
    }
    m_shown.clear();
    VLCellTableDataSource *source = m_source.get();
    const int rows = source ? std::max(0, source->numberOfRowsInTableView(this)) : 0;
    m_offsets.assign(1, 0);
    m_offsets.reserve(std::size_t(rows) + 1);
    for (int row = 0; row < rows; ++row)
        m_offsets.push_back(m_offsets.back() + std::max(1, source->heightOfRow(this, row)));
    updateScrollBar();
    // Pulls the current row back into range; with no rows it becomes -1.
    if (m_currentRow >= rows)
        m_currentRow = rows - 1;
    layoutRows();
}

QWidget *VLCellTableView::makeViewWithIdentifier(const QString &identifier)
{
    QList<QPointer<QWidget>> &waiting = m_waiting[identifier];
    while (!waiting.isEmpty()) {
        // Entries nulled by deleted cells are skipped; nullptr tells the caller to make a new
        // cell.
        if (QWidget *cell = waiting.takeLast())
            return cell;
    }
    return nullptr;
}

QRect VLCellTableView::rectOfRow(int row) const
{
    if (row < 0 || row >= numberOfRows())
        return {};
    return QRect(0, m_offsets[std::size_t(row)], viewport()->width(),
                 m_offsets[std::size_t(row) + 1] - m_offsets[std::size_t(row)]);
}

int VLCellTableView::rowForView(const QWidget *view) const
{
    for (auto it = m_shown.cbegin(); it != m_shown.cend(); ++it) {
        if (it.value() == view)
            return it.key();
    }
    return -1;
}

void VLCellTableView::scrollRowToVisible(int row)
{
    const QRect rect = rectOfRow(row);
    if (rect.isEmpty())
        return;
    QScrollBar *bar = verticalScrollBar();
    // Scrolls only as far as needed: a row spanning 200–239 in a 100-high viewport at 50 lies
    // below, so the value becomes 239 + 1 - 100 = 140.
    if (rect.top() < bar->value())
        bar->setValue(rect.top());
    else if (rect.bottom() > bar->value() + viewport()->height())
        bar->setValue(rect.bottom() + 1 - viewport()->height());
}

void VLCellTableView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBar();
    layoutRows();
}

// The deltas are ignored; layoutRows reads the scroll value directly.
void VLCellTableView::scrollContentsBy(int, int)
{
    layoutRows();
}

bool VLCellTableView::viewportEvent(QEvent *event)
{
    // Cells are laid out by the table, not by the viewport's layout.
    if (event->type() == QEvent::LayoutRequest)
        return true;
    return QAbstractScrollArea::viewportEvent(event);
}

void VLCellTableView::updateScrollBar()
{
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    bar->setSingleStep(30);
    // The last offset is the total content height; when all rows fit, the range is 0.
    bar->setRange(0, std::max(0, m_offsets.back() - viewport()->height()));
}

int VLCellTableView::rowAtContentY(int y) const
{
    // Finds the first row whose end offset exceeds y: with offsets 0, 40, 41, 71, y 40 gives row 1
    // and y 0 gives row 0.
    const auto it = std::upper_bound(m_offsets.begin() + 1, m_offsets.end(), y);
    return int(it - (m_offsets.begin() + 1));
}

void VLCellTableView::putAway(int row)
{
    QPointer<QWidget> cell = m_shown.take(row);
    if (!cell)
        return;
    cell->hide();
    m_waiting[cell->property("identifier").toString()].append(cell);
}

void VLCellTableView::layoutRows()
{
    const int top = verticalScrollBar()->value();
    const int height = viewport()->height();
    const int rows = numberOfRows();
    const int first = rowAtContentY(top);
    // Using height - 1 leaves out a row that starts exactly at the viewport's bottom edge; with no
    // rows last is -1 and nothing is shown.
    const int last = std::min(rows - 1, rowAtContentY(top + std::max(0, height - 1)));

    // keys() is a copy, so putAway can remove from m_shown during the loop.
    for (const int row : m_shown.keys()) {
        if (row < first || row > last)
            putAway(row);
    }
    VLCellTableDataSource *source = m_source.get();
    if (!source)
        return;
    for (int row = first; row <= last && row < rows; ++row) {
        QPointer<QWidget> cell = m_shown.value(row);
        if (!cell) {
            cell = source->viewForRow(this, row);
            // The row stays empty and is asked for again on the next layout.
            if (!cell)
                continue;
            if (cell->parentWidget() != viewport())
                cell->setParent(viewport());
            m_shown.insert(row, cell);
        }
        const QRect rect = rectOfRow(row).translated(0, -top);
        cell->setGeometry(rect);
        cell->show();
    }
    placeRowMark();
}
