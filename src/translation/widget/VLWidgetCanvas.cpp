/*
 * Hosts a stack of layers inside one QWidget. The canvas paints the layers bottom to top, and it
 * sends pointer, press, drag and drop events to the topmost shown layer whose shape contains the
 * point. It also turns keyboard focus into a highlight ring and into menu requests. Layers are
 * held through QPointer, so a destroyed layer drops out of every list without being removed. The
 * per-gesture state lives in m_pointerInside, m_pressed and m_dropTarget, and removeLayer clears
 * all three for the layer it takes out. An accessibility factory, installed by the first canvas
 * made, presents each shown layer's accessibleElements() as children placed ahead of the real
 * child widgets.
 */
#include "VLWidgetCanvas.h"

#include "VLCanvasLayer.h"

#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QHash>
#include <QKeyEvent>
#include <QDropEvent>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <optional>

namespace {

class CanvasAccessible;

// One control a layer draws. It reads its layer's answer each time, so it follows the ring as
// it changes; past the layer's count it is no longer valid.
class CanvasElementAccessible final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    // Keeps only the canvas, the layer and a position in the layer's list; the element itself is
    // looked up again on every call.
    CanvasElementAccessible(VLWidgetCanvas *canvas, VLCanvasLayer *layer, int index)
        : m_canvas(canvas), m_layer(layer), m_index(index)
    {
    }

    // Gives nothing when the canvas or layer is destroyed, the layer is hidden, or the list has
    // shrunk: index 3 against a list of three elements gives nothing. Every other method goes
    // through this, so a stale interface answers as empty.
    std::optional<VLAccessibleElement> element() const
    {
        if (!m_canvas || !m_layer || m_layer->isHidden())
            return std::nullopt;
        const QList<VLAccessibleElement> elements = m_layer->accessibleElements();
        if (m_index >= elements.size())
            return std::nullopt;
        return elements.at(m_index);
    }

    bool isValid() const override { return element().has_value(); }
    QObject *object() const override { return nullptr; }
    // This is the native window of the canvas's top-level widget, or null once the canvas is gone.
    QWindow *window() const override { return m_canvas ? m_canvas->window()->windowHandle() : nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    // The canvas's interface, which canvasAccessibleFactory below supplies.
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_canvas.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        const std::optional<VLAccessibleElement> shown = element();
        // Only the Name text is provided; every other kind is empty.
        return shown && t == QAccessible::Name ? shown->name : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        const std::optional<VLAccessibleElement> shown = element();
        if (!shown)
            return {};
        // The element's rect is in layer coordinates, so it is shifted by the layer's frame and
        // then mapped to the screen: an element at (10,10) in a layer framed at (100,50) lies at
        // canvas (110,60).
        const QRectF local = shown->rect.translated(m_layer->frame().topLeft());
        return QRect(m_canvas->mapToGlobal(local.topLeft().toPoint()), local.size().toSize());
    }
    QAccessible::Role role() const override
    {
        const std::optional<VLAccessibleElement> shown = element();
        return shown ? shown->role : QAccessible::NoRole;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        // A stale or hidden element reports itself as invisible instead of vanishing from the
        // tree.
        state.invisible = !isValid();
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        // The validity check makes a press on a hidden layer or a shrunken list do nothing.
        if (name == pressAction() && isValid())
            m_layer->pressAccessibleElement(m_index);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    // elementInterface uses this to tell a live layer from a new one that reuses the same address.
    VLCanvasLayer *layer() const { return m_layer; }
    int index() const { return m_index; }

private:
    QPointer<VLWidgetCanvas> m_canvas;
    QPointer<VLCanvasLayer> m_layer;
    int m_index;
};

// The canvas with the controls of its shown layers (topmost first) before its child widgets.
class CanvasAccessible final : public QAccessibleWidget
{
public:
    explicit CanvasAccessible(VLWidgetCanvas *canvas) : QAccessibleWidget(canvas, QAccessible::Window) {}
    // The element interfaces are registered with QAccessible, so they must be deleted by id;
    // deleting them directly would leave the ids dangling.
    ~CanvasAccessible() override
    {
        for (const QAccessible::Id id : std::as_const(m_elements))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return int(shownElements().size()) + QAccessibleWidget::childCount(); }
    // Elements come first, then the widget children. With 2 elements and 3 widgets, index 1 is the
    // second element and index 3 is widget child 1.
    QAccessibleInterface *child(int index) const override
    {
        const QList<std::pair<VLCanvasLayer *, int>> elements = shownElements();
        if (index < 0)
            return nullptr;
        if (index < elements.size())
            return elementInterface(elements.at(index).first, elements.at(index).second);
        return QAccessibleWidget::child(index - int(elements.size()));
    }
    // Element interfaces are compared by pointer through the cache, and widget indices are shifted
    // past the elements.
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const QList<std::pair<VLCanvasLayer *, int>> elements = shownElements();
        for (int i = 0; i < elements.size(); ++i) {
            if (elementInterface(elements.at(i).first, elements.at(i).second) == child)
                return i;
        }
        const int widgetIndex = QAccessibleWidget::indexOfChild(child);
        return widgetIndex < 0 ? -1 : widgetIndex + int(elements.size());
    }
    // x and y are screen coordinates, matching the global rects the children report. Children are
    // tried in order, so a layer's control wins over a child widget beneath it.
    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface *candidate = child(i);
            if (candidate && candidate->rect().contains(x, y))
                return candidate;
        }
        return nullptr;
    }

