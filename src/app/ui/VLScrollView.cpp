#include "VLScrollView.h"

#include <QPainter>
#include <QWheelEvent>

VLScrollView::VLScrollView(QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setContentsMargins(1, 1, 1, 1);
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

void VLScrollView::paintEvent(QPaintEvent *event)
{
    QScrollArea::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool marked = m_borderWidth > 0;
    QPen pen(marked ? m_borderColor : QColor(0xd0, 0xd4, 0xda));
    pen.setWidthF(marked ? m_borderWidth : 1.0);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}
