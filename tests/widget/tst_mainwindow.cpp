/*
 * Unit tests for the round translation widget's main window controller, driven without a real
 * display server. Nearly every test signs in through the shared simulator, builds a
 * VLMainWindowController and calls window() before checking anything. The tests then call the
 * controller's delegate methods directly: ring selections, pointer enter and exit, and
 * translation-service progress, success and failure. They check the ring mode, the user's language
 * settings, the window mask, the layer order and the result button. The simulator lives from
 * initTestCase to cleanupTestCase, and init resets the default translation service and forces
 * compositing on before each test.
 */
#include "translation/widget/VLCompositing.h"
#include "translation/widget/VLDesktopView.h"
#include "translation/widget/VLGradientCircleView.h"
#include "translation/widget/VLMainWindowController.h"
#include "translation/widget/VLWidgetCanvas.h"

#include "VLRecordingDesktop.h"
#include "VLScriptedFilePanels.h"
#include "VLScriptedModalHost.h"
#include "VLSimFixture.h"
#include "VLWidgetFixture.h"

#include "app/state/VLMainDataModel.h"
#include "app/ui/VLHelpCenterWindowController.h"
#include "translation/service/VLTranslationService.h"
#include "VLUserInput.h"
#include "VLWaitUntil.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <numbers>

using VLWidgetFixture::codeOf;
using VLWidgetFixture::language;

namespace {

// Ring region angles in ringAnswers_data are written as multiples of pi, in radians.
constexpr double pi = std::numbers::pi;

// The widget asks the service for the words left when it loads: the simulator answers.
std::unique_ptr<VLSimFixture> simulator;

// Signing in is only possible between initTestCase and cleanupTestCase, because it dereferences
// the shared simulator. hadShowHelp defaults to true so the help window stays shut;
// firstLoginShowsHelpOnce passes false. The returned setting lets tests read and change the chosen
// languages.
std::shared_ptr<VLUserSetting> signIn(bool hadShowHelp = true)
{
    return VLWidgetFixture::signIn(*simulator, hadShowHelp);
}

} // namespace

class tst_mainwindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One simulator serves every test in the run; each signIn and each held upload goes through
    // it.
    void initTestCase() { simulator = std::make_unique<VLSimFixture>(); }
    void cleanupTestCase() { simulator.reset(); }
    void init()
    {
        // Each test starts from a fresh default service, so a busy run or delegate left by an
        // earlier test cannot affect later checks such as isBusy() or delegate() == nullptr.
        VLTranslationService::resetDefaultServiceForTesting();
        // The ring's colours and shape as a composited desktop shows them; the other case has
        // its own test.
        VLCompositing::setOverrideForTesting(true);
    }
    void windowIsRoundFramelessAndOnTop();
    // QtTest runs each test once per row added by its matching _data slot.
    void shapeFollowsTheCompositor_data();
    void shapeFollowsTheCompositor();
    void layersFromBottomToTop();
    void ringAnswers_data();
    void ringAnswers();
    void exchangeControlSwapsLanguages();
    void pickingTheTargetAsSourceSwaps();
    void pickingANewSourceKeepsPositionsCurrent();
    void ringOpensOnTheDiscAndClosesOnBlankClicks();
    void ringStaysClosedWhileARunIsBusy();
    void firstLoginShowsHelpOnce();
    void resultButtonFrames();
    void resultShowsButtonAndOpensFolder_data();
    void resultShowsButtonAndOpensFolder();
    void failureClearsTheArc();
    void openPanelRoute();
    void snapshot();
};

