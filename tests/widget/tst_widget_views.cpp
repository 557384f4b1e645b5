/*
 * Tests for a ring of selectable regions (VLDesktopView), a round drop disc (VLDragImageView) and
 * a progress arc (VLGradientCircleView), each drawn as a layer of a VLWidgetCanvas. Most cases are
 * data-driven QTest rows that either call the views directly with polar or local points, or send
 * real mouse and drag events through the canvas. TableRing is both the ring's data source and its
 * delegate, and it logs every report into a string list. RecordingDisc logs the disc's hand-overs.
 * WidgetCanvas builds the shared 150-point layout. Drop tests read alerts from a
 * VLScriptedModalHost, which is created first so it outlives the canvas.
 */
#include "translation/widget/VLDesktopView.h"
#include "translation/widget/VLDragImageView.h"
#include "translation/widget/VLGradientCircleView.h"
#include "translation/widget/VLWidgetCanvas.h"

#include "VLScriptedModalHost.h"
#include "VLWaitUntil.h"

#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

// Turns the degree values used in the data rows into radians; 90 gives pi/2.
double rad(double degrees)
{
    return degrees * pi / 180.0;
}

// Regions as plain values; records what the ring told its delegate.
class TableRing : public VLDesktopViewDataSource, public VLDesktopViewDelegate
{
public:
    // One annular sector, running from radius inner to outer and from angle start to end in
    // radians. Angles count counter-clockwise from the right in y-up terms, the same convention
    // posWithPoint reports.
    struct Region
    {
        double inner, outer, start, end;
    };
    QList<Region> regions;
    // -1 means no region is selected; selectedRegionIndexInDesktopView returns it unchanged.
    qint64 selected = -1;
    // Delegate reports in arrival order, such as "select 2", "blank", "entered" and "exited", so
    // tests can compare the whole sequence.
    QStringList events;

    // Four regions from 45° on, as the control ring lies.
    static TableRing controlRing()
    {
        TableRing ring;
        // Region 0 spans 45°–135° (top), 1 spans 135°–225° (left), 2 spans 225°–315° (bottom) and
        // 3 spans 315°–405° (right). Region 3's end therefore lies past 2pi, and it has to cover
        // angles such as 10° across the zero line.
        for (int i = 0; i < 4; ++i)
            ring.regions.append({45, 75, i * pi / 2 + pi / 4, (i + 1) * pi / 2 + pi / 4});
        return ring;
    }

    qint64 numberOfRegionInDesktopView(VLDesktopView *) override { return regions.size(); }
    // The long axis maps to the outer radius and the short axis to the inner one, so every region
    // is the 45–75 band.
    double desktopViewLongAxisLengthAtRegionIndex(VLDesktopView *, qint64 i) override { return regions.at(i).outer; }
    double desktopViewShortAxisLengthAtRegionIndex(VLDesktopView *, qint64 i) override { return regions.at(i).inner; }
    double desktopViewStartAngleAtRegionIndex(VLDesktopView *, qint64 i) override { return regions.at(i).start; }
    double desktopViewEndAngleAtRegionIndex(VLDesktopView *, qint64 i) override { return regions.at(i).end; }
    QPixmap desktopViewIconAtRegionIndex(VLDesktopView *, qint64) override { return {}; }
    bool desktopViewNeedRotateIconAtRegionIndex(VLDesktopView *, qint64) override { return false; }
    QColor desktopViewSeparatorColorAtRegionIndex(VLDesktopView *, qint64) override { return Qt::white; }
    QColor desktopViewNormalStateColorAtRegionIndex(VLDesktopView *, qint64) override { return Qt::blue; }
    QColor desktopViewHighlightedStateColorAtRegionIndex(VLDesktopView *, qint64) override { return Qt::green; }
    QColor desktopViewSelectedStateColorAtRegionIndex(VLDesktopView *, qint64) override { return Qt::red; }
    qint64 selectedRegionIndexInDesktopView(VLDesktopView *) override { return selected; }
    QString desktopViewTooltipsAtRegionIndex(VLDesktopView *, qint64 i) override
    {
        return QStringLiteral("tip %1").arg(i);
    }

    void desktopViewDidSelectRegionWithIndex(VLDesktopView *, qint64 i) override
    {
        events.append(QStringLiteral("select %1").arg(i));
    }
    void desktopViewDidSelectBlandArea(VLDesktopView *) override { events.append(QStringLiteral("blank")); }
    void desktopViewMouseEntered(VLDesktopView *) override { events.append(QStringLiteral("entered")); }
    void desktopViewMouseExited(VLDesktopView *) override { events.append(QStringLiteral("exited")); }
};

