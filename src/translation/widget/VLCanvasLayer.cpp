/*
 * Passes a layer's frame and visibility changes on to its canvas; while the layer has no canvas,
 * only the fields change.
 */
#include "VLCanvasLayer.h"

#include "VLWidgetCanvas.h"

VLCanvasLayer::VLCanvasLayer(const QRectF &frame, QObject *parent) : QObject(parent), m_frame(frame) {}

void VLCanvasLayer::setFrame(const QRectF &frame)
{
    if (frame == m_frame)
        return;
    const QRectF old = m_frame;
    m_frame = frame;
    if (m_canvas) {
        // Schedules the vacated old rectangle, and display() then repaints the new one at once.
        m_canvas->update(old.toAlignedRect());
        display();
    }
}

void VLCanvasLayer::setHidden(bool hidden)
{
    if (hidden == m_hidden)
        return;
    m_hidden = hidden;
    if (m_canvas)
        m_canvas->layerVisibilityChanged(this);
}

void VLCanvasLayer::display()
{
    if (m_canvas)
        m_canvas->repaint(m_frame.toAlignedRect());
}
