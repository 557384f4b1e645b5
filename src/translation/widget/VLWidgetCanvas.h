#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class VLCanvasLayer;

// The widget's content view: its layers (bottom to top in the order added) paint into it and
// receive its pointer and drop events by their geometric hit tests.
//
// It takes the keyboard focus (a click, the window switcher): the Menu key, Shift+F10, Space
// and Return ask for its menu, and the focus shows as a ring of the palette's highlight colour
// around focusRingRect(). A screen reader finds the layers' controls as its children.
class VLWidgetCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit VLWidgetCanvas(QWidget *parent = nullptr);

    QRectF focusRingRect() const { return m_focusRing; }
    void setFocusRingRect(const QRectF &rect);

Q_SIGNALS:
    void menuRequested();
    // The focus ring appeared or went.
    void focusShownChanged();

public:
    // Adds on top; the canvas does not own the layer.
    void addLayer(VLCanvasLayer *layer);
    void removeLayer(VLCanvasLayer *layer);
    QList<VLCanvasLayer *> layers() const;

    // The topmost shown layer containing the canvas point that takes presses (or drops); null
    // for none.
    VLCanvasLayer *mouseDownLayerAt(const QPointF &point) const;
    VLCanvasLayer *dropLayerAt(const QPointF &point) const;

    // Paints the layers into an image of the canvas's size (the screenshot and the tests).
    QImage renderLayers(qreal devicePixelRatio = 1.0);
    // All the window draws of itself: the layers and the focus ring while it shows.
    QImage renderWindow();

    void layerVisibilityChanged(VLCanvasLayer *layer);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void paintLayers(QPainter &painter);
    void paintFocusRing(QPainter &painter);
    void trackPointer(const QPointF &point, const QPointF &global, bool inside);

    QList<QPointer<VLCanvasLayer>> m_layers;
    // Layers the pointer is inside of, as last reported.
    QList<QPointer<VLCanvasLayer>> m_pointerInside;
    QPointer<VLCanvasLayer> m_pressed;
    QPointer<VLCanvasLayer> m_dropTarget;
    QRectF m_focusRing;
};