void tst_mainwindow::windowIsRoundFramelessAndOnTop()
{
    // Signing in comes before the controller is built, as in the other tests.
    signIn();
    VLMainWindowController widget;
    QWidget *window = widget.window();
    QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(window->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(window->testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(window->testAttribute(Qt::WA_AlwaysShowToolTips));
    QCOMPARE(window->size(), QSize(150, 150));
    // Shaped to what is drawn: the arc's circle, the ring's while it is open.
    QVERIFY(window->mask().contains(QPoint(75, 75)));
    // The arc's circle is the frame (25, 25, 100, 100), radius 50 about (75, 75). So y 26 is just
    // inside it, and y 10 is outside the disc but inside the ring's reach.
    QVERIFY(window->mask().contains(QPoint(75, 26)));
    QVERIFY(!window->mask().contains(QPoint(75, 10)));
    widget.showDesktopView();
    // The open ring extends the shape to radius 75. The corner (3, 3) lies about 102 from the
    // centre, so it stays outside.
    QVERIFY(window->mask().contains(QPoint(75, 2)));
    QVERIFY(!window->mask().contains(QPoint(3, 3)));
    widget.hideDesktopView();
    // Hiding the ring shrinks the mask back to the disc.
    QVERIFY(!window->mask().contains(QPoint(75, 10)));
    QVERIFY(widget.desktopView()->isHidden());
    // A fresh window shows no progress arc and no result button.
    QCOMPARE(widget.gradientCircleView()->progress(), qint64(0));
    QVERIFY(widget.openTranslatedFileButton()->isHidden());
}

void tst_mainwindow::shapeFollowsTheCompositor_data()
{
    QTest::addColumn<bool>("compositing");
    QTest::addColumn<bool>("ring");
    // The four rows cover every combination of compositor on or off with ring open or closed.
    QTest::newRow("compositor, disc") << true << false;
    QTest::newRow("compositor, ring") << true << true;
    QTest::newRow("none, disc") << false << false;
    QTest::newRow("none, ring") << false << true;
}

// Under a compositor every drawn pixel is inside the shape, so the soft edge blends; without
// one the shape holds exactly the pixels drawn at least half opaque, so no transparent pixel
// shows black around the disc, and the ring is drawn opaque.
void tst_mainwindow::shapeFollowsTheCompositor()
{
    QFETCH(bool, compositing);
    QFETCH(bool, ring);
    signIn();
    // This overrides init's forced value, and it is set before the controller exists so the window
    // is built for it.
    VLCompositing::setOverrideForTesting(compositing);
    VLMainWindowController widget;
    QWidget *window = widget.window();
    if (ring)
        widget.showDesktopView();
    // Converting to unpremultiplied ARGB32 lets qAlpha read the alpha as drawn.
    const QImage drawn = widget.canvas()->renderLayers().convertToFormat(QImage::Format_ARGB32);
    const QRegion shape = window->mask();
    int drawnOutside = 0;
    int faintInside = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const int alpha = qAlpha(drawn.pixel(x, y));
            const bool inside = shape.contains(QPoint(x, y));
            // A pixel counts as drawn outside the shape when any alpha shows under a compositor,
            // but only when it is at least half opaque without one. For example, alpha 60 outside
            // the shape fails the first case and is fine in the second.
            drawnOutside += alpha > 0 && !inside && (compositing || alpha >= 128);
            // Without a compositor, a faint pixel inside the shape would show as its premultiplied
            // colour, dark where it is transparent.
            faintInside += !compositing && inside && alpha < 128;
        }
    }
    QCOMPARE(drawnOutside, 0);
    QCOMPARE(faintInside, 0);
    QVERIFY(!shape.contains(QPoint(2, 2)));
    // Region 0's normal colour is fully opaque exactly when there is no compositor, which is how
    // the ring is drawn opaque there.
    const QColor normal = widget.desktopViewNormalStateColorAtRegionIndex(nullptr, 0);
    QCOMPARE(normal.alpha() == 255, !compositing);
}

void tst_mainwindow::layersFromBottomToTop()
{
    signIn();
    VLMainWindowController widget;
    // Called only for its effect, so the window is in place before its layers are read.
    widget.window();
    const QList<VLCanvasLayer *> layers = widget.canvas()->layers();
    // Four layers from bottom to top; the layer at index 2 is not checked here.
    QCOMPARE(layers.size(), 4);
    QCOMPARE(layers.at(0), widget.gradientCircleView());
    QCOMPARE(layers.at(1), widget.desktopView());
    QCOMPARE(layers.at(3), widget.dragImageView());
    // The disc (100 wide) and the drag image (90 wide) are centred on (75, 75); the ring frame
    // covers the whole 150 by 150 window.
    QCOMPARE(widget.gradientCircleView()->frame(), QRectF(25, 25, 100, 100));
    QCOMPARE(widget.dragImageView()->frame(), QRectF(30, 30, 90, 90));
    QCOMPARE(widget.desktopView()->frame(), QRectF(0, 0, 150, 150));
    // The right-click menu is attached to the drag image, the disc the pointer rests on.
    QCOMPARE(widget.dragImageView()->menu(), widget.rightButtonMenu());
    QCOMPARE(widget.rightButtonMenu()->title(), QStringLiteral("Tools"));
}

