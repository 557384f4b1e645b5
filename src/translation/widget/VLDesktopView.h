#pragma once

#include "VLCanvasLayer.h"

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTimer>

#include <optional>

class QWidget;
class VLDesktopView;

// A point around the ring's centre: radius in points, angle in radians counter-clockwise from
// the positive x axis with y up, in [0, 2π) when the view made it.
struct tagVLPolarPos
{
    double radius = 0;
    double angle = 0;
};

// What the ring shows. Asked afresh on every draw, hit test and tooltip: answers must be cheap.
class VLDesktopViewDataSource
{
public:
    virtual ~VLDesktopViewDataSource() = default;
    virtual qint64 numberOfRegionInDesktopView(VLDesktopView *view) = 0;
    virtual double desktopViewLongAxisLengthAtRegionIndex(VLDesktopView *view, qint64 index) = 0;
    virtual double desktopViewShortAxisLengthAtRegionIndex(VLDesktopView *view, qint64 index) = 0;
    virtual double desktopViewStartAngleAtRegionIndex(VLDesktopView *view, qint64 index) = 0;
    // May exceed 2π for a region that wraps past angle 0.
    virtual double desktopViewEndAngleAtRegionIndex(VLDesktopView *view, qint64 index) = 0;
    virtual QPixmap desktopViewIconAtRegionIndex(VLDesktopView *view, qint64 index) = 0;
    virtual bool desktopViewNeedRotateIconAtRegionIndex(VLDesktopView *view, qint64 index) = 0;
    virtual QColor desktopViewSeparatorColorAtRegionIndex(VLDesktopView *view, qint64 index) = 0;
    virtual QColor desktopViewNormalStateColorAtRegionIndex(VLDesktopView *view, qint64 index) = 0;
    virtual QColor desktopViewHighlightedStateColorAtRegionIndex(VLDesktopView *view, qint64 index) = 0;
    virtual QColor desktopViewSelectedStateColorAtRegionIndex(VLDesktopView *view, qint64 index) = 0;
    // Outside 0..count-1: none.
    virtual qint64 selectedRegionIndexInDesktopView(VLDesktopView *view) = 0;
    virtual QString desktopViewTooltipsAtRegionIndex(VLDesktopView *view, qint64 index) = 0;
};

class VLDesktopViewDelegate
{
public:
    virtual ~VLDesktopViewDelegate() = default;
    virtual void desktopViewDidSelectRegionWithIndex(VLDesktopView *view, qint64 index) = 0;
    virtual void desktopViewDidSelectBlandArea(VLDesktopView *view) = 0;
    virtual void desktopViewMouseEntered(VLDesktopView *view) = 0;
    virtual void desktopViewMouseExited(VLDesktopView *view) = 0;
};

// The ring of sectors around the widget's disc. It knows nothing of what the sectors mean: it
// draws what its data source answers, highlights the sector under the pointer, and reports
// clicks to its delegate. Its tracking covers its whole rectangle; when the pointer leaves,
// the window docks half off the edges of its screen, and when the pointer comes back it is
// pulled in again.
//
// Hidden, the ring draws nothing and takes no clicks, but still docks and undocks the window:
// the ring is hidden whenever the pointer is away, and a docked window must come back. Only
// where the client places its window (X11): elsewhere it cannot know where the window is.
class VLDesktopView : public VLCanvasLayer
{
    Q_OBJECT
public:
    explicit VLDesktopView(const QRectF &frame = QRectF(), QObject *parent = nullptr);

    // Neither is owned.
    VLDesktopViewDataSource *dataSource() const { return m_dataSource; }
    void setDataSource(VLDesktopViewDataSource *dataSource) { m_dataSource = dataSource; }
    VLDesktopViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(VLDesktopViewDelegate *delegate) { m_delegate = delegate; }

    bool enableUserInteraction() const { return m_enableUserInteraction; }
    void setEnableUserInteraction(bool enable);
    qint64 highlightedRegionIndex() const { return m_highlightedRegionIndex; }
    qint64 regionIndexOfTooltip() const { return m_regionIndexOfTooltip; }
    // The installed tooltip; "" for none.
    QString toolTip() const { return m_toolTip; }

    void reloadData();
    void clearHighlightedRegion();
    // From a local point (y down) of the pointer.
    void detectHighlightedRegionWithPoint(const QPointF &local);

    // Both in the view's y-up frame.
    tagVLPolarPos posWithPoint(const QPointF &point) const;
    QPointF pointWithPolarPos(const tagVLPolarPos &pos) const;
    qint64 regionIndexForPos(const tagVLPolarPos &pos) const;
    // The region under a local point (y down); -1 for none.
    qint64 regionIndexAtLocalPoint(const QPointF &local) const;

    // Window placement. Frames are Qt's (y down); `visible` is the available area of a screen.
    // Docking: at or beyond the left, right or bottom edge, half the window ends outside.
    static QPoint dockedPosition(const QRect &window, const QRect &visible);
    // Undocking: a window exactly in a docked position comes back flush with that edge, only
    // while the pointer lies strictly inside `visible`; absent when the window stays.
    static std::optional<QPoint> undockedPosition(const QRect &window, const QRect &visible, const QPoint &pointer);
    // The same applied to a real window, on the screen that holds its centre (for undocking,
    // the screen that holds the pointer). Nothing moves while a menu or a modal is open.
    static void dockWindow(QWidget *window);
    static void undockWindow(QWidget *window, const QPoint &pointer);

    void paint(QPainter &painter) override;
    bool tracksPointer() const override { return m_enableUserInteraction; }
    void mouseEntered(const VLPointerEvent &event) override;
    void mouseExited(const VLPointerEvent &event) override;
    void mouseMoved(const VLPointerEvent &event) override;
    bool acceptsMouseDown() const override { return m_enableUserInteraction; }
    void mouseDown(const VLPointerEvent &event) override;
    // Each region, named by its tooltip; a press clicks it.
    QList<VLAccessibleElement> accessibleElements() const override;
    void pressAccessibleElement(int index) override;

protected:
    virtual void drawRegion(QPainter &painter, double longAxisLength, double shortAxisLength, double startAngle,
                            double endAngle, const QColor &drawingColor, const QPixmap &icon, bool needRotateIcon);
    // The ring draws no separators; kept as the place where they would go.
    virtual void drawSeparator(QPainter &, double, double, double, const QColor &) {}

private:
    void updateToolTip();
    QWidget *hostWindow() const;
    void dockWhenPointerIsAway();

    VLDesktopViewDataSource *m_dataSource = nullptr;
    VLDesktopViewDelegate *m_delegate = nullptr;
    bool m_enableUserInteraction = false;
    qint64 m_highlightedRegionIndex = -1;
    qint64 m_regionIndexOfTooltip = -1;
    QString m_toolTip;
    // The window's shape is smaller than its square: a pointer that left the shape but not the
    // square (just after an undock, say) would dock the window back under itself at once, and
    // undock it again. Docking waits until the pointer is off the square.
    QTimer m_dockWait;
};
