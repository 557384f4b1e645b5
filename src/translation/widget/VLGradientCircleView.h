#pragma once

#include "VLCanvasLayer.h"

// The progress arc around the disc: an orange arc from the top, clockwise, 3.6° for each unit
// of progress; a full circle at 100, nothing at 0.
class VLGradientCircleView : public VLCanvasLayer
{
    Q_OBJECT
public:
    explicit VLGradientCircleView(const QRectF &frame = QRectF(), QObject *parent = nullptr);

    qint64 progress() const { return m_progress; }
    // Stores the value and redraws at once.
    void updateProgress(qint64 progress);

    void paint(QPainter &painter) override;
    // The arc takes no pointer.
    bool containsPoint(const QPointF &) const override { return false; }

private:
    qint64 m_progress = 0;
};