void tst_mainwindow::ringAnswers_data()
{
    QTest::addColumn<int>("mode"); // 0 controls, 1 source, 3 target: the control that opens it
    QTest::addColumn<qint64>("index");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<bool>("rotates");
    QTest::addColumn<QString>("tooltip");
    // The control ring has four quarter regions starting at pi/4. The exchange control is centred
    // on pi/2, which is the top with y up.
    QTest::newRow("exchange at the top") << 0 << qint64(0) << pi / 4 << 3 * pi / 4 << false
                                         << QStringLiteral("Swap source and target language");
    QTest::newRow("source on the left") << 0 << qint64(1) << 3 * pi / 4 << 5 * pi / 4 << false
                                        << QStringLiteral("Source language: Chinese");
    QTest::newRow("help at the bottom") << 0 << qint64(2) << 5 * pi / 4 << 7 * pi / 4 << false
                                        << QStringLiteral("Help");
    // The last control's region runs from 7pi/4 to 9pi/4 rather than wrapping to pi/4, so its end
    // angle is larger than 2pi.
    QTest::newRow("target wraps past 2pi")
        << 0 << qint64(3) << 7 * pi / 4 << 9 * pi / 4 << false << QStringLiteral("Target language: English");
    // Language rings have twelve regions of pi/6 starting at angle 0. Their icons rotate; control
    // icons do not.
    QTest::newRow("first language from angle 0")
        << 1 << qint64(0) << 0.0 << pi / 6 << true << QStringLiteral("Chinese");
    // Index 11 spans 11pi/6 to 2pi and closes the circle.
    QTest::newRow("last language") << 3 << qint64(11) << 11 * pi / 6 << 2 * pi << true << QStringLiteral("Thai");
}

void tst_mainwindow::ringAnswers()
{
    QFETCH(int, mode);
    QFETCH(qint64, index);
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(bool, rotates);
    QFETCH(QString, tooltip);
    signIn();
    VLMainWindowController widget;
    widget.window();
    VLDesktopView *ring = widget.desktopView();
    // Selecting control 1 or 3 switches the ring to the source or target language ring; mode 0
    // stays on the controls.
    if (mode != 0)
        widget.desktopViewDidSelectRegionWithIndex(ring, mode);
    QCOMPARE(widget.numberOfRegionInDesktopView(ring), mode == 0 ? qint64(4) : qint64(12));
    // A small tolerance allows for floating-point error, for example when 9pi/4 is computed from
    // pi.
    QVERIFY(std::abs(widget.desktopViewStartAngleAtRegionIndex(ring, index) - start) < 1e-12);
    QVERIFY(std::abs(widget.desktopViewEndAngleAtRegionIndex(ring, index) - end) < 1e-12);
    // Every region in these rows has the same axes, 75 and 45, so the two radii do not depend on
    // the mode.
    QCOMPARE(widget.desktopViewLongAxisLengthAtRegionIndex(ring, index), 75.0);
    QCOMPARE(widget.desktopViewShortAxisLengthAtRegionIndex(ring, index), 45.0);
    QCOMPARE(widget.desktopViewNeedRotateIconAtRegionIndex(ring, index), rotates);
    QCOMPARE(widget.desktopViewTooltipsAtRegionIndex(ring, index), tooltip);
    QVERIFY(!widget.desktopViewIconAtRegionIndex(ring, index).isNull());
    // The three state colours are the same for controls and for languages.
    QCOMPARE(widget.desktopViewNormalStateColorAtRegionIndex(ring, index), QColor(0x00, 0xAA, 0xE6, 0x88));
    QCOMPARE(widget.desktopViewHighlightedStateColorAtRegionIndex(ring, index), QColor(0x00, 0xAA, 0xE6, 0xDD));
    QCOMPARE(widget.desktopViewSelectedStateColorAtRegionIndex(ring, index), QColor(Qt::white));
    // The source ring marks the source, the target ring the target, the controls nothing.
    QCOMPARE(widget.selectedRegionIndexInDesktopView(ring), mode == 0 ? -1 : mode == 1 ? 0 : 1);
}