// Stands in for the disc's delegate. It counts pointer entries and keeps each dropped path list
// together with its type, so tests can check what was handed over and in what order.
class RecordingDisc : public VLDragImageViewDelegate
{
public:
    QList<QStringList> drops;
    QList<qint32> types;
    int entered = 0;
    void dragImageViewMouseEntered(VLDragImageView *) override { ++entered; }
    void dragImageViewMouseExited(VLDragImageView *) override {}
    void dragImageViewDidSelectFileUrlList(VLDragImageView *, const QStringList &paths, qint32 type,
                                           bool isConvertOnly) override
    {
        // Every drop in these tests is expected as a full hand-over, never a convert-only one.
        QVERIFY(!isConvertOnly);
        drops.append(paths);
        types.append(type);
    }
};

// The widget's layout: ring over the whole 150-point canvas, disc of radius 45 in its centre.
struct WidgetCanvas
{
    VLWidgetCanvas canvas;
    VLDesktopView ring{QRectF(0, 0, 150, 150)};
    VLDragImageView disc{QRectF(30, 30, 90, 90)};
    TableRing table = TableRing::controlRing();
    RecordingDisc discDelegate;

    // Adds the ring before the disc. The table serves as the ring's data source and delegate, so
    // the ring's reports end up in table.events. Interaction is switched on for both layers, and
    // the disc's hand-overs go to discDelegate.
    WidgetCanvas()
    {
        canvas.resize(150, 150);
        canvas.addLayer(&ring);
        canvas.addLayer(&disc);
        ring.setDataSource(&table);
        ring.setDelegate(&table);
        ring.setEnableUserInteraction(true);
        disc.setDelegate(&discDelegate);
        disc.setEnableUserInteraction(true);
    }
};

// Flips a y-up point into the canvas's y-down local frame about its 150-point height. For example,
// the y-up point (75, 15) becomes local (75, 135).
QPointF yUpToLocal(double x, double y)
{
    return QPointF(x, 150 - y);
}

} // namespace

class tst_widget_views : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void polarPosition_data();
    void polarPosition();
    void hitTest_data();
    void hitTest();
    void hitTestWithoutDataSource();
    void discCornersBelongToTheRing_data();
    void discCornersBelongToTheRing();
    void docking_data();
    void docking();
    void undocking_data();
    void undocking();
    void selectionWinsOverHighlight();
    void clicksActOnTheLastHighlight();
    void tooltipFollowsTheHighlightedRegion();
    void progressArc_data();
    void progressArc();
    void dragEnter_data();
    void dragEnter();
    void drop_data();
    void drop();
    void dropOutsideTheDiscIsRefused();
};

void tst_widget_views::polarPosition_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("angle");
    // posWithPoint treats its input as y-up around the centre (75, 75). So (75, 85) is 10 above
    // the centre at pi/2, and (75, 65) lies below the centre at 3pi/2 rather than -pi/2.
    QTest::newRow("right") << QPointF(85, 75) << 10.0 << 0.0;
    QTest::newRow("up is y up") << QPointF(75, 85) << 10.0 << pi / 2;
    QTest::newRow("left") << QPointF(65, 75) << 10.0 << pi;
    QTest::newRow("below wraps to [0, 2pi)") << QPointF(75, 65) << 10.0 << 3 * pi / 2;
    QTest::newRow("centre") << QPointF(75, 75) << 0.0 << 0.0;
    // atan2(-1e-9, 10) is about -1e-10, which must come back as 2pi - 1e-10 so the angle stays
    // within [0, 2pi).
    QTest::newRow("just below the x axis") << QPointF(85, 75 - 1e-9) << 10.0 << 2 * pi - 1e-10;
}

