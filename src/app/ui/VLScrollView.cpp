#include "VLScrollView.h"

#include <QPainter>
#include <QWheelEvent>

VLScrollView::VLScrollView(QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    // Only the field inside takes the focus: the frame is no Tab stop of its own.
    setFocusPolicy(Qt::NoFocus);
    // The field sits inside the outline that event() draws.
    setViewportMargins(1, 1, 1, 1);
}

void VLScrollView::setBorder(qreal width, const QColor &color)
{
    m_borderWidth = width;
    m_borderColor = color;
    update();
}

void VLScrollView::wheelEvent(QWheelEvent *event)
{
    if (m_enableWheel)
        QScrollArea::wheelEvent(event);
    else
        event->ignore();
}

bool VLScrollView::event(QEvent *event)
{
    if (event->type() != QEvent::Paint)
        return QScrollArea::event(event);
    // A white panel with a round outline, drawn here rather than by a style sheet (which
    // restyles the field inside too).
    const bool marked = m_borderWidth > 0;
    const qreal width = marked ? qMax<qreal>(1, qRound(m_borderWidth)) : 1;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(marked ? m_borderColor : QColor(0xd0, 0xd4, 0xda), width));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2), 4, 4);
    return true;
}