void tst_mainwindow::exchangeControlSwapsLanguages()
{
    std::shared_ptr<VLUserSetting> setting = signIn();
    VLMainWindowController widget;
    widget.window();
    // After sign-in, source index 0 is Chinese and target index 1 is English.
    QCOMPARE(widget.srcLanguageIndex(), qint64(0));
    QCOMPARE(widget.tgtLanguageIndex(), qint64(1));
    // Control 0, the exchange control, swaps both the stored setting and the ring indices. The
    // ring itself stays on the controls.
    widget.desktopViewDidSelectRegionWithIndex(widget.desktopView(), 0);
    QCOMPARE(codeOf(setting->sourceLanguage()), QStringLiteral("en"));
    QCOMPARE(codeOf(setting->destinationLanguage()), QStringLiteral("zh-cn"));
    QCOMPARE(widget.srcLanguageIndex(), qint64(1));
    QCOMPARE(widget.tgtLanguageIndex(), qint64(0));
    QCOMPARE(widget.ringMode(), VLMainWindowController::ControlRing);
}

void tst_mainwindow::pickingTheTargetAsSourceSwaps()
{
    std::shared_ptr<VLUserSetting> setting = signIn();
    VLMainWindowController widget;
    widget.window();
    VLDesktopView *ring = widget.desktopView();
    // Control 1 opens the source ring.
    widget.desktopViewDidSelectRegionWithIndex(ring, 1);
    QCOMPARE(widget.ringMode(), VLMainWindowController::SourceRing);
    // English, the current target.
    widget.desktopViewDidSelectRegionWithIndex(ring, 1);
    // Picking a language closes the language ring back to the controls.
    QCOMPARE(widget.ringMode(), VLMainWindowController::ControlRing);
    QCOMPARE(codeOf(setting->sourceLanguage()), QStringLiteral("en"));
    QCOMPARE(codeOf(setting->destinationLanguage()), QStringLiteral("zh-cn"));
    // The control tooltips follow the swapped setting.
    QCOMPARE(widget.desktopViewTooltipsAtRegionIndex(ring, 1), QStringLiteral("Source language: English"));
    QCOMPARE(widget.desktopViewTooltipsAtRegionIndex(ring, 3), QStringLiteral("Target language: Chinese"));
    // The same from the target ring: picking the source swaps back.
    widget.desktopViewDidSelectRegionWithIndex(ring, 3);
    widget.desktopViewDidSelectRegionWithIndex(ring, 1);
    QCOMPARE(codeOf(setting->sourceLanguage()), QStringLiteral("zh-cn"));
    QCOMPARE(codeOf(setting->destinationLanguage()), QStringLiteral("en"));
}

void tst_mainwindow::pickingANewSourceKeepsPositionsCurrent()
{
    std::shared_ptr<VLUserSetting> setting = signIn();
    VLMainWindowController widget;
    widget.window();
    VLDesktopView *ring = widget.desktopView();
    widget.desktopViewDidSelectRegionWithIndex(ring, 1);
    // A source that is not the current target replaces only the source; the target stays English
    // at index 1.
    widget.desktopViewDidSelectRegionWithIndex(ring, 4); // French
    QCOMPARE(codeOf(setting->sourceLanguage()), QStringLiteral("fr"));
    QCOMPARE(codeOf(setting->destinationLanguage()), QStringLiteral("en"));
    QCOMPARE(widget.srcLanguageIndex(), qint64(4));
    QCOMPARE(widget.tgtLanguageIndex(), qint64(1));
    // A language no longer in the common list marks nothing.
    setting->setSourceLanguage(language(QStringLiteral("vi"), QStringLiteral("Vietnamese")));
    widget.desktopViewDidSelectRegionWithIndex(ring, 1);
    QCOMPARE(widget.selectedRegionIndexInDesktopView(ring), qint64(-1));
}