void tst_widget_views::polarPosition()
{
    QFETCH(QPointF, point);
    QFETCH(double, radius);
    QFETCH(double, angle);
    VLDesktopView ring(QRectF(0, 0, 150, 150));
    const tagVLPolarPos pos = ring.posWithPoint(point);
    QVERIFY(std::abs(pos.radius - radius) < 1e-9);
    QVERIFY2(std::abs(pos.angle - angle) < 1e-9, qPrintable(QString::number(pos.angle)));
    // Checks the range on top of the value, so a negative angle fails even when it lies within
    // tolerance of a wrapped one.
    QVERIFY(pos.angle >= 0 && pos.angle < 2 * pi);
    // The round trip through pointWithPolarPos must give back the same y-up point.
    const QPointF back = ring.pointWithPolarPos(pos);
    QVERIFY(std::abs(back.x() - point.x()) < 1e-9 && std::abs(back.y() - point.y()) < 1e-9);
}

void tst_widget_views::hitTest_data()
{
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("degrees");
    QTest::addColumn<qint64>("region");
    // With the control ring, 10° and 350° both belong to region 3, because its span runs from 315°
    // to 405°.
    QTest::newRow("10 degrees wraps into the last region") << 60.0 << 10.0 << qint64(3);
    QTest::newRow("350 degrees") << 60.0 << 350.0 << qint64(3);
    QTest::newRow("start included") << 60.0 << 45.0 << qint64(0);
    // 44.999° lies in region 3, since region 0 claims 45° as its own start.
    QTest::newRow("end excluded") << 60.0 << 44.999 << qint64(3);
    QTest::newRow("left control") << 60.0 << 180.0 << qint64(1);
    QTest::newRow("bottom control") << 60.0 << 270.0 << qint64(2);
    QTest::newRow("inner radius included") << 45.0 << 90.0 << qint64(0);
    QTest::newRow("outer radius included") << 75.0 << 90.0 << qint64(0);
    QTest::newRow("a hair inside the inner radius") << 44.999 << 90.0 << qint64(-1);
    QTest::newRow("beyond the outer radius") << 75.001 << 90.0 << qint64(-1);
    // The visible separator does not change hit testing: 45.4° and 134.6° both still count as
    // region 0.
    QTest::newRow("drawn gap after a start belongs to it") << 60.0 << 45.0 + 0.4 << qint64(0);
    QTest::newRow("drawn gap before an end belongs to it") << 60.0 << 135.0 - 0.4 << qint64(0);
    QTest::newRow("centre") << 0.0 << 0.0 << qint64(-1);
}

void tst_widget_views::hitTest()
{
    QFETCH(double, radius);
    QFETCH(double, degrees);
    QFETCH(qint64, region);
    TableRing table = TableRing::controlRing();
    VLDesktopView ring(QRectF(0, 0, 150, 150));
    ring.setDataSource(&table);
    // regionIndexForPos works directly in polar terms, with no point conversion.
    QCOMPARE(ring.regionIndexForPos({radius, rad(degrees)}), region);
    // The same through a point of the y-down canvas.
    const QPointF up = ring.pointWithPolarPos({radius, rad(degrees)});
    // The local-point check runs only for rows away from a border, because a round trip through a
    // point and a y flip may land on either side of one. Rows whose degrees are multiples of 45,
    // the 44.999° row and the two radii that miss by 0.001 are skipped, which leaves only the 10°,
    // 350°, 45.4° and 134.6° rows.
    if (radius != 44.999 && radius != 75.001 && std::fmod(degrees, 45.0) != 0 && std::abs(degrees - 44.999) > 0.01)
        QCOMPARE(ring.regionIndexAtLocalPoint(yUpToLocal(up.x(), up.y())), region);
}

void tst_widget_views::hitTestWithoutDataSource()
{
    VLDesktopView ring(QRectF(0, 0, 150, 150));
    // Without a data source there are no regions, so any position gives -1.
    QCOMPARE(ring.regionIndexForPos({60, 1}), qint64(-1));
    TableRing table;
    ring.setDelegate(&table);
    // Local (75, 20) is 55 above the centre, which would be inside region 0 with data. Without
    // data, the press must be reported as the blank area.
    ring.mouseDown({QPointF(75, 20), QPointF(), Qt::LeftButton});
    QCOMPARE(table.events, QStringList{QStringLiteral("blank")});
}

