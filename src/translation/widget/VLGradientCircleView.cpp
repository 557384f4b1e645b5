#include "VLGradientCircleView.h"

#include <QPainter>

#include <algorithm>

VLGradientCircleView::VLGradientCircleView(const QRectF &frame, QObject *parent) : VLCanvasLayer(frame, parent) {}

void VLGradientCircleView::updateProgress(qint64 progress)
{
    m_progress = progress;
    display();
}

void VLGradientCircleView::paint(QPainter &painter)
{
    // Values outside 0..100 would wrap the arc the wrong way round.
    const qint64 progress = std::clamp<qint64>(m_progress, 0, 100);
    if (progress == 0)
        return;
    painter.setPen(QPen(QColor::fromRgbF(1.0, 0.5, 0.0), 2));
    painter.setBrush(Qt::NoBrush);
    const QRectF circle = bounds().adjusted(2, 2, -2, -2);
    if (progress == 100) {
        painter.drawEllipse(circle);
        return;
    }
    // From the top, clockwise: Qt counts arc angles counter-clockwise in 1/16 degrees.
    painter.drawArc(circle, 90 * 16, -int(progress * 360 * 16 / 100));
}
