/*
 * Draws a ring of sectors and works out which sector lies under the pointer by converting points
 * to polar coordinates. Pointer events flow through detectHighlightedRegionWithPoint, then yUp,
 * posWithPoint and regionIndexForPos into m_highlightedRegionIndex, after which display() repaints
 * and updateToolTip installs the sector's text. paint and every hit test query the data source
 * afresh for each sector. On X11, leaving the ring docks the window half off its screen's edge,
 * either at once or once a 100 ms poll sees the pointer off the window's square, and entering the
 * ring undocks it. The static position functions are pure geometry, and dockWindow and
 * undockWindow apply them to a real window.
 */
#include "VLDesktopView.h"

#include "VLWidgetCanvas.h"
#include "VLWindowSystem.h"

#include "app/ui/VLTextFit.h"
#include "app/util/VLImageUtils.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

#include <cmath>
#include <numbers>

namespace {

constexpr double twoPi = 2 * std::numbers::pi;
// Each sector is drawn this much short of its ends; the hit test ignores it.
constexpr double sectorGap = 0.013;

double degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

// A point that lies on no screen falls back to the primary screen, and having no screen at all
// gives an empty rectangle.
QRect visibleFrameAt(const QPoint &point)
{
    QScreen *screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The screen of the window's centre; a window docked at a right or bottom edge has its centre
// on the edge's far side, so the point just inside counts.
QRect visibleFrameForWindow(const QRect &frame)
{
    const QPoint centre = QRectF(frame).center().toPoint();
    // Example: a 100-wide window docked at x 1870 on a 1920-wide screen has its centre at x 1920,
    // which lies off that screen, but 1919 lies on it.
    for (const QPoint &point : {centre, centre - QPoint(1, 0), centre - QPoint(0, 1), centre - QPoint(1, 1)}) {
        if (QScreen *screen = QGuiApplication::screenAt(point))
            return screen->availableGeometry();
    }
    // When none of the four points lies on a screen, the primary screen or an empty rectangle is
    // used.
    return visibleFrameAt(centre);
}

// Docking needs to know and set where the window is, which only X11 lets a client do.
bool windowMayMove()
{
    // Nothing moves while a popup or modal is active, so an open menu never sees its window jump.
    return VLWindowSystem::clientPlacesWindows() && !QApplication::activePopupWidget()
        && !QApplication::activeModalWidget();
}

} // namespace

VLDesktopView::VLDesktopView(const QRectF &frame, QObject *parent) : VLCanvasLayer(frame, parent)
{
    // The timer runs only between an exit inside the window's square and the moment the pointer
    // leaves that square.
    m_dockWait.setInterval(100);
    connect(&m_dockWait, &QTimer::timeout, this, &VLDesktopView::dockWhenPointerIsAway);
}

void VLDesktopView::dockWhenPointerIsAway()
{
    QWidget *window = hostWindow();
    // With no window left there is nothing to dock, so polling stops instead of repeating forever.
    if (!window) {
        m_dockWait.stop();
        return;
    }
    // The pointer is still over the square, so the timer keeps running and checks again in 100 ms.
    if (QRect(window->pos(), window->size()).contains(QCursor::pos()))
        return;
    m_dockWait.stop();
    dockWindow(window);
}

void VLDesktopView::setEnableUserInteraction(bool enable)
{
    // Only tracksPointer, acceptsMouseDown and accessibleElements read this flag, so changing it
    // triggers no repaint.
    if (enable == m_enableUserInteraction)
        return;
    m_enableUserInteraction = enable;
}

void VLDesktopView::reloadData()
{
    clearHighlightedRegion();
    display();
}

void VLDesktopView::clearHighlightedRegion()
{
    m_highlightedRegionIndex = -1;
    display();
}

void VLDesktopView::detectHighlightedRegionWithPoint(const QPointF &local)
{
    m_highlightedRegionIndex = regionIndexAtLocalPoint(local);
    display();
}

tagVLPolarPos VLDesktopView::posWithPoint(const QPointF &point) const
{
    const QPointF c = centerPoint();
    const double dx = point.x() - c.x();
    const double dy = point.y() - c.y();
    // atan2 returns values in (-π, π], and adding 2π maps them to [0, 2π): a point straight below
    // the centre in y-up gives -π/2 and becomes 3π/2.
    double angle = std::atan2(dy, dx);
    if (angle < 0)
        angle += twoPi;
    return {std::sqrt(dx * dx + dy * dy), angle};
}

QPointF VLDesktopView::pointWithPolarPos(const tagVLPolarPos &pos) const
{
    const QPointF c = centerPoint();
    return QPointF(c.x() + pos.radius * std::cos(pos.angle), c.y() + pos.radius * std::sin(pos.angle));
}

qint64 VLDesktopView::regionIndexForPos(const tagVLPolarPos &pos) const
{
    if (!m_dataSource)
        return -1;
    // The data source methods take a non-const view pointer, but this method is const.
    auto *self = const_cast<VLDesktopView *>(this);
    const qint64 count = m_dataSource->numberOfRegionInDesktopView(self);
    const double r = pos.radius;
    const double a = pos.angle;
    for (qint64 i = 0; i < count; ++i) {
        const double outer = m_dataSource->desktopViewLongAxisLengthAtRegionIndex(self, i);
        const double inner = m_dataSource->desktopViewShortAxisLengthAtRegionIndex(self, i);
        const double start = m_dataSource->desktopViewStartAngleAtRegionIndex(self, i);
        const double end = m_dataSource->desktopViewEndAngleAtRegionIndex(self, i);
        // Both radius bounds are inclusive.
        if (r < inner || r > outer)
            continue;
        // Angles are half-open, so a shared boundary belongs to the later sector. Example: start
        // 5.5 and end 7.0 wrap past 2π (about 6.283), so the test matches 5.5 ≤ a < 2π or 0 ≤ a <
        // 0.717.
        const bool inAngle =
            end > twoPi ? ((start <= a && a < twoPi) || (0 <= a && a < end - twoPi)) : (start <= a && a < end);
        if (inAngle)
            return i;
    }
    return -1;
}

qint64 VLDesktopView::regionIndexAtLocalPoint(const QPointF &local) const
{
    // Local points have y pointing down, so they are flipped into the view's y-up frame before the
    // polar conversion.
    return regionIndexForPos(posWithPoint(yUp(local)));
}

void VLDesktopView::paint(QPainter &painter)
{
    if (!m_dataSource)
        return;
    const qint64 count = m_dataSource->numberOfRegionInDesktopView(this);
    const qint64 selected = m_dataSource->selectedRegionIndexInDesktopView(this);
    for (qint64 i = 0; i < count; ++i) {
        QColor color = i == m_highlightedRegionIndex
            ? m_dataSource->desktopViewHighlightedStateColorAtRegionIndex(this, i)
            : m_dataSource->desktopViewNormalStateColorAtRegionIndex(this, i);
        // The selected colour overrides the highlighted one. A selected index outside 0 to count-1
        // matches no sector.
        if (i == selected)
            color = m_dataSource->desktopViewSelectedStateColorAtRegionIndex(this, i);
        drawRegion(painter, m_dataSource->desktopViewLongAxisLengthAtRegionIndex(this, i),
                   m_dataSource->desktopViewShortAxisLengthAtRegionIndex(this, i),
                   m_dataSource->desktopViewStartAngleAtRegionIndex(this, i),
                   m_dataSource->desktopViewEndAngleAtRegionIndex(this, i), color,
                   m_dataSource->desktopViewIconAtRegionIndex(this, i),
                   m_dataSource->desktopViewNeedRotateIconAtRegionIndex(this, i));
    }
}

void VLDesktopView::drawRegion(QPainter &painter, double longAxisLength, double shortAxisLength, double startAngle,
                               double endAngle, const QColor &drawingColor, const QPixmap &icon, bool needRotateIcon)
{
    const double rOut = longAxisLength - 1;
    const double rIn = shortAxisLength - 1;
    const double a0 = startAngle + sectorGap;
    const double a1 = endAngle - sectorGap;
    // The painter works with y pointing down, so the centre and every polar point are flipped back
    // before drawing.
    const QPointF c = yDown(centerPoint());
    const auto at = [this](double radius, double angle) { return yDown(pointWithPolarPos({radius, angle})); };

    // Qt's arc angles run counter-clockwise on the screen, as the ring's do.
    QPainterPath path;
    // The outline starts on the inner edge at a0, runs out to the outer edge, follows the outer
    // arc forward, comes back in at a1, and returns along the inner arc in reverse.
    path.moveTo(at(rIn, a0));
    path.lineTo(at(rOut, a0));
    path.arcTo(QRectF(c.x() - rOut, c.y() - rOut, 2 * rOut, 2 * rOut), degrees(a0), degrees(a1 - a0));
    path.lineTo(at(rIn, a1));
    path.arcTo(QRectF(c.x() - rIn, c.y() - rIn, 2 * rIn, 2 * rIn), degrees(a1), -degrees(a1 - a0));
    path.closeSubpath();
    painter.setPen(QPen(drawingColor, 1));
    painter.setBrush(drawingColor);
    painter.drawPath(path);

    if (icon.isNull())
        return;
    const double middle = (a0 + a1) / 2;
    // The icon is turned by the middle angle minus a quarter turn, so an icon in a sector centred
    // at π/2 (the top of the ring) stays unturned.
    const QPixmap image = needRotateIcon ? VLUtils::rotateImage(icon, middle - std::numbers::pi / 2) : icon;
    // The logical size is used so that a high-DPI pixmap draws at its point size rather than its
    // pixel size.
    const QSizeF size = image.deviceIndependentSize();
    // The icon is centred on the middle radius of the band, at the sector's middle angle.
    const QPointF centre = at((rIn + rOut) / 2, middle);
    painter.drawPixmap(QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size), image,
                       QRectF(image.rect()));
}