void tst_widget_views::discCornersBelongToTheRing_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QString>("layer");
    QTest::addColumn<qint64>("region");
    // The disc is the square (30, 30, 90, 90) but is hit as a circle of radius 45 about (75, 75).
    // The point (75, 31) is 44 from the centre and belongs to the disc.
    QTest::newRow("disc centre") << QPointF(75, 75) << "disc" << qint64(-1);
    QTest::newRow("disc just inside its edge") << QPointF(75, 31) << "disc" << qint64(-1);
    // The point (32, 32) is about 60.8 from the centre, so it is outside the circle but inside the
    // disc's square. In y-up terms it lies at exactly 135°, the start of region 1. The other
    // corners likewise fall on the starts of regions 0, 2 and 3, at 45°, 225° and 315°.
    QTest::newRow("top-left corner of the square") << QPointF(32, 32) << "ring" << qint64(1);
    QTest::newRow("top-right corner") << QPointF(117, 33) << "ring" << qint64(0);
    QTest::newRow("bottom-left corner") << QPointF(33, 117) << "ring" << qint64(2);
    QTest::newRow("bottom-right corner") << QPointF(117, 117) << "ring" << qint64(3);
}

void tst_widget_views::discCornersBelongToTheRing()
{
    QFETCH(QPointF, point);
    QFETCH(QString, layer);
    QFETCH(qint64, region);
    WidgetCanvas w;
    // Presses at the disc's square corners must reach the ring, and a drop is only offered to the
    // disc inside its circle, with nullptr elsewhere.
    VLCanvasLayer *hit = w.canvas.mouseDownLayerAt(point);
    QCOMPARE(hit, layer == QLatin1String("disc") ? static_cast<VLCanvasLayer *>(&w.disc) : &w.ring);
    QCOMPARE(w.ring.regionIndexAtLocalPoint(point), region);
    QCOMPARE(w.canvas.dropLayerAt(point), layer == QLatin1String("disc") ? &w.disc : nullptr);
}

// Qt frames (y down); a 1920 × 1080 screen whose top 30 points are a panel.
void tst_widget_views::docking_data()
{
    QTest::addColumn<QRect>("visible");
    QTest::addColumn<QPoint>("window");
    QTest::addColumn<QPoint>("docked");
    // QRect(0, 30, 1920, 1050) covers y from 30 to 1080 and x from 0 to 1920 in x + width terms.
    const QRect screen(0, 30, 1920, 1050);
    // At x ≤ 0 the window docks half off the left edge: -150 / 2 gives -75. The window at x = 1
    // stays where it is.
    QTest::newRow("3 points off the left edge") << screen << QPoint(-3, 500) << QPoint(-75, 500);
    QTest::newRow("flush left") << screen << QPoint(0, 500) << QPoint(-75, 500);
    QTest::newRow("inside") << screen << QPoint(1, 500) << QPoint(1, 500);
    // 1770 + 150 = 1920 touches the right edge, so the window docks at 1920 - 75 = 1845.
    QTest::newRow("flush right") << screen << QPoint(1770, 500) << QPoint(1845, 500);
    // 940 + 150 = 1090 is past 1080, so the window docks at 1080 - 75 = 1005.
    QTest::newRow("past the bottom") << screen << QPoint(500, 940) << QPoint(500, 1005);
    QTest::newRow("left and bottom at once") << screen << QPoint(-10, 930) << QPoint(-75, 1005);
    QTest::newRow("no rule for the top") << screen << QPoint(500, 0) << QPoint(500, 0);
    // On a screen whose left edge is 1920, a window at 1915 docks at 1920 - 75 = 1845.
    QTest::newRow("second screen's left edge") << QRect(1920, 0, 1280, 1024) << QPoint(1915, 400) << QPoint(1845, 400);
}

void tst_widget_views::docking()
{
    QFETCH(QRect, visible);
    QFETCH(QPoint, window);
    QFETCH(QPoint, docked);
    QCOMPARE(VLDesktopView::dockedPosition(QRect(window, QSize(150, 150)), visible), docked);
    // Docking a docked window changes nothing.
    QCOMPARE(VLDesktopView::dockedPosition(QRect(docked, QSize(150, 150)), visible), docked);
}