private:
    // The factory makes this class only for a VLWidgetCanvas, so the cast holds.
    VLWidgetCanvas *canvas() const { return static_cast<VLWidgetCanvas *>(widget()); }

    // Rebuilt on each call, it walks from the last added (topmost) layer down. Layer A with 2
    // elements under layer B with 1 gives (B,0), (A,0), (A,1).
    QList<std::pair<VLCanvasLayer *, int>> shownElements() const
    {
        QList<std::pair<VLCanvasLayer *, int>> list;
        const QList<VLCanvasLayer *> layers = canvas()->layers();
        for (auto it = layers.crbegin(); it != layers.crend(); ++it) {
            if ((*it)->isHidden())
                continue;
            const qsizetype count = (*it)->accessibleElements().size();
            for (int i = 0; i < count; ++i)
                list.append({*it, i});
        }
        return list;
    }

    // Cached by layer address and index, so repeated queries return the same interface and its id
    // stays stable.
    QAccessibleInterface *elementInterface(VLCanvasLayer *layer, int index) const
    {
        const std::pair<const VLCanvasLayer *, int> key{layer, index};
        if (const auto found = m_elements.constFind(key); found != m_elements.cend()) {
            auto *known = static_cast<CanvasElementAccessible *>(QAccessible::accessibleInterface(*found));
            // A destroyed layer's QPointer reads null, so it no longer matches a layer created at
            // the same address. The same happens when the id was deleted elsewhere and the lookup
            // gives null.
            if (known && known->layer() == layer)
                return known;
            // A layer made where a gone one lay.
            QAccessible::deleteAccessibleInterface(*found);
            m_elements.remove(key);
        }
        auto *made = new CanvasElementAccessible(canvas(), layer, index);
        m_elements.insert(key, QAccessible::registerAccessibleInterface(made));
        return made;
    }

    // Mutable because the const child queries fill the cache.
    mutable QHash<std::pair<const VLCanvasLayer *, int>, QAccessible::Id> m_elements;
};

// The class name and widget type are checked before the static cast.
QAccessibleInterface *canvasAccessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("VLWidgetCanvas") && object && object->isWidgetType())
        return new CanvasAccessible(static_cast<VLWidgetCanvas *>(object));
    return nullptr;
}

} // namespace