void VLDesktopView::updateToolTip()
{
    // When the highlighted sector is the one whose tooltip is already installed, nothing is
    // redone, so moving within a sector does not reset the tooltip.
    if (m_regionIndexOfTooltip == m_highlightedRegionIndex)
        return;
    m_toolTip.clear();
    const qint64 count = m_dataSource ? m_dataSource->numberOfRegionInDesktopView(this) : 0;
    // The index is checked against the current count, and none or out of range leaves the tooltip
    // empty.
    if (m_highlightedRegionIndex >= 0 && m_highlightedRegionIndex < count)
        m_toolTip = m_dataSource->desktopViewTooltipsAtRegionIndex(this, m_highlightedRegionIndex);
    if (VLWidgetCanvas *host = canvas()) {
        if (m_toolTip.isEmpty())
            QToolTip::hideText();
        // Language names come from the server: shown as they are, never as markup.
        host->setToolTip(Qt::mightBeRichText(m_toolTip) ? VLTextFit::plainToolTip(m_toolTip) : m_toolTip);
    }
    // The index is recorded even without a canvas, so the next call with the same sector returns
    // early.
    m_regionIndexOfTooltip = m_highlightedRegionIndex;
}

QWidget *VLDesktopView::hostWindow() const
{
    return canvas() ? canvas()->window() : nullptr;
}