void tst_widget_views::undocking_data()
{
    QTest::addColumn<QPoint>("window");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QPoint>("result");
    QTest::addColumn<bool>("moves");
    // Undocking brings the window fully back on screen. -75 becomes 0, 1845 becomes 1920 - 150 =
    // 1770, and 1005 becomes 1080 - 150 = 930.
    QTest::newRow("docked left") << QPoint(-75, 500) << QPoint(20, 560) << QPoint(0, 500) << true;
    // The move is still reported even though the position stays at -74.
    QTest::newRow("dragged to -74 stays") << QPoint(-74, 500) << QPoint(20, 560) << QPoint(-74, 500) << true;
    QTest::newRow("docked right") << QPoint(1845, 500) << QPoint(1900, 560) << QPoint(1770, 500) << true;
    QTest::newRow("docked bottom") << QPoint(500, 1005) << QPoint(560, 1050) << QPoint(500, 930) << true;
    QTest::newRow("docked left and bottom") << QPoint(-75, 1005) << QPoint(20, 1050) << QPoint(0, 930) << true;
    // A pointer at x = 0 or y = 1080 must produce no move (nullopt).
    QTest::newRow("pointer on the edge") << QPoint(-75, 500) << QPoint(0, 560) << QPoint() << false;
    QTest::newRow("pointer beyond the bottom") << QPoint(500, 1005) << QPoint(560, 1080) << QPoint() << false;
}

void tst_widget_views::undocking()
{
    QFETCH(QPoint, window);
    QFETCH(QPoint, pointer);
    QFETCH(QPoint, result);
    QFETCH(bool, moves);
    const std::optional<QPoint> position =
        VLDesktopView::undockedPosition(QRect(window, QSize(150, 150)), QRect(0, 30, 1920, 1050), pointer);
    QCOMPARE(position.has_value(), moves);
    if (moves)
        QCOMPARE(*position, result);
}

void tst_widget_views::selectionWinsOverHighlight()
{
    WidgetCanvas w;
    // Region 0 is selected before any highlight, so its selected colour must win when it is
    // highlighted too.
    w.table.selected = 0;
    // Over region 0 (top) and region 1 (left).
    w.ring.detectHighlightedRegionWithPoint(QPointF(75, 15));
    QCOMPARE(w.ring.highlightedRegionIndex(), qint64(0));
    QImage image = w.canvas.renderLayers();
    QCOMPARE(image.pixelColor(75, 15), QColor(Qt::red));
    QCOMPARE(image.pixelColor(15, 75), QColor(Qt::blue));
    w.ring.detectHighlightedRegionWithPoint(QPointF(15, 75));
    image = w.canvas.renderLayers();
    QCOMPARE(image.pixelColor(15, 75), QColor(Qt::green));
    QCOMPARE(image.pixelColor(75, 15), QColor(Qt::red));
    // The gaps are drawn, only a hair wide: the border between region 0 and 3 at 45° is clear.
    const QPointF border = yUpToLocal(75 + 60 * std::cos(pi / 4), 75 + 60 * std::sin(pi / 4));
    QCOMPARE(image.pixelColor(border.toPoint()).alpha() < 255, true);
    // reloadData also clears the highlight.
    w.ring.reloadData();
    QCOMPARE(w.ring.highlightedRegionIndex(), qint64(-1));
}

void tst_widget_views::clicksActOnTheLastHighlight()
{
    WidgetCanvas w;
    // No move before the click: the blank area.
    QTest::mouseClick(&w.canvas, Qt::LeftButton, {}, QPoint(75, 135));
    QCOMPARE(w.table.events, QStringList{QStringLiteral("blank")});
    w.table.events.clear();
    // A plain move event sets the highlight to region 2, so the following click reports "select
    // 2".
    QMouseEvent move(QEvent::MouseMove, QPointF(75, 135), w.canvas.mapToGlobal(QPointF(75, 135)), Qt::NoButton,
                     Qt::NoButton, {});
    QCoreApplication::sendEvent(&w.canvas, &move);
    QTest::mouseClick(&w.canvas, Qt::LeftButton, {}, QPoint(75, 135));
    QVERIFY2(w.table.events.contains(QStringLiteral("select 2")), qPrintable(w.table.events.join(u',')));
    // The ring is hidden: presses there go nowhere.
    w.table.events.clear();
    // With the ring hidden, the delegate gets no report at all, not even "blank".
    w.ring.setHidden(true);
    QTest::mouseClick(&w.canvas, Qt::LeftButton, {}, QPoint(75, 135));
    QVERIFY(w.table.events.isEmpty());
}

