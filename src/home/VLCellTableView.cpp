#include "VLCellTableView.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

VLCellTableView::VLCellTableView(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Base);
}

void VLCellTableView::reloadData()
{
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
    layoutRows();
}

QWidget *VLCellTableView::makeViewWithIdentifier(const QString &identifier)
{
    QList<QPointer<QWidget>> &waiting = m_waiting[identifier];
    while (!waiting.isEmpty()) {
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
    bar->setRange(0, std::max(0, m_offsets.back() - viewport()->height()));
}

int VLCellTableView::rowAtContentY(int y) const
{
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
    const int last = std::min(rows - 1, rowAtContentY(top + std::max(0, height - 1)));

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
}
