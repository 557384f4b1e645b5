/*
 * Turns off the base class grid and, after the normal paint, draws its own horizontal lines.
 * gridLinesInClipRect() confines them to the rectangle the model's rows and columns cover, so
 * empty space below or to the right of the table stays blank.
 */
#include "VLOnlyPopulateTableView.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>

VLOnlyPopulateTableView::VLOnlyPopulateTableView(QWidget *parent) : QTableView(parent)
{
    setShowGrid(false);
}

QList<QLine> VLOnlyPopulateTableView::gridLinesInClipRect(const QRect &clip) const
{
    QList<QLine> lines;
    const QAbstractItemModel *itemModel = model();
    if (!itemModel)
        return lines;
    const int rows = itemModel->rowCount(rootIndex());
    const int columns = itemModel->columnCount(rootIndex());
    if (rows <= 0 || columns <= 0)
        return lines;
    const int lastRow = rows - 1;
    // Maps the last visual column to its logical index, so the right edge stays correct after
    // columns are moved.
    const int lastColumn = horizontalHeader()->logicalIndex(columns - 1);
    const int right = columnViewportPosition(lastColumn) + columnWidth(lastColumn) - 1;
    const int bottom = rowViewportPosition(lastRow) + rowHeight(lastRow) - 1;
    const int left = columnViewportPosition(horizontalHeader()->logicalIndex(0));
    // Lines never reach past this intersection of the clip with the area the cells cover.
    const QRect area = clip & QRect(QPoint(left, rowViewportPosition(0)), QPoint(right, bottom));
    if (area.isEmpty())
        return lines;
    // rowAt() gives -1 when the top lies above every row, so the scan then starts at row 0.
    const int first = std::max(0, rowAt(area.top()));
    for (int row = first; row < rows; ++row) {
        if (isRowHidden(row))
            continue;
        // The last pixel of the row: a row at 0 with height 20 gets its line at y = 19.
        const int y = rowViewportPosition(row) + rowHeight(row) - 1;
        // Rows are visited in order of position, so once a line falls below the area every later
        // one does too.
        if (y > area.bottom())
            break;
        if (y >= area.top())
            lines.append(QLine(area.left(), y, area.right(), y));
    }
    return lines;
}

void VLOnlyPopulateTableView::drawGridInClipRect(QPainter &painter, const QRect &clip) const
{
    const QList<QLine> lines = gridLinesInClipRect(clip);
    if (lines.isEmpty())
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const int gridHint = style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this);
    // Width 0 is a cosmetic pen, drawn one pixel wide at any scale.
    painter.setPen(QPen(QColor::fromRgba(static_cast<QRgb>(gridHint)), 0, Qt::SolidLine));
    painter.drawLines(lines);
}

void VLOnlyPopulateTableView::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    QPainter painter(viewport());
    drawGridInClipRect(painter, event->rect());
}