VLWidgetCanvas::VLWidgetCanvas(QWidget *parent) : QWidget(parent)
{
    // The function-local static runs the installation only once per process, however many canvases
    // are made.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(canvasAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    // Mouse tracking delivers moves with no button down, which trackPointer needs for layer entry
    // and exit.
    setMouseTracking(true);
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
}

void VLWidgetCanvas::setFocusRingRect(const QRectF &rect)
{
    m_focusRing = rect;
    update();
}

void VLWidgetCanvas::keyPressEvent(QKeyEvent *event)
{
    // Stripping the keypad modifier lets keypad Enter count as Enter with no modifier.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    const bool menuKey = (key == Qt::Key_Menu && mods == Qt::NoModifier)
        || (key == Qt::Key_F10 && mods == Qt::ShiftModifier)
        || ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::NoModifier);
    if (!menuKey) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Accepting stops the key from reaching the parent widget.
    event->accept();
    Q_EMIT menuRequested();
}

void VLWidgetCanvas::contextMenuEvent(QContextMenuEvent *event)
{
    // The pointer's secondary click is the disc's own; the keyboard's comes here.
    if (event->reason() != QContextMenuEvent::Keyboard) {
        QWidget::contextMenuEvent(event);
        return;
    }
    // Keyboard-caused menu events end in the same signal as the keys in keyPressEvent.
    event->accept();
    Q_EMIT menuRequested();
}

void VLWidgetCanvas::focusInEvent(QFocusEvent *event)
{
    // The ring is drawn only while hasFocus() holds, so a focus change has to repaint it.
    QWidget::focusInEvent(event);
    update();
    Q_EMIT focusShownChanged();
}

void VLWidgetCanvas::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
    Q_EMIT focusShownChanged();
}

void VLWidgetCanvas::addLayer(VLCanvasLayer *layer)
{
    // Null and duplicate layers are ignored. A layer belonging to another canvas is first removed
    // there, so a layer is never listed in two canvases.
    if (!layer || m_layers.contains(layer))
        return;
    if (layer->m_canvas && layer->m_canvas != this)
        layer->m_canvas->removeLayer(layer);
    layer->m_canvas = this;
    m_layers.append(layer);
    // Only the layer's frame is repainted.
    update(layer->frame().toAlignedRect());
}

void VLWidgetCanvas::removeLayer(VLCanvasLayer *layer)
{
    if (!layer)
        return;
    // Every reference is dropped so that no later press, drag or pointer event reaches a removed
    // layer.
    m_layers.removeAll(layer);
    m_pointerInside.removeAll(layer);
    if (m_pressed == layer)
        m_pressed = nullptr;
    if (m_dropTarget == layer)
        m_dropTarget = nullptr;
    // The back pointer is cleared only if it names this canvas.
    if (layer->m_canvas == this)
        layer->m_canvas = nullptr;
    update(layer->frame().toAlignedRect());
}

QList<VLCanvasLayer *> VLWidgetCanvas::layers() const
{
    QList<VLCanvasLayer *> list;
    // Destroyed layers read null and are skipped; the order stays bottom to top.
    for (const QPointer<VLCanvasLayer> &layer : m_layers) {
        if (layer)
            list.append(layer);
    }
    return list;
}

