#include "VLScrollView.h"

#include <QWheelEvent>

VLScrollView::VLScrollView(QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    // Only the field inside takes the focus: the frame is no Tab stop of its own.
    setFocusPolicy(Qt::NoFocus);
    applyBorder();
}

void VLScrollView::setBorder(qreal width, const QColor &color)
{
    m_borderWidth = width;
    m_borderColor = color;
    applyBorder();
}

void VLScrollView::wheelEvent(QWheelEvent *event)
{
    if (m_enableWheel)
        QScrollArea::wheelEvent(event);
    else
        event->ignore();
}

void VLScrollView::applyBorder()
{
    const bool marked = m_borderWidth > 0;
    const QColor color = marked ? m_borderColor : QColor(0xd0, 0xd4, 0xda);
    setStyleSheet(QStringLiteral("VLScrollView { background: white; border: %1px solid %2; border-radius: 4px; }")
                      .arg(marked ? qMax(1, qRound(m_borderWidth)) : 1)
                      .arg(color.name()));
}