void VLDesktopView::mouseEntered(const VLPointerEvent &event)
{
    // Coming back cancels any pending dock before undocking.
    m_dockWait.stop();
    undockWindow(hostWindow(), event.global.toPoint());
    // Undocking above runs even while the ring is hidden, but highlighting happens only while it
    // is shown.
    if (!isHidden())
        detectHighlightedRegionWithPoint(event.local);
    if (m_delegate)
        m_delegate->desktopViewMouseEntered(this);
}

void VLDesktopView::mouseExited(const VLPointerEvent &)
{
    // Where the window system places the window, nothing docks and nothing waits to.
    if (VLWindowSystem::clientPlacesWindows()) {
        QWidget *window = hostWindow();
        // If the pointer left the ring but is still inside the window's square, the dock waits for
        // the timer. Otherwise the window docks now, and dockWindow ignores a null window.
        if (window && window->isVisible() && QRect(window->pos(), window->size()).contains(QCursor::pos()))
            m_dockWait.start();
        else
            dockWindow(window);
    }
    // The highlight is cleared first so that updateToolTip sees -1 and drops the tooltip.
    clearHighlightedRegion();
    updateToolTip();
    if (m_delegate)
        m_delegate->desktopViewMouseExited(this);
}

void VLDesktopView::mouseMoved(const VLPointerEvent &event)
{
    // While hidden, moves change neither the highlight nor the tooltip.
    if (isHidden())
        return;
    detectHighlightedRegionWithPoint(event.local);
    updateToolTip();
}

void VLDesktopView::mouseDown(const VLPointerEvent &)
{
    if (!m_delegate)
        return;
    // An index of -1, meaning no sector is under the pointer, is reported as a click on blank
    // area.
    if (m_highlightedRegionIndex == -1)
        m_delegate->desktopViewDidSelectBlandArea(this);
    else
        m_delegate->desktopViewDidSelectRegionWithIndex(this, m_highlightedRegionIndex);
}

