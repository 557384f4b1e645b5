/*
 * Tracks hover while tracking is on and reports each entry and exit once through the virtual
 * hooks. Enter and leave events and a cursor check after every paint share m_inside. Each path
 * reports only when that flag changes, so the two never report the same crossing twice.
 */
#include "NSTrackingTableCellView.h"
#include "VLPalette.h"

#include <QCursor>
#include <QEnterEvent>
#include <QPaintEvent>

NSTrackingTableCellView::NSTrackingTableCellView(QWidget *parent) : QWidget(parent)
{
    // Cells are made and polished before they join a list: they start from the client's
    // palette, not the desktop's.
    VLPalette::apply(this);
}

void NSTrackingTableCellView::setIsTracking(bool tracking)
{
    if (m_isTracking == tracking)
        return;
    m_isTracking = tracking;
    setMouseTracking(tracking);
    // Turning tracking off clears the state silently: no exit is reported.
    if (!tracking)
        m_inside = false;
    update();
}

void NSTrackingTableCellView::createTrackingArea()
{
    if (!m_isTracking || !isVisible())
        return;
    // The global cursor position is mapped into this widget's coordinates before the bounds test.
    const bool inside = rect().contains(mapFromGlobal(QCursor::pos()));
    if (inside == m_inside)
        return;
    m_inside = inside;
    if (inside)
        mouseEntered(nullptr);
    else
        mouseExited(nullptr);
}

void NSTrackingTableCellView::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    createTrackingArea();
}

void NSTrackingTableCellView::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (!m_isTracking || m_inside)
        return;
    m_inside = true;
    mouseEntered(event);
}

void NSTrackingTableCellView::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (!m_isTracking || !m_inside)
        return;
    m_inside = false;
    mouseExited(event);
}
