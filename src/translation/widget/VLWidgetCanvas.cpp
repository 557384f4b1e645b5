#include "VLWidgetCanvas.h"

#include "VLCanvasLayer.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

VLWidgetCanvas::VLWidgetCanvas(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
    setAcceptDrops(true);
}

void VLWidgetCanvas::addLayer(VLCanvasLayer *layer)
{
    if (!layer || m_layers.contains(layer))
        return;
    if (layer->m_canvas && layer->m_canvas != this)
        layer->m_canvas->removeLayer(layer);
    layer->m_canvas = this;
    m_layers.append(layer);
    update(layer->frame().toAlignedRect());
}

void VLWidgetCanvas::removeLayer(VLCanvasLayer *layer)
{
    if (!layer)
        return;
    m_layers.removeAll(layer);
    m_pointerInside.removeAll(layer);
    if (m_pressed == layer)
        m_pressed = nullptr;
    if (m_dropTarget == layer)
        m_dropTarget = nullptr;
    if (layer->m_canvas == this)
        layer->m_canvas = nullptr;
    update(layer->frame().toAlignedRect());
}

QList<VLCanvasLayer *> VLWidgetCanvas::layers() const
{
    QList<VLCanvasLayer *> list;
    for (const QPointer<VLCanvasLayer> &layer : m_layers) {
        if (layer)
            list.append(layer);
    }
    return list;
}

VLCanvasLayer *VLWidgetCanvas::mouseDownLayerAt(const QPointF &point) const
{
    for (qsizetype i = m_layers.size() - 1; i >= 0; --i) {
        VLCanvasLayer *layer = m_layers.at(i);
        if (layer && !layer->isHidden() && layer->acceptsMouseDown() && layer->containsPoint(layer->toLocal(point)))
            return layer;
    }
    return nullptr;
}

VLCanvasLayer *VLWidgetCanvas::dropLayerAt(const QPointF &point) const
{
    for (qsizetype i = m_layers.size() - 1; i >= 0; --i) {
        VLCanvasLayer *layer = m_layers.at(i);
        if (layer && !layer->isHidden() && layer->acceptsDrops() && layer->containsPoint(layer->toLocal(point)))
            return layer;
    }
    return nullptr;
}

QImage VLWidgetCanvas::renderLayers(qreal devicePixelRatio)
{
    QImage image(size() * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintLayers(painter);
    return image;
}

void VLWidgetCanvas::layerVisibilityChanged(VLCanvasLayer *layer)
{
    if (layer->isHidden()) {
        if (m_pressed == layer)
            m_pressed = nullptr;
        if (m_dropTarget == layer)
            m_dropTarget = nullptr;
    }
    repaint(layer->frame().toAlignedRect());
}

void VLWidgetCanvas::paintLayers(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const QPointer<VLCanvasLayer> &layer : std::as_const(m_layers)) {
        if (!layer || layer->isHidden())
            continue;
        painter.save();
        painter.translate(layer->frame().topLeft());
        layer->paint(painter);
        painter.restore();
    }
}

void VLWidgetCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    paintLayers(painter);
}

// Entry and exit follow each layer's own shape; a move inside is reported after the entries.
void VLWidgetCanvas::trackPointer(const QPointF &point, const QPointF &global, bool inside)
{
    // A layer may move the window or change the layers while it is told; work on a copy.
    const QList<QPointer<VLCanvasLayer>> layers = m_layers;
    for (const QPointer<VLCanvasLayer> &layer : layers) {
        if (!layer)
            continue;
        const VLPointerEvent event{layer->toLocal(point), global, Qt::NoButton};
        const bool wasInside = m_pointerInside.contains(layer);
        const bool isInside = inside && layer->tracksPointer() && layer->containsPoint(event.local);
        if (isInside && !wasInside) {
            m_pointerInside.append(layer);
            layer->mouseEntered(event);
        } else if (!isInside && wasInside) {
            m_pointerInside.removeAll(layer);
            layer->mouseExited(event);
        } else if (isInside) {
            layer->mouseMoved(event);
        }
    }
}

void VLWidgetCanvas::enterEvent(QEnterEvent *event)
{
    trackPointer(event->position(), event->globalPosition(), true);
    QWidget::enterEvent(event);
}

void VLWidgetCanvas::leaveEvent(QEvent *event)
{
    trackPointer(QPointF(-1, -1), QCursor::pos(), false);
    QWidget::leaveEvent(event);
}

void VLWidgetCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed && (event->buttons() & Qt::LeftButton)) {
        m_pressed->mouseDragged({m_pressed->toLocal(event->position()), event->globalPosition(), Qt::LeftButton});
        event->accept();
        return;
    }
    trackPointer(event->position(), event->globalPosition(), rect().contains(event->position().toPoint()));
    QWidget::mouseMoveEvent(event);
}

void VLWidgetCanvas::mousePressEvent(QMouseEvent *event)
{
    VLCanvasLayer *layer = mouseDownLayerAt(event->position());
    if (!layer) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (event->button() == Qt::LeftButton)
        m_pressed = layer;
    layer->mouseDown({layer->toLocal(event->position()), event->globalPosition(), event->button()});
    event->accept();
}

void VLWidgetCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_pressed) {
        const QPointer<VLCanvasLayer> layer = m_pressed;
        m_pressed = nullptr;
        layer->mouseUp({layer->toLocal(event->position()), event->globalPosition(), Qt::LeftButton});
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void VLWidgetCanvas::dragEnterEvent(QDragEnterEvent *event)
{
    // The canvas takes every drag so that it hears the moves; a layer decides over its shape.
    event->accept();
    m_dropTarget = nullptr;
    dragMoveEvent(event);
}

void VLWidgetCanvas::dragMoveEvent(QDragMoveEvent *event)
{
    VLCanvasLayer *layer = dropLayerAt(event->position());
    if (layer != m_dropTarget) {
        if (m_dropTarget)
            m_dropTarget->draggingExited();
        m_dropTarget = layer;
        if (layer) {
            // Ask the layer with an entry event of this position and data.
            QDragEnterEvent enter(event->position().toPoint(), event->possibleActions(), event->mimeData(),
                                  event->buttons(), event->modifiers());
            if (!layer->draggingEntered(&enter))
                m_dropTarget = nullptr;
        }
    }
    if (m_dropTarget) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void VLWidgetCanvas::dragLeaveEvent(QDragLeaveEvent *event)
{
    if (m_dropTarget)
        m_dropTarget->draggingExited();
    m_dropTarget = nullptr;
    QWidget::dragLeaveEvent(event);
}

void VLWidgetCanvas::dropEvent(QDropEvent *event)
{
    VLCanvasLayer *layer = dropLayerAt(event->position());
    if (!layer || layer != m_dropTarget) {
        m_dropTarget = nullptr;
        event->ignore();
        return;
    }
    m_dropTarget = nullptr;
    layer->dropped(event);
}