VLCanvasLayer *VLWidgetCanvas::mouseDownLayerAt(const QPointF &point) const
{
    // This searches from the top down. The point is in canvas coordinates and is converted to each
    // layer's own before its shape test.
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
    // The pixel size is scaled while painting stays in logical coordinates: a 200x100 canvas at
    // ratio 2 gives a 400x200 image. The transparent fill keeps uncovered areas clear.
    QImage image(size() * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintLayers(painter);
    return image;
}

QImage VLWidgetCanvas::renderWindow()
{
    QImage image = renderLayers();
    QPainter painter(&image);
    paintFocusRing(painter);
    return image;
}

void VLWidgetCanvas::layerVisibilityChanged(VLCanvasLayer *layer)
{
    // Hiding a layer ends its press and its drop target; m_pointerInside is left as it is.
    if (layer->isHidden()) {
        if (m_pressed == layer)
            m_pressed = nullptr;
        if (m_dropTarget == layer)
            m_dropTarget = nullptr;
    }
    // Repaints synchronously rather than scheduling an update.
    repaint(layer->frame().toAlignedRect());
}

void VLWidgetCanvas::paintLayers(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const QPointer<VLCanvasLayer> &layer : std::as_const(m_layers)) {
        if (!layer || layer->isHidden())
            continue;
        // Each layer paints in its own coordinates, and save/restore keeps one layer's transform
        // and state from leaking into the next.
        painter.save();
        painter.translate(layer->frame().topLeft());
        layer->paint(painter);
        painter.restore();
    }
}

void VLWidgetCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Source mode replaces the old pixels with transparency instead of blending over them;
    // SourceOver then blends the layers normally.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    paintLayers(painter);
    paintFocusRing(painter);
}

void VLWidgetCanvas::paintFocusRing(QPainter &painter)
{
    if (!hasFocus() || m_focusRing.isEmpty())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    // Insetting by 1 keeps the 2-pixel pen inside the rect: a (0,0,40,40) ring draws the ellipse
    // (1,1,38,38), whose stroke ends at the rect's edges.
    painter.drawEllipse(m_focusRing.adjusted(1, 1, -1, -1));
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
        // A layer counts as inside only when the pointer is over the widget, the layer tracks the
        // pointer and the point lies in its shape. leaveEvent passes false, so every entered layer
        // gets its exit.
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
    // The point (-1,-1) lies outside every layer, and the global position is taken from the cursor
    // because a leave event carries none.
    trackPointer(QPointF(-1, -1), QCursor::pos(), false);
    QWidget::leaveEvent(event);
}

void VLWidgetCanvas::mouseMoveEvent(QMouseEvent *event)
{
    // While the left button is held, moves go straight to the pressed layer without hit tests, so
    // a drag continues past the layer's shape.
    if (m_pressed && (event->buttons() & Qt::LeftButton)) {
        m_pressed->mouseDragged({m_pressed->toLocal(event->position()), event->globalPosition(), Qt::LeftButton});
        event->accept();
        return;
    }
    // The inside flag comes from the widget's rect, so moves outside it, such as while a button is
    // held, count as leaving.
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
    // Only a left press is remembered, so only the left button gets the dragged and released
    // calls; other buttons reach the layer as mouseDown alone.
    if (event->button() == Qt::LeftButton)
        m_pressed = layer;
    layer->mouseDown({layer->toLocal(event->position()), event->globalPosition(), event->button()});
    event->accept();
}

void VLWidgetCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_pressed) {
        const QPointer<VLCanvasLayer> layer = m_pressed;
        // Clearing before the call means any event the layer causes in mouseUp already sees no
        // pressed layer.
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
    // Clearing the target makes dragMoveEvent ask the layer under the entry point afresh.
    m_dropTarget = nullptr;
    dragMoveEvent(event);
}

void VLWidgetCanvas::dragMoveEvent(QDragMoveEvent *event)
{
    VLCanvasLayer *layer = dropLayerAt(event->position());
    // Moving from layer A to B sends A draggingExited and asks B with draggingEntered. If B
    // refuses, the target stays null, so B is asked again on each later move over it.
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
        // An accepted drag is always offered as a copy.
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
    // Only the layer that accepted the last move receives the drop; any other drop is refused.
    if (!layer || layer != m_dropTarget) {
        m_dropTarget = nullptr;
        event->ignore();
        return;
    }
    // The target is cleared before the layer is told, so a drop is not followed by a
    // draggingExited.
    m_dropTarget = nullptr;
    layer->dropped(event);
}