void tst_widget_views::tooltipFollowsTheHighlightedRegion()
{
    WidgetCanvas w;
    const VLPointerEvent top{QPointF(75, 15), QPointF(), Qt::NoButton};
    // The ring's own mouseMoved updates both its tooltip index and the canvas's tooltip text.
    w.ring.mouseMoved(top);
    QCOMPARE(w.ring.regionIndexOfTooltip(), qint64(0));
    QCOMPARE(w.canvas.toolTip(), QStringLiteral("tip 0"));
    // Local (135, 75) is 60 right of the centre, at 0°, which falls in region 3 through its wrap
    // past 2pi.
    w.ring.mouseMoved({QPointF(135, 75), QPointF(), Qt::NoButton});
    QCOMPARE(w.canvas.toolTip(), QStringLiteral("tip 3"));
    // Over the disc: no region, no tooltip.
    w.ring.mouseMoved({QPointF(75, 75), QPointF(), Qt::NoButton});
    QCOMPARE(w.ring.regionIndexOfTooltip(), qint64(-1));
    QCOMPARE(w.canvas.toolTip(), QString());
}

void tst_widget_views::progressArc_data()
{
    QTest::addColumn<qint64>("progress");
    // Drawn at 45° steps clockwise from the top-right: right-top, right-bottom, left-bottom, left-top.
    QTest::addColumn<QList<bool>>("drawn");
    // Progress maps to a clockwise sweep from the top of 360° × progress / 100. For example, 25
    // gives 90° and reaches the right-top sample (45° clockwise) only, while 65 gives 234° and
    // covers the left-bottom sample (225°) too.
    QTest::newRow("0") << qint64(0) << QList<bool>{false, false, false, false};
    QTest::newRow("25 is the top-right quarter") << qint64(25) << QList<bool>{true, false, false, false};
    QTest::newRow("26") << qint64(26) << QList<bool>{true, false, false, false};
    QTest::newRow("50") << qint64(50) << QList<bool>{true, true, false, false};
    QTest::newRow("65") << qint64(65) << QList<bool>{true, true, true, false};
    QTest::newRow("100 is the full circle") << qint64(100) << QList<bool>{true, true, true, true};
}

void tst_widget_views::progressArc()
{
    QFETCH(qint64, progress);
    QFETCH(QList<bool>, drawn);
    VLWidgetCanvas canvas;
    canvas.resize(100, 100);
    VLGradientCircleView arc(QRectF(0, 0, 100, 100));
    canvas.addLayer(&arc);
    arc.updateProgress(progress);
    QCOMPARE(arc.progress(), progress);
    const QImage image = canvas.renderLayers();
    // The angles are in maths degrees, sampled at radius 48 about (50, 50) with y flipped. 45,
    // -45, -135 and 135 are 45°, 135°, 225° and 315° clockwise from the top.
    const QList<double> angles{45, -45, -135, 135};
    for (qsizetype i = 0; i < angles.size(); ++i) {
        const QPointF p(50 + 48 * std::cos(rad(angles.at(i))), 50 - 48 * std::sin(rad(angles.at(i))));
        const QColor colour = image.pixelColor(p.toPoint());
        // Drawn means alpha above 100, and drawn samples must also be mostly red with little blue.
        QVERIFY2((colour.alpha() > 100) == drawn.at(i), qPrintable(QStringLiteral("angle %1").arg(angles.at(i))));
        if (drawn.at(i))
            QVERIFY(colour.red() > 200 && colour.blue() < 60);
    }
    // 26 reaches 93.6° clockwise from the top: just past the right.
    const QPointF past(50 + 48 * std::cos(rad(-2)), 50 - 48 * std::sin(rad(-2)));
    const QPointF beyond(50 + 48 * std::cos(rad(-8)), 50 - 48 * std::sin(rad(-8)));
    if (progress == 26) {
        QVERIFY(image.pixelColor(past.toPoint()).alpha() > 100);
        QVERIFY(image.pixelColor(beyond.toPoint()).alpha() < 100);
    }
    // The centre stays clear.
    QCOMPARE(image.pixelColor(50, 50).alpha(), 0);
}

namespace {

// Returns a heap-allocated QMimeData that the caller owns. The callers wrap it in a unique_ptr so
// it stays alive across the events that point at it.
QMimeData *mimeWithUrls(const QList<QUrl> &urls)
{
    auto *data = new QMimeData;
    data->setUrls(urls);
    return data;
}

} // namespace

void tst_widget_views::dragEnter_data()
{
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<bool>("accepted");
    // A drag is accepted on entry only when there is at least one URL and all of them are local
    // files.
    QTest::newRow("local document") << QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/a.docx"))} << true;
    // The suffix is judged at the drop, with its alert.
    QTest::newRow("local, unsupported suffix")
        << QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/a.exe"))} << true;
    QTest::newRow("web address") << QList<QUrl>{QUrl(QStringLiteral("https://example.org/a.docx"))} << false;
    QTest::newRow("local and remote") << QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt")),
                                                     QUrl(QStringLiteral("sftp://host/b.txt"))}
                                      << false;
    QTest::newRow("no files") << QList<QUrl>{} << false;
}

