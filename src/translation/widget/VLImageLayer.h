#pragma once

#include "VLCanvasLayer.h"

#include <QString>

// A plain image of the canvas, drawn from the application image of that name at the canvas's
// pixel density; it takes no pointer.
class VLImageLayer : public VLCanvasLayer
{
    Q_OBJECT
public:
    VLImageLayer(const QRectF &frame, const QString &imageName, QObject *parent = nullptr);

    QString imageName() const { return m_imageName; }
    void paint(QPainter &painter) override;
    bool containsPoint(const QPointF &) const override { return false; }

private:
    QString m_imageName;
};