void tst_mainwindow::ringOpensOnTheDiscAndClosesOnBlankClicks()
{
    signIn();
    VLMainWindowController widget;
    widget.window();
    VLDesktopView *ring = widget.desktopView();
    // The pointer entering the drag image opens the ring on the controls.
    widget.dragImageViewMouseEntered(widget.dragImageView());
    QVERIFY(!ring->isHidden());
    // Control 3 opens the target language ring.
    widget.desktopViewDidSelectRegionWithIndex(ring, 3);
    // Opening again while shown keeps the language ring.
    widget.dragImageViewMouseEntered(widget.dragImageView());
    QCOMPARE(widget.ringMode(), VLMainWindowController::TargetRing);
    // A click on a blank area of the ring closes it.
    widget.desktopViewDidSelectBlandArea(ring);
    QVERIFY(ring->isHidden());
    // Reopened, it shows the controls again.
    widget.dragImageViewMouseEntered(widget.dragImageView());
    QCOMPARE(widget.ringMode(), VLMainWindowController::ControlRing);
    // The pointer leaving the ring closes it as well.
    widget.desktopViewMouseExited(ring);
    QVERIFY(ring->isHidden());
}

// The pointer rests on the disc when the documents are dropped: the run closes the ring, which
// stays closed however the pointer moves over the disc until the run has ended.
void tst_mainwindow::ringStaysClosedWhileARunIsBusy()
{
    signIn();
    VLScriptedModalHost host;
    VLMainWindowController widget;
    // A shown window is needed because the pointer moves below go through real event delivery to
    // the canvas.
    QVERIFY(VLUserInput::showWindow(widget.window()));
    VLDesktopView *ring = widget.desktopView();
    VLUserInput::move(widget.canvas(), QPoint(75, 75));
    // QTRY is used because the ring opens only once the move event has been handled.
    QTRY_VERIFY(!ring->isHidden());

    // The upload's answer waits: the run stays busy.
    const QString file = QStringLiteral("api/File");
    const QString upload = QStringLiteral("UploadFile");
    // Holding the upload's answer keeps the run busy. The scope guard releases it even when a
    // check returns early, so the hold cannot outlast this test.
    simulator->sim().hold(file, upload);
    const auto release = qScopeGuard([&] { simulator->sim().release(file, upload); });
    QTemporaryDir dir;
    QFile document(dir.filePath(QStringLiteral("letter.txt")));
    QVERIFY(document.open(QIODevice::WriteOnly));
    document.write("Hello world.\n");
    document.close();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(document.fileName())});
    // The drag-enter event comes before the drop, in the order a real drag delivers them.
    QDragEnterEvent enter(QPoint(75, 75), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(widget.canvas(), &enter);
    QDropEvent drop(QPointF(75, 75), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(widget.canvas(), &drop);
    VLTranslationService *service = VLTranslationService::defaultService();
    // The run starts through the event loop, so isBusy is polled rather than read once.
    QTRY_VERIFY(service->isBusy());
    QVERIFY(ring->isHidden());
    // The run is only truly waiting once exactly one upload is held; the pointer moves start after
    // that.
    QVERIFY(vlWaitUntil([&] { return simulator->sim().heldCount(file, upload) == 1; }));
    // All three points lie on the disc, a few pixels from the centre.
    for (const QPoint &at : {QPoint(80, 75), QPoint(75, 80), QPoint(70, 70)}) {
        VLUserInput::move(widget.canvas(), at);
        // Pending hover handling runs before the ring is checked.
        QCoreApplication::processEvents();
        QVERIFY(ring->isHidden());
    }
    // Progress reports while the pointer rests there keep it closed.
    widget.translationServiceDidChangeProgress(service, 10);
    QVERIFY(ring->isHidden());

    // The run ends (here: given up); the next move over the disc opens the ring.
    service->clearBusyStatus();
    QVERIFY(!service->isBusy());
    // Ending the run does not by itself reopen the ring; only a later pointer move does.
    QVERIFY(ring->isHidden());
    // (76, 76) differs from the last point, (70, 70), so a real move event is produced.
    VLUserInput::move(widget.canvas(), QPoint(76, 76));
    QTRY_VERIFY(!ring->isHidden());
    QCOMPARE(widget.ringMode(), VLMainWindowController::ControlRing);
}

void tst_mainwindow::firstLoginShowsHelpOnce()
{
    // Passing false signs in as a user who has not yet seen the help.
    std::shared_ptr<VLUserSetting> setting = signIn(false);
    {
        VLMainWindowController widget;
        widget.window();
        QVERIFY(widget.helpCenterWindowController());
        // Showing the help records it in the setting, and the next controller reads that record.
        QVERIFY(setting->hadShowHelpInfoWhenFirstLogin());
    }
    // The first controller is destroyed at the closing brace, before this one is built from the
    // same setting.
    VLMainWindowController again;
    again.window();
    QVERIFY(!again.helpCenterWindowController());
}

void tst_mainwindow::resultButtonFrames()
{
    // The widget's own numbers, y up.
    QCOMPARE(VLMainWindowController::resultButtonStartFrame(QSizeF(150, 150), QSizeF(35, 35)),
             QRectF(57.5, 57.5, 35, 35));
    VLMainWindowController widget;
    // The end frame keeps x at 57.5 and sets y to 15.5 from the bottom, since y points up.
    QCOMPARE(widget.resultButtonEndFrame(QSizeF(150, 150), QSizeF(35, 35)), QRectF(57.5, 15.5, 35, 35));
}

void tst_mainwindow::resultShowsButtonAndOpensFolder_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("iconName");
    QTest::newRow("one archive") << QStringList{QStringLiteral("Project.zip")} << QStringLiteral("FileZip");
    // With two paths the generic File icon is used, and the folder opened is that of the first
    // path, not that of "other/b.zip".
    QTest::newRow("two paths: default icon, first folder")
        << QStringList{QStringLiteral("a.zip"), QStringLiteral("other/b.zip")} << QStringLiteral("File");
}