QList<VLAccessibleElement> VLDesktopView::accessibleElements() const
{
    QList<VLAccessibleElement> elements;
    // The list is empty when there is no data source or interaction is off.
    if (!m_dataSource || !m_enableUserInteraction)
        return elements;
    auto *self = const_cast<VLDesktopView *>(this);
    const qint64 count = m_dataSource->numberOfRegionInDesktopView(self);
    for (qint64 i = 0; i < count; ++i) {
        const double outer = m_dataSource->desktopViewLongAxisLengthAtRegionIndex(self, i);
        const double inner = m_dataSource->desktopViewShortAxisLengthAtRegionIndex(self, i);
        const double middle = (m_dataSource->desktopViewStartAngleAtRegionIndex(self, i)
                               + m_dataSource->desktopViewEndAngleAtRegionIndex(self, i))
            / 2;
        // Each element is a square box with side outer minus inner, centred in the band. Example:
        // inner 60, outer 100 and middle π/2 give a 40 by 40 box 80 points above the centre.
        const QPointF centre = yDown(pointWithPolarPos({(inner + outer) / 2, middle}));
        const double side = outer - inner;
        elements.append({m_dataSource->desktopViewTooltipsAtRegionIndex(self, i), QAccessible::Button,
                         QRectF(centre - QPointF(side / 2, side / 2), QSizeF(side, side))});
    }
    return elements;
}

void VLDesktopView::pressAccessibleElement(int index)
{
    // An index outside the current count is ignored.
    if (m_delegate && m_dataSource && index >= 0 && index < m_dataSource->numberOfRegionInDesktopView(this))
        m_delegate->desktopViewDidSelectRegionWithIndex(this, index);
}

// In Qt's frame the bottom edge is the visible area's bottom; "half outside" there puts the
// window's top at bottom - height / 2.
QPoint VLDesktopView::dockedPosition(const QRect &window, const QRect &visible)
{
    const int bottom = visible.y() + visible.height();
    // Example on a screen at (0, 0) that is 1920 by 1080, with a 200 by 200 window: x -10 becomes
    // -100, x 1750 (at least 1720) becomes 1820, and y 900 becomes 980. The top edge never docks.
    int x = window.x() - visible.x();
    if (x <= 0)
        x = -window.width() / 2;
    if (x >= visible.width() - window.width())
        x = visible.width() - window.width() / 2;
    int y = window.y();
    if (bottom - (window.y() + window.height()) <= 0)
        y = bottom - window.height() / 2;
    return QPoint(visible.x() + x, y);
}

std::optional<QPoint> VLDesktopView::undockedPosition(const QRect &window, const QRect &visible, const QPoint &pointer)
{
    // The inequalities are strict, so a pointer on the screen's outermost row or column does not
    // undock the window.
    const int px = pointer.x() - visible.x();
    const int py = pointer.y() - visible.y();
    if (!(0 < px && px < visible.width() && 0 < py && py < visible.height()))
        return std::nullopt;
    const int bottom = visible.y() + visible.height();
    int x = window.x() - visible.x();
    // Only exact docked offsets are undone, and any other position is kept. Example: x -100 for a
    // width of 200 goes back to 0. Integer division makes a width of 201 dock and undock at -100
    // as well.
    if (x == -window.width() / 2)
        x = 0;
    if (x == visible.width() - window.width() / 2)
        x = visible.width() - window.width();
    int y = window.y();
    // Example: y 980, height 200 and bottom 1080 give 1080 - 1180 = -100, which is -200 / 2, so y
    // becomes 880.
    if (bottom - (window.y() + window.height()) == -window.height() / 2)
        y = bottom - window.height();
    return QPoint(visible.x() + x, y);
}

void VLDesktopView::dockWindow(QWidget *window)
{
    if (!window || !windowMayMove())
        return;
    const QRect frame(window->pos(), window->size());
    // Docking uses the screen that holds the window's centre, while undocking below uses the
    // screen that holds the pointer.
    const QPoint position = dockedPosition(frame, visibleFrameForWindow(frame));
    // The window is moved only when the position actually changes.
    if (position != window->pos())
        window->move(position);
}

void VLDesktopView::undockWindow(QWidget *window, const QPoint &pointer)
{
    if (!window || !windowMayMove())
        return;
    const QRect frame(window->pos(), window->size());
    if (const std::optional<QPoint> position = undockedPosition(frame, visibleFrameAt(pointer), pointer);
        position && *position != window->pos())
        window->move(*position);
}
