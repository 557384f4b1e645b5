#pragma once

#include <QAccessible>
#include <QList>
#include <QObject>
#include <QString>
#include <Qt>
#include <QPointF>
#include <QRectF>

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QPainter;
class VLWidgetCanvas;

// One control a layer draws, as a screen reader finds it; its rectangle is in the layer's own
// coordinates.
struct VLAccessibleElement
{
    QString name;
    QAccessible::Role role = QAccessible::Button;
    QRectF rect;
};

// Where the pointer is, for a layer: in its own coordinates (y down) and on the screen.
struct VLPointerEvent
{
    QPointF local;
    QPointF global;
    Qt::MouseButton button = Qt::NoButton;
};

// One view of the widget's canvas: a rectangle of the canvas that paints itself and answers
// the canvas's geometric hit tests. The widget's views overlap (the disc lies over the ring's
// inner edge), and sibling widgets would steal each other's enter and leave events; as layers
// of one widget they each see the pointer the way the design means.
//
// Local coordinates are Qt's (y down, origin top left); yUp() gives the widget geometry's own
// frame (y up, origin bottom left).
class VLCanvasLayer : public QObject
{
    Q_OBJECT
public:
    explicit VLCanvasLayer(const QRectF &frame, QObject *parent = nullptr);

    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF &frame);
    QRectF bounds() const { return QRectF(QPointF(0, 0), m_frame.size()); }
    // (bounds width / 2, bounds height / 2); the same point in both frames.
    QPointF centerPoint() const { return QPointF(m_frame.width() / 2, m_frame.height() / 2); }

    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);

    // The canvas the layer was added to, or null.
    VLWidgetCanvas *canvas() const { return m_canvas; }
    // Repaints the layer's rectangle of the canvas now.
    void display();

    QPointF toLocal(const QPointF &canvasPoint) const { return canvasPoint - m_frame.topLeft(); }
    QPointF yUp(const QPointF &local) const { return QPointF(local.x(), m_frame.height() - local.y()); }
    QPointF yDown(const QPointF &upPoint) const { return QPointF(upPoint.x(), m_frame.height() - upPoint.y()); }

    // The painter is translated to the layer's origin.
    virtual void paint(QPainter &painter) = 0;
    // Whether a local point belongs to the layer; its rectangle unless it says otherwise.
    virtual bool containsPoint(const QPointF &local) const { return bounds().contains(local); }

    // Pointer tracking, the canvas's stand-in for a tracking area over the layer: while
    // tracksPointer() the layer hears when the pointer enters and leaves containsPoint() and
    // moves inside it, shown or hidden.
    virtual bool tracksPointer() const { return false; }
    virtual void mouseEntered(const VLPointerEvent &) {}
    virtual void mouseExited(const VLPointerEvent &) {}
    virtual void mouseMoved(const VLPointerEvent &) {}
    // Presses go to the topmost shown layer that contains the point and takes them; the
    // drags and the release of that press go to the same layer.
    virtual bool acceptsMouseDown() const { return false; }
    virtual void mouseDown(const VLPointerEvent &) {}
    virtual void mouseDragged(const VLPointerEvent &) {}
    virtual void mouseUp(const VLPointerEvent &) {}
    // Drags of data go to the topmost shown layer that contains the point and takes drops.
    virtual bool acceptsDrops() const { return false; }
    virtual bool draggingEntered(QDragEnterEvent *) { return false; }
    virtual void draggingExited() {}
    virtual void dropped(QDropEvent *) {}

    // The controls a screen reader finds in the layer while it shows, and their press; none by
    // default. Asked afresh each time: answers must be cheap.
    virtual QList<VLAccessibleElement> accessibleElements() const { return {}; }
    virtual void pressAccessibleElement(int) {}

private:
    friend class VLWidgetCanvas;
    QRectF m_frame;
    bool m_hidden = false;
    VLWidgetCanvas *m_canvas = nullptr;
};