void tst_mainwindow::resultShowsButtonAndOpensFolder()
{
    QFETCH(QStringList, names);
    QFETCH(QString, iconName);
    signIn();
    VLRecordingDesktop desktop;
    QTemporaryDir dir;
    QStringList paths;
    for (const QString &name : names)
        paths.append(dir.filePath(name));
    VLMainWindowController widget;
    widget.window();
    // The service argument is null; only the progress value is used.
    widget.translationServiceDidChangeProgress(nullptr, 65);
    QCOMPARE(widget.gradientCircleView()->progress(), qint64(65));
    // A finished run fills the arc to 100 before anything else happens.
    widget.translationServiceDidTranslateWithTaskRestoreFilePathList(nullptr, paths);
    QCOMPARE(widget.gradientCircleView()->progress(), qint64(100));
    QCOMPARE(widget.translatedFileDirectory(), dir.path());
    // The button stays hidden while the full arc is showing.
    QVERIFY(widget.openTranslatedFileButton()->isHidden());
    // The arc drops back to 0 after a delay, and only then does the button appear.
    QTRY_COMPARE(widget.gradientCircleView()->progress(), qint64(0));
    QVERIFY(!widget.openTranslatedFileButton()->isHidden());
    // Slides from the centre to 15.5 points above the bottom (top 99.5 in Qt's frame).
    QTRY_COMPARE_WITH_TIMEOUT(widget.openTranslatedFileButton()->y(), 100, 4000);
    // The mask grows to cover the button's area, which runs from y 100 to 135.
    QVERIFY(widget.window()->mask().contains(QPoint(75, 130)));
    // The frame's x of 57.5 lands on 58.
    QCOMPARE(widget.openTranslatedFileButton()->x(), 58);
    QCOMPARE(widget.openTranslatedFileButton()->icon().pixmap(16).toImage(),
             QIcon(QStringLiteral(":/images/%1.svg").arg(iconName)).pixmap(16).toImage());
    // Clicking hides the button and opens the folder exactly once.
    widget.openTranslatedFileButton()->click();
    QVERIFY(widget.openTranslatedFileButton()->isHidden());
    QCOMPARE(desktop.directories, QStringList{dir.path()});
}

void tst_mainwindow::failureClearsTheArc()
{
    signIn();
    VLScriptedModalHost host;
    VLMainWindowController widget;
    widget.window();
    widget.translationServiceDidChangeProgress(nullptr, 40);
    // A failure with no error only clears the arc and raises no alert.
    widget.translationServiceDidFailWithError(nullptr, std::nullopt);
    QCOMPARE(widget.gradientCircleView()->progress(), qint64(0));
    QVERIFY(host.alerts().isEmpty());
    // An error with a message raises one alert that shows its text.
    widget.translationServiceDidFailWithError(nullptr, KRHTTPError{QStringLiteral("d"), 7, QStringLiteral("Broken")});
    QCOMPARE(host.alerts().size(), 1);
    QCOMPARE(host.lastAlert().request.messageText, QStringLiteral("Broken"));
}

