/*
 * Draws a named application image stretched over the layer's bounds.
 */
#include "VLImageLayer.h"

#include "app/util/VLImageUtils.h"

#include <QPainter>

VLImageLayer::VLImageLayer(const QRectF &frame, const QString &imageName, QObject *parent)
    : VLCanvasLayer(frame, parent), m_imageName(imageName)
{
}

void VLImageLayer::paint(QPainter &painter)
{
    // Without a paint device the image loads at ratio 1; an image that fails to load draws
    // nothing.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap image = VLUtils::pixmapNamed(m_imageName, ratio);
    if (!image.isNull())
        painter.drawPixmap(bounds(), image, QRectF(image.rect()));
}