void tst_widget_views::dragEnter()
{
    QFETCH(QList<QUrl>, urls);
    QFETCH(bool, accepted);
    WidgetCanvas w;
    std::unique_ptr<QMimeData> data(mimeWithUrls(urls));
    // Copy and Move are both proposed, and an accepted entry must settle on Copy.
    QDragEnterEvent enter(QPoint(75, 75), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(&w.canvas, &enter);
    QCOMPARE(enter.isAccepted(), accepted);
    if (accepted)
        QCOMPARE(enter.dropAction(), Qt::CopyAction);
}

void tst_widget_views::drop_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("handedOver");
    QTest::newRow("two documents") << QStringList{QStringLiteral("a.txt"), QStringLiteral("b.docx")} << true;
    QTest::newRow("PDF route") << QStringList{QStringLiteral("scan.pdf")} << true;
    QTest::newRow("three good and one unsupported") << QStringList{QStringLiteral("a.txt"), QStringLiteral("b.docx"),
                                                                   QStringLiteral("c.zip"), QStringLiteral("d.pptx")}
                                                    << false;
    QTest::newRow("suffixes are case-sensitive") << QStringList{QStringLiteral("A.TXT")} << false;
}

void tst_widget_views::drop()
{
    QFETCH(QStringList, names);
    QFETCH(bool, handedOver);
    VLScriptedModalHost host;
    WidgetCanvas w;
    // The paths only need to lie in a temporary directory and are never created on disk.
    QTemporaryDir dir;
    QList<QUrl> urls;
    QStringList paths;
    for (const QString &name : names) {
        paths.append(dir.filePath(name));
        urls.append(QUrl::fromLocalFile(paths.constLast()));
    }
    std::unique_ptr<QMimeData> data(mimeWithUrls(urls));
    QDragEnterEvent enter(QPoint(75, 75), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(&w.canvas, &enter);
    QDropEvent drop(QPointF(75, 75), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(&w.canvas, &drop);
    // The drop itself is accepted whatever the suffixes. Any verdict arrives later, so nothing may
    // reach the delegate or the alert host before the handler returns.
    QVERIFY(drop.isAccepted());
    // Nothing happens inside the drop handler itself.
    QVERIFY(w.discDelegate.drops.isEmpty());
    QVERIFY(host.alerts().isEmpty());
    if (handedOver) {
        // A good batch reaches the delegate once, with all paths in drop order and type 1.
        QTRY_COMPARE(w.discDelegate.drops.size(), 1);
        QCOMPARE(w.discDelegate.drops.constFirst(), paths);
        QCOMPARE(w.discDelegate.types.constFirst(), 1);
        QVERIFY(host.alerts().isEmpty());
    } else {
        // One bad suffix, such as c.zip or the upper-case A.TXT, rejects the whole batch. It
        // produces a single alert with a non-empty message and no hand-over.
        QTRY_COMPARE(host.alerts().size(), 1);
        QCOMPARE(host.lastAlert().request.scriptKey(), QStringLiteral("WrongFarmate"));
        QVERIFY(!host.lastAlert().request.messageText.isEmpty());
        QVERIFY(w.discDelegate.drops.isEmpty());
    }
}

void tst_widget_views::dropOutsideTheDiscIsRefused()
{
    VLScriptedModalHost host;
    WidgetCanvas w;
    std::unique_ptr<QMimeData> data(mimeWithUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"))}));
    // Over the ring, outside the round disc (a corner of its square).
    QDragEnterEvent enter(QPoint(32, 32), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(&w.canvas, &enter);
    QVERIFY(!enter.isAccepted());
    QDropEvent drop(QPointF(32, 32), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(&w.canvas, &drop);
    QVERIFY(!drop.isAccepted());
    // Gives any deferred handling time to run, so the absence of drops and alerts is meaningful.
    QTest::qWait(vlScaledTimeout(20));
    QVERIFY(w.discDelegate.drops.isEmpty());
    QVERIFY(host.alerts().isEmpty());
}

QTEST_MAIN(tst_widget_views)
#include "tst_widget_views.moc"