void tst_mainwindow::openPanelRoute()
{
    signIn();
    VLScriptedModalHost host;
    VLScriptedFilePanels panels;
    VLMainWindowController widget;
    widget.window();
    // Cancelled: nothing. The panel answers later: the widget is not held while it is up.
    widget.openBeforeTranslateFinder();
    // The panel is not opened inside the call; it appears later from the event loop.
    QVERIFY(panels.openRequests.isEmpty());
    QTRY_COMPARE(panels.openRequests.size(), 1);
    // The panel allows a single file and no folders.
    QVERIFY(!panels.openRequests.constFirst().allowsMultipleSelection);
    QVERIFY(!panels.openRequests.constFirst().canChooseDirectories);
    QVERIFY(host.alerts().isEmpty());
    // Unsupported.
    panels.openAnswers.append(QStringList{QStringLiteral("/tmp/tool.exe")});
    widget.openBeforeTranslateFinder();
    QTRY_COMPARE(host.alerts().size(), 1);
    QCOMPARE(host.lastAlert().request.scriptKey(), QStringLiteral("FileNorSupport"));
    // A refused file leaves the service with no delegate.
    QCOMPARE(VLTranslationService::defaultService()->delegate(), nullptr);
    // A link to a document is handed over as the document.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("real.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // The symlink is answered in place of the real file; the widget becomes the service's
    // delegate, so the file was accepted.
    QVERIFY(QFile::link(file.fileName(), dir.filePath(QStringLiteral("link.txt"))));
    panels.openAnswers.append(QStringList{dir.filePath(QStringLiteral("link.txt"))});
    widget.openBeforeTranslateFinder();
    VLTranslationService *service = VLTranslationService::defaultService();
    QTRY_COMPARE(service->delegate(), static_cast<VLTranslationServiceDelegate *>(&widget));
    QCOMPARE(service->type(), 1);
    // Every further check is the service's; end what it started.
    service->clearBusyStatus();
}

// The look of the widget, written where VELORA_WIDGET_SNAPSHOT points (nothing otherwise).
void tst_mainwindow::snapshot()
{
    const QString target = qEnvironmentVariable("VELORA_WIDGET_SNAPSHOT");
    if (target.isEmpty())
        QSKIP("VELORA_WIDGET_SNAPSHOT not set");
    signIn();
    VLMainWindowController widget;
    widget.window();
    // The run is at 35 and the ring is open, with the exchange control at the top highlighted.
    widget.translationServiceDidChangeProgress(nullptr, 35);
    widget.dragImageViewMouseEntered(widget.dragImageView());
    widget.desktopView()->detectHighlightedRegionWithPoint(QPointF(75, 15));
    // renderLayers(2.0) renders at twice the scale.
    QImage controls = widget.canvas()->renderLayers(2.0);
    widget.desktopViewDidSelectRegionWithIndex(widget.desktopView(), 3);
    QImage languages = widget.canvas()->renderLayers(2.0);
    widget.hideDesktopView();
    QImage idle = widget.canvas()->renderLayers(2.0);
    // At a device pixel ratio of 2 the sheet is 510 by 170 logical pixels. Three 150-wide renders
    // sit at x 10, 180 and 350, each with a 10-pixel margin.
    QImage sheet(QSize(1020, 340), QImage::Format_ARGB32_Premultiplied);
    sheet.setDevicePixelRatio(2.0);
    sheet.fill(QColor(0x40, 0x48, 0x58));
    QPainter painter(&sheet);
    painter.drawImage(QPointF(10, 10), idle);
    painter.drawImage(QPointF(180, 10), controls);
    painter.drawImage(QPointF(350, 10), languages);
    painter.end();
    // Saving fails the test if the target path cannot be written.
    QVERIFY(sheet.save(target));
}

// QTEST_MAIN creates the application and runs every private slot above in declaration order.
QTEST_MAIN(tst_mainwindow)
#include "tst_mainwindow.moc"
