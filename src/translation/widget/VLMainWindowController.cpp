/*
 * Runs the floating translation widget: a frameless, always-on-top canvas that holds the progress
 * arc, the language ring, the drop disc and a result button. The controller is the ring's data
 * source and delegate. Through m_ringMode it switches between four control sectors and the source
 * or target language lists, and it writes each pick into the user setting. Dropped or chosen files
 * go to the translation service through handOver. Progress reports grow the arc, and a finished
 * run shows the full circle for a pause before the result button slides and fades in.
 * updateWindowMask keeps the window's shape and pointer area in step with what is visible, and
 * windowDidLoad must follow createWindow, since it builds every layer on m_canvas.
 */
#include "VLMainWindowController.h"

#include "VLCompositing.h"
#include "VLGradientCircleView.h"
#include "VLImageLayer.h"
#include "VLWidgetCanvas.h"
#include "VLWindowSystem.h"

#include "app/l10n/VLProductName.h"
#include "app/services/VLDiskOperationService.h"
#include "app/services/VLFileIconService.h"
#include "app/services/VLFilePanels.h"
#include "app/services/VLTray.h"
#include "app/state/VLMainDataModel.h"
#include "app/ui/VLAlert.h"
#include "app/ui/VLHelpCenterWindowController.h"
#include "app/util/VLColorUtils.h"
#include "app/util/VLImageUtils.h"
#include "app/util/VLStringUtils.h"
#include "translation/service/VLTranslationService.h"

#include <QDir>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QBitmap>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QToolButton>

#include <numbers>

namespace {

// A full turn in radians; the ring's sectors divide it evenly.
constexpr double fullTurn = 2 * std::numbers::pi;
// Side of the result button in pixels; the button's frames use this rather than the button's own
// size.
constexpr int resultButtonSide = 35;
// How long the full circle stays before the result button appears.
constexpr int resultPauseMs = 300;
// Duration of the button's slide and of its fade, which run together.
constexpr int resultSlideMs = 2000;

// Turns a frame measured up from the bottom edge into a Qt rect measured down from the top: for a
// content height of 100, an up-frame at y 10 with height 35 lands at y 100 - 10 - 35 = 55.
QRect toQtRect(const QRectF &upFrame, double contentHeight)
{
    return QRectF(upFrame.x(), contentHeight - upFrame.y() - upFrame.height(), upFrame.width(), upFrame.height())
        .toRect();
}

} // namespace

// The pause timer is single shot and set up once, so each start restarts the same delay; its
// timeout clears the arc before the result button comes up.
VLMainWindowController::VLMainWindowController(QObject *parent) : VLBasicWindowController(parent)
{
    m_resultPause.setSingleShot(true);
    m_resultPause.setInterval(resultPauseMs);
    connect(&m_resultPause, &QTimer::timeout, this, [this] {
        setProgress(0);
        showResultButton();
    });
}

// The service forgets a delegate that is gone; the canvas, its layers and the button go with
// the window, which the base owns and deletes after this part of the object has gone: what the
// window still reports as it goes (its focus leaving, a slide stopped) must not reach it.
VLMainWindowController::~VLMainWindowController()
{
    // Cuts every connection from the canvas to this object, such as focusShownChanged to
    // updateWindowMask.
    if (m_canvas)
        disconnect(m_canvas, nullptr, this, nullptr);
    // The slide and its group are children of the button, so findChildren reaches them and their
    // valueChanged and finished links to updateWindowMask are cut.
    if (m_openTranslatedFileButton) {
        const QList<QAbstractAnimation *> animations = m_openTranslatedFileButton->findChildren<QAbstractAnimation *>();
        for (QAbstractAnimation *animation : animations)
            disconnect(animation, nullptr, this, nullptr);
    }
}

void VLMainWindowController::registerDesktopWidget()
{
    // The host builds a fresh controller from this factory each time it needs one.
    VLDesktopWidgetHost::registerFactory([] { return std::make_unique<VLMainWindowController>(); });
}

void VLMainWindowController::showWidget()
{
    showWindow();
}

bool VLMainWindowController::bringHomeWindowForward()
{
    // False when there is no home window controller or when it did not come forward.
    return m_homeWindowController && m_homeWindowController->bringHomeWindowForward();
}

void VLMainWindowController::closeWidget()
{
    // Stopped first, so a pending reveal of the result button cannot fire after the widget has
    // closed.
    m_resultPause.stop();
    if (m_helpCenterWindowController)
        m_helpCenterWindowController->close();
    if (m_rightButtonMenu)
        m_rightButtonMenu->close();
    if (m_languageWindowController)
        m_languageWindowController->close();
    if (m_homeWindowController)
        m_homeWindowController->closeHomeWindow();
    // std::exchange clears the flag and returns its old value, so the tray icon is removed only if
    // the widget was hidden there, and only once.
    if (std::exchange(m_hiddenInTray, false)) {
        VLTray::current()->removeIcon();
        m_windowsHiddenInTray.clear();
    }
    // The ring is closed and the shape updated before the window itself goes.
    hideDesktopView();
    close();
}

QWidget *VLMainWindowController::createWindow()
{
    // The canvas is the window; it is kept in m_canvas, and the rest of the setup runs later in
    // windowDidLoad.
    auto *canvas = new VLWidgetCanvas;
    canvas->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                           | Qt::NoDropShadowWindowHint);
    // Both before the first show: a native window's visual is chosen when it is made.
    canvas->setAttribute(Qt::WA_TranslucentBackground);
    canvas->setAttribute(Qt::WA_AlwaysShowToolTips);
    // A fixed square: frameForRadius and the result button frames centre on it.
    canvas->setFixedSize(windowSide, windowSide);
    VLProductName::applyAsDisplayName();
    canvas->setWindowTitle(VLProductName::displayName());
    // Places the window 40 pixels in from the right edge of the available area, centred
    // vertically; with no primary screen it keeps its default position.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect visible = screen->availableGeometry();
        canvas->move(visible.right() - windowSide - 40, visible.top() + (visible.height() - windowSide) / 2);
    }
    m_canvas = canvas;
    return canvas;
}

void VLMainWindowController::windowDidLoad()
{
    // Made before initDragImageView, which hands its raw pointer to the disc; the controller keeps
    // ownership.
    m_rightButtonMenu = std::make_unique<QMenu>();
    m_rightButtonMenu->setTitle(QStringLiteral("Tools"));
    buildRightButtonMenu();
    updateLanguageMenu();

    // The arc, the ring and the disc are all sized by frameForRadius on m_canvas, which must
    // already exist.
    m_gradientCircleView = new VLGradientCircleView(frameForRadius(gradientCircleViewRadius()), m_canvas);
    m_canvas->addLayer(m_gradientCircleView);
    initDesktopView();
    initDragImageView();
    // First shape once the arc, ring and disc exist; it is redone whenever the canvas's focus ring
    // appears or goes.
    updateWindowMask();
    connect(m_canvas, &VLWidgetCanvas::focusShownChanged, this, &VLMainWindowController::updateWindowMask);

    // A child widget of the canvas rather than a layer; it stays hidden until a run finishes.
    m_openTranslatedFileButton = new QToolButton(m_canvas);
    m_openTranslatedFileButton->setAutoRaise(true);
    m_openTranslatedFileButton->setFixedSize(resultButtonSide, resultButtonSide);
    m_openTranslatedFileButton->setIconSize(QSize(resultButtonSide - 5, resultButtonSide - 5));
    m_openTranslatedFileButton->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    m_openTranslatedFileButton->hide();
    connect(m_openTranslatedFileButton, &QToolButton::clicked, this,
            &VLMainWindowController::onOpenTranslatedFileButtonAction);

    // Reads the current source and target positions before the language settings and menus are
    // brought in line with them.
    updateLanguageIndexes();
    settingLanguageWith(0);
    settingLanguageWith(1);
    compareModalSetting();
    checkUserTransWords();
    onRightButtonMenuLocalizationSetting();

    // The help opens only once per user setting; the flag is stored before the help window is
    // shown.
    if (const std::shared_ptr<VLUserSetting> setting = mainDataModel()->userSetting();
        setting && !setting->hadShowHelpInfoWhenFirstLogin()) {
        setting->setHadShowHelpInfoWhenFirstLogin(true);
        showHelpInfo();
    }
}

// A square of side 2 × radius centred on the canvas: for a 200 by 200 canvas and radius 30 it is
// (70, 70, 60, 60). Before the canvas exists it centres on windowSide.
QRectF VLMainWindowController::frameForRadius(double radius) const
{
    const QSizeF content = m_canvas ? QSizeF(m_canvas->size()) : QSizeF(windowSide, windowSide);
    return QRectF(content.width() / 2 - radius, content.height() / 2 - radius, 2 * radius, 2 * radius);
}

// Centred on the canvas in up coordinates; the position uses the given button size, while the size
// is always resultButtonSide.
QRectF VLMainWindowController::resultButtonStartFrame(const QSizeF &content, const QSizeF &button)
{
    return QRectF((content.width() - button.width()) / 2, (content.height() - button.height()) / 2, resultButtonSide,
                  resultButtonSide);
}

QRectF VLMainWindowController::resultButtonEndFrame(const QSizeF &content, const QSizeF &button) const
{
    // Same x as the start, so the button moves only vertically; its end y comes from the ring's
    // long and short axis lengths.
    const QRectF start = resultButtonStartFrame(content, button);
    return QRectF(start.x(), desktopLongAxisLength() - desktopShortAxisLength() - 17.5 + 3, resultButtonSide,
                  resultButtonSide);
}

void VLMainWindowController::initDesktopView()
{
    // A rebuild takes the old ring off the canvas and deletes it through the event loop.
    if (m_desktopView) {
        m_canvas->removeLayer(m_desktopView);
        m_desktopView->deleteLater();
    }
    // Four control sectors, typed 0 to 3; regionCount and the control-ring angles depend on this
    // list.
    m_controlItemList = {VLDesktopControlItem(0), VLDesktopControlItem(1), VLDesktopControlItem(2),
                         VLDesktopControlItem(3)};
    const std::shared_ptr<VLUserSetting> setting = mainDataModel()->userSetting();
    // Both language rings show the user's selected languages; with no setting both are empty.
    m_sourceLanguageList = setting ? setting->selectedLanguageList() : QList<VLLanguage>();
    m_destinationLanguageList = m_sourceLanguageList;
    m_ringMode = ControlRing;
    m_desktopView = new VLDesktopView(QRectF(QPointF(0, 0), QSizeF(m_canvas->size())), m_canvas);
    m_canvas->addLayer(m_desktopView);
    m_desktopView->setEnableUserInteraction(true);
    m_desktopView->setDataSource(this);
    m_desktopView->setDelegate(this);
    // Created hidden, in the control ring; showDesktopView opens it.
    m_desktopView->setHidden(true);
}

void VLMainWindowController::initDragImageView()
{
    const QRectF frame = frameForRadius(dragImageViewRadius());
    // The panel image and the disc share one frame, and the image is added first.
    m_panelImageView = new VLImageLayer(frame, QStringLiteral("DesktopView_LittlePanel"), m_canvas);
    m_canvas->addLayer(m_panelImageView);
    m_dragImageView = new VLDragImageView(frame, m_canvas);
    m_dragImageView->setMenu(m_rightButtonMenu.get());
    m_canvas->addLayer(m_dragImageView);
    m_dragImageView->setDelegate(this);
    m_dragImageView->setEnableUserInteraction(true);
    // The focus ring sits 2 pixels outside the disc on every side.
    m_canvas->setFocusRingRect(frame.adjusted(-2, -2, 2, 2));
    // UniqueConnection keeps a repeated call from connecting the menu request twice.
    connect(m_canvas, &VLWidgetCanvas::menuRequested, m_dragImageView, &VLDragImageView::showMenu,
            Qt::UniqueConnection);
}

void VLMainWindowController::showDesktopView()
{
    // Does nothing when the ring is missing or already shown, or while a translation is running;
    // each opening starts again at the control ring with fresh data.
    if (!m_desktopView || !m_desktopView->isHidden() || VLTranslationService::defaultService()->isBusy())
        return;
    m_ringMode = ControlRing;
    m_desktopView->reloadData();
    m_desktopView->setHidden(false);
    updateWindowMask();
}

void VLMainWindowController::hideDesktopView()
{
    // Only an actual change hides the ring and reshapes the window.
    if (m_desktopView && !m_desktopView->isHidden()) {
        m_desktopView->setHidden(true);
        updateWindowMask();
    }
}

namespace {

// The pixels of `image` at least half opaque.
QRegion opaqueRegion(const QImage &image)
{
    // Converted to 32-bit ARGB so that each pixel of a scan line reads as one QRgb.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QImage bits(argb.size(), QImage::Format_MonoLSB);
    // QBitmap's own order: 0 is white (out), 1 black (in).
    bits.setColor(0, 0xFFFFFFFF);
    bits.setColor(1, 0xFF000000);
    // Every pixel starts out of the region; only pixels that are opaque enough set their bit.
    bits.fill(0);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        uchar *out = bits.scanLine(y);
        for (int x = 0; x < argb.width(); ++x) {
            // Alpha of 128 or more counts as drawn. In MonoLSB, pixel x sits in byte x >> 3 at bit
            // x & 7, so pixel 10 sets bit 2 of byte 1.
            if (qAlpha(line[x]) >= 128)
                out[x >> 3] |= uchar(1 << (x & 7));
        }
    }
    // The set bits of the bitmap become the region.
    return QRegion(QBitmap::fromImage(bits, Qt::MonoOnly | Qt::ThresholdDither));
}

// Without a compositor nothing blends: a translucent colour is given as it would look over a
// light desktop, not as its darker premultiplied pixel.
QColor shownColor(const QColor &color)
{
    // Opaque colours, and any colour under a compositor, pass through unchanged.
    if (VLCompositing::isActive() || color.alpha() == 255)
        return color;
    // Blends each channel over white as channel × alpha + (1 − alpha), so red 0 at alpha 0.5
    // becomes an opaque red of 0.5.
    const qreal a = color.alphaF();
    return QColor::fromRgbF(float(color.redF() * a + (1 - a)), float(color.greenF() * a + (1 - a)),
                            float(color.blueF() * a + (1 - a)));
}

} // namespace

// The shape holds what the widget draws at every moment: the disc, the arc at every step, the
// ring while it is open, the result button. Under a compositor the window shows whole (its
// transparent pixels blend with the desktop) and takes the pointer within the circle of what
// it draws; without one a transparent pixel would show black and a translucent one its darker
// premultiplied colour, so the window shows, and takes the pointer over, exactly the pixels
// drawn at least half opaque.
void VLMainWindowController::updateWindowMask()
{
    // There is nothing to shape before createWindow.
    if (!m_canvas)
        return;
    const bool ringShown = m_desktopView && !m_desktopView->isHidden();
    const bool buttonShown = m_openTranslatedFileButton && !m_openTranslatedFileButton->isHidden();
    // Compositor path: only the input area is set, an ellipse around the ring when it is open,
    // else around the arc, grown by 2 pixels.
    if (VLCompositing::isActive()) {
        const QRect circle =
            frameForRadius(ringShown ? desktopViewRadius() : gradientCircleViewRadius()).toAlignedRect();
        QRegion input(circle.adjusted(-2, -2, 2, 2), QRegion::Ellipse);
        if (buttonShown) {
            const QSizeF content(m_canvas->size());
            // Both the button's end frame and its current geometry take the pointer, so it can be
            // clicked at any point of its slide.
            input +=
                toQtRect(resultButtonEndFrame(content, QSizeF(m_openTranslatedFileButton->size())), content.height());
            input += m_openTranslatedFileButton->geometry();
        }
        // After a mask from the non-compositor path, the parts outside it were never painted, so
        // the whole canvas is repainted once the mask is dropped.
        const bool wasMasked = !m_canvas->mask().isEmpty();
        VLWindowSystem::setShape(m_canvas, QRegion(), input);
        if (wasMasked)
            m_canvas->update();
        return;
    }
    // Non-compositor path: the canvas's own rendering, with the button painted in at its position,
    // decides the shape.
    QImage drawn = m_canvas->renderWindow();
    if (buttonShown) {
        QPainter painter(&drawn);
        m_openTranslatedFileButton->render(&painter, m_openTranslatedFileButton->pos(), QRegion(),
                                           QWidget::DrawChildren);
    }
    // The same region is both shown and hit-tested.
    const QRegion shown = opaqueRegion(drawn);
    const QRegion before = m_canvas->mask();
    VLWindowSystem::setShape(m_canvas, shown, shown);
    // A widget paints only inside its mask: what the new shape uncovers was never painted.
    if (shown != before)
        m_canvas->update();
}

// Ring answers.

const QList<VLLanguage> *VLMainWindowController::languageRingList() const
{
    // The list behind a language ring, or null for the control ring; callers use the null to fall
    // back to the control items.
    switch (m_ringMode) {
    case SourceRing: return &m_sourceLanguageList;
    case TargetRing: return &m_destinationLanguageList;
    case ControlRing: break;
    }
    return nullptr;
}

qint64 VLMainWindowController::regionCount() const
{
    const QList<VLLanguage> *languages = languageRingList();
    // Four in the control ring, otherwise the size of the shown language list.
    return languages ? languages->size() : m_controlItemList.size();
}

qint64 VLMainWindowController::numberOfRegionInDesktopView(VLDesktopView *)
{
    return regionCount();
}

// Every sector has the same long and short axis lengths.
double VLMainWindowController::desktopViewLongAxisLengthAtRegionIndex(VLDesktopView *, qint64)
{
    return desktopLongAxisLength();
}

double VLMainWindowController::desktopViewShortAxisLengthAtRegionIndex(VLDesktopView *, qint64)
{
    return desktopShortAxisLength();
}

double VLMainWindowController::desktopViewStartAngleAtRegionIndex(VLDesktopView *, qint64 index)
{
    // Sectors split the turn evenly: with 12 languages, sector 0 spans 0 to π/6.
    const qint64 n = regionCount();
    if (n <= 0)
        return 0;
    // The control ring is turned by π/4: with 4 items, sector 0 spans π/4 to 3π/4.
    return index * fullTurn / n + (m_ringMode == ControlRing ? std::numbers::pi / 4 : 0);
}

double VLMainWindowController::desktopViewEndAngleAtRegionIndex(VLDesktopView *, qint64 index)
{
    const qint64 n = regionCount();
    if (n <= 0)
        return 0;
    // Each sector ends where the next one starts, so the sectors cover the whole turn.
    return (index + 1) * fullTurn / n + (m_ringMode == ControlRing ? std::numbers::pi / 4 : 0);
}

QPixmap VLMainWindowController::desktopViewIconAtRegionIndex(VLDesktopView *, qint64 index)
{
    // Icons are drawn at the canvas's pixel density, or at 1 before the canvas exists.
    const qreal ratio = m_canvas ? m_canvas->devicePixelRatioF() : 1.0;
    if (const QList<VLLanguage> *languages = languageRingList()) {
        if (index < 0 || index >= languages->size())
            return {};
        // A language's icon is the application image named by its code.
        return VLUtils::pixmapNamed(languages->at(index).Code.value_or(QString()), ratio);
    }
    // Out-of-range indexes give an empty pixmap.
    if (index < 0 || index >= m_controlItemList.size())
        return {};
    return m_controlItemList.at(index).icon(ratio);
}

bool VLMainWindowController::desktopViewNeedRotateIconAtRegionIndex(VLDesktopView *, qint64)
{
    // Language icons rotate with their sectors; control icons do not.
    return m_ringMode != ControlRing;
}

QColor VLMainWindowController::desktopViewSeparatorColorAtRegionIndex(VLDesktopView *, qint64)
{
    return Qt::white;
}

QColor VLMainWindowController::desktopViewNormalStateColorAtRegionIndex(VLDesktopView *, qint64)
{
    // Translucent fills go through shownColor, so without a compositor they show as they would
    // over white; the opaque selected colour needs no change.
    return shownColor(VLUtils::colorForHexRGBA(0x00AAE688));
}

QColor VLMainWindowController::desktopViewHighlightedStateColorAtRegionIndex(VLDesktopView *, qint64)
{
    return shownColor(VLUtils::colorForHexRGBA(0x00AAE6DD));
}

QColor VLMainWindowController::desktopViewSelectedStateColorAtRegionIndex(VLDesktopView *, qint64)
{
    return VLUtils::colorForHexRGBA(0xFFFFFFFF);
}

qint64 VLMainWindowController::selectedRegionIndexInDesktopView(VLDesktopView *)
{
    // -1 means no sector is marked: there is no setting, the ring shows the control items, or the
    // current language is not in the list.
    const std::shared_ptr<VLUserSetting> setting = mainDataModel()->userSetting();
    if (!setting)
        return -1;
    switch (m_ringMode) {
    case SourceRing: return m_sourceLanguageList.indexOf(setting->sourceLanguage());
    case TargetRing: return m_destinationLanguageList.indexOf(setting->destinationLanguage());
    case ControlRing: break;
    }
    return -1;
}

QString VLMainWindowController::desktopViewTooltipsAtRegionIndex(VLDesktopView *, qint64 index)
{
    if (const QList<VLLanguage> *languages = languageRingList())
        return index >= 0 && index < languages->size() ? languages->at(index).localName() : QString();
    if (index < 0 || index >= m_controlItemList.size())
        return {};
    const VLDesktopControlItem &item = m_controlItemList.at(index);
    const std::shared_ptr<VLUserSetting> setting = mainDataModel()->userSetting();
    QString tip = item.title();
    // The control sectors for the two sides append the current language's local name to their
    // title.
    if (setting && item.type() == VLDesktopControlItem::SourceLanguage)
        tip += setting->sourceLanguage().localName();
    else if (setting && item.type() == VLDesktopControlItem::TargetLanguage)
        tip += setting->destinationLanguage().localName();
    return tip;
}

// Ring reports.

void VLMainWindowController::updateLanguageIndexes()
{
    const std::shared_ptr<VLUserSetting> setting = mainDataModel()->userSetting();
    if (!setting) {
        // -1 marks a side as not in the selected list, which is also what indexOf gives for a
        // missing language.
        m_srcLanguageIndex = m_tgtLanguageIndex = -1;
        return;
    }
    const QList<VLLanguage> selected = setting->selectedLanguageList();
    m_tgtLanguageIndex = selected.indexOf(setting->destinationLanguage());
    m_srcLanguageIndex = selected.indexOf(setting->sourceLanguage());
}

void VLMainWindowController::desktopViewDidSelectRegionWithIndex(VLDesktopView *, qint64 index)
{
    const std::shared_ptr<VLUserSetting> setting = mainDataModel()->userSetting();
    // In the control ring a pick acts by the item's type; in a language ring it sets a language.
    if (m_ringMode == ControlRing) {
        if (index < 0 || index >= m_controlItemList.size())
            return;
        switch (m_controlItemList.at(index).type()) {
        case VLDesktopControlItem::ExchangeLanguage:
            if (setting) {
                const VLLanguage source = setting->sourceLanguage();
                setting->setSourceLanguage(setting->destinationLanguage());
                setting->setDestinationLanguage(source);
            }
            // The stored positions swap along with the languages, so no fresh lookup is needed;
            // the ring stays on the control items and its shape is unchanged.
            std::swap(m_srcLanguageIndex, m_tgtLanguageIndex);
            m_desktopView->reloadData();
            updateMenuSettingLanguage();
            return;
        case VLDesktopControlItem::SourceLanguage:
            m_ringMode = SourceRing;
            m_desktopView->reloadData();
            // Twelve sectors leave their gaps elsewhere than four.
            updateWindowMask();
            return;
        case VLDesktopControlItem::Help: showHelpInfo(); return;
        case VLDesktopControlItem::TargetLanguage:
            m_ringMode = TargetRing;
            m_desktopView->reloadData();
            updateWindowMask();
            return;
        default: return;
        }
    }
    // Language ring: picking the language already on the other side swaps the two, so source and
    // target never match. With source A and target B, picking B in the source ring gives source B
    // and target A, while picking C gives source C and target B.
    const QList<VLLanguage> *languages = languageRingList();
    if (!languages || index < 0 || index >= languages->size() || !setting)
        return;
    const VLLanguage picked = languages->at(index);
    const VLLanguage source = setting->sourceLanguage();
    const VLLanguage destination = setting->destinationLanguage();
    const bool pickedOther = m_ringMode == SourceRing ? picked == destination : picked == source;
    if (pickedOther) {
        setting->setSourceLanguage(destination);
        setting->setDestinationLanguage(source);
    } else if (m_ringMode == SourceRing) {
        setting->setSourceLanguage(picked);
    } else {
        setting->setDestinationLanguage(picked);
    }
    // Any pick returns to the control ring, which is redrawn with four sectors; then the positions
    // and the menu are refreshed from the setting.
    m_ringMode = ControlRing;
    m_desktopView->reloadData();
    updateWindowMask();
    updateLanguageIndexes();
    updateMenuSettingLanguage();
}

// A click on the ring's empty area closes it.
void VLMainWindowController::desktopViewDidSelectBlandArea(VLDesktopView *)
{
    hideDesktopView();
}

void VLMainWindowController::desktopViewMouseEntered(VLDesktopView *) {}

// Leaving the ring closes it; entering the disc opens it again.
void VLMainWindowController::desktopViewMouseExited(VLDesktopView *)
{
    hideDesktopView();
}

void VLMainWindowController::dragImageViewMouseEntered(VLDragImageView *)
{
    // Opens the ring unless a run is busy, as showDesktopView checks.
    showDesktopView();
}

void VLMainWindowController::dragImageViewMouseExited(VLDragImageView *) {}

// A ring kept closed by a run opens once the run has ended and the pointer moves on the disc.
void VLMainWindowController::dragImageViewMouseMoved(VLDragImageView *)
{
    showDesktopView();
}

void VLMainWindowController::dragImageViewDidSelectFileUrlList(VLDragImageView *, const QStringList &paths, qint32,
                                                               bool)
{
    // The type and the convert-only flag are ignored; handOver sets type 1 itself.
    handOver(paths);
}

void VLMainWindowController::handOver(const QStringList &paths)
{
    // A new run first takes away the last run's button and any pending reveal of it.
    removeResultButton();
    VLTranslationService *service = VLTranslationService::defaultService();
    service->setType(1);
    service->setDelegate(this);
    // The delegate is set before the call, so reports made during the call reach this controller.
    service->translateWithFileUrlList(paths);
    // The ring stays closed while the run is busy.
    if (service->isBusy())
        hideDesktopView();
}

void VLMainWindowController::openBeforeTranslateFinder()
{
    VLOpenPanelRequest request;
    // One file only, and no folders.
    request.canChooseFiles = true;
    request.canChooseDirectories = false;
    request.allowsMultipleSelection = false;
    // Modeless: the widget takes drops and menus while the panel is up.
    VLFilePanels::current()->beginOpenPanel(request, this,
                                            [this](const QStringList &chosen) { openChosenFile(chosen); });
}

void VLMainWindowController::openChosenFile(const QStringList &chosen)
{
    if (chosen.isEmpty())
        return;
    // canonicalFilePath resolves links and gives an empty string for a path that does not resolve;
    // in that case the chosen path is used as given.
    const QString canonical = QFileInfo(chosen.constFirst()).canonicalFilePath();
    const QString path = canonical.isEmpty() ? chosen.constFirst() : canonical;
    // Only the first chosen path is used, and it goes on only if it passes the PDF or document
    // suffix check; anything else shows the FileNorSupport alert.
    if (!VLUtils::judgePDFFileSuffix(path) && !VLUtils::judgeDocFileSuffix(path)) {
        VLAlert::showAlertWithTips(localizedStringForKey(QStringLiteral("FileNorSupport")),
                                   QStringLiteral("FileNorSupport"));
        return;
    }
    handOver({path});
}

void VLMainWindowController::showHelpInfo()
{
    // An open help window is replaced: the old controller is deleted later, and a new one owned by
    // this object is shown.
    if (m_helpCenterWindowController)
        m_helpCenterWindowController->deleteLater();
    m_helpCenterWindowController = new VLHelpCenterWindowController(this);
    m_helpCenterWindowController->showWindow();
}

// Translation reports.

void VLMainWindowController::translationServiceDidFailWithError(VLTranslationService *, const KRError &error)
{
    // A failed run clears the arc; the alert appears only when an error value is present.
    setProgress(0);
    if (error)
        VLAlert::showAlertWithTips(error->localizedDescription);
}

void VLMainWindowController::translationServiceDidChangeProgress(VLTranslationService *, qint64 progress)
{
    // A run that began while the ring was open (the pointer rested on the disc) closes it.
    if (VLTranslationService::defaultService()->isBusy())
        hideDesktopView();
    setProgress(progress);
}

void VLMainWindowController::setProgress(qint64 progress)
{
    // Reports that arrive before windowDidLoad have no arc and are dropped.
    if (!m_gradientCircleView)
        return;
    m_gradientCircleView->updateProgress(progress);
    // The arc is part of the window shape, so each step reshapes the window.
    updateWindowMask();
}

void VLMainWindowController::translationServiceDidTranslateWithTaskRestoreFilePathList(VLTranslationService *,
                                                                                       const QStringList &paths)
{
    window();
    // Kept for the button, whose icon is the file's own when there is exactly one result and the
    // default icon otherwise.
    m_resultPaths = paths;
    const QIcon icon = paths.size() == 1 ? VLFileIconService::sharedService()->iconWithFileName(paths.constFirst())
                                         : VLUtils::imageNamed(VLFileIconService::defaultIconName());
    m_openTranslatedFileButton->setIcon(icon);
    // The button opens the folder of the first result; with no results no folder is kept.
    m_translatedFileDirectory = paths.isEmpty() ? QString() : QFileInfo(paths.constFirst()).absolutePath();
    setProgress(100);
    // The full circle shows for a moment, without holding the event loop.
    m_resultPause.start();
}

void VLMainWindowController::showResultButton()
{
    if (!m_openTranslatedFileButton || !m_canvas)
        return;
    const QSizeF content(m_canvas->size());
    const QSizeF button(m_openTranslatedFileButton->size());
    // Both frames are flipped from up coordinates: on a 100 by 100 canvas the start is the centred
    // square at (32.5, 32.5) either way.
    const QRect start = toQtRect(resultButtonStartFrame(content, button), content.height());
    const QRect end = toQtRect(resultButtonEndFrame(content, button), content.height());
    m_openTranslatedFileButton->setGeometry(start);
    // Starting at opacity 0, the button is invisible when shown and fades in while it slides.
    auto *effect = new QGraphicsOpacityEffect(m_openTranslatedFileButton);
    effect->setOpacity(0);
    m_openTranslatedFileButton->setGraphicsEffect(effect);
    m_openTranslatedFileButton->show();
    m_openTranslatedFileButton->raise();
    // Shown and raised before the shape is updated, so the shape already includes the button at
    // its start.
    updateWindowMask();

    // The group is a child of the button, so removeResultButton and the destructor find it there;
    // DeleteWhenStopped frees it once it stops.
    auto *group = new QParallelAnimationGroup(m_openTranslatedFileButton);
    auto *slide = new QPropertyAnimation(m_openTranslatedFileButton, "geometry", group);
    slide->setDuration(resultSlideMs);
    slide->setStartValue(start);
    slide->setEndValue(end);
    auto *fade = new QPropertyAnimation(effect, "opacity", group);
    fade->setDuration(resultSlideMs);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    // The shape follows the button as it slides and fades in.
    connect(slide, &QVariantAnimation::valueChanged, this, &VLMainWindowController::updateWindowMask);
    group->addAnimation(slide);
    group->addAnimation(fade);
    connect(group, &QAbstractAnimation::finished, m_openTranslatedFileButton, [button = m_openTranslatedFileButton] {
        // A plain button again: an opacity effect renders through an off-screen pixmap.
        if (button)
            button->setGraphicsEffect(nullptr);
    });
    connect(group, &QAbstractAnimation::finished, this, &VLMainWindowController::updateWindowMask);
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void VLMainWindowController::removeResultButton()
{
    // Stopping the pause keeps a finished run's full circle from turning into a button after a new
    // run has begun.
    m_resultPause.stop();
    if (!m_openTranslatedFileButton)
        return;
    // stop() before the end does not emit finished, so the finished handler never clears the
    // effect; it is cleared here instead, and DeleteWhenStopped deletes each stopped group through
    // the event loop.
    for (QObject *child : m_openTranslatedFileButton->children()) {
        if (auto *animation = qobject_cast<QAbstractAnimation *>(child))
            animation->stop();
    }
    m_openTranslatedFileButton->setGraphicsEffect(nullptr);
    m_openTranslatedFileButton->hide();
    updateWindowMask();
}

void VLMainWindowController::onOpenTranslatedFileButtonAction()
{
    // The button goes before the result folder opens.
    removeResultButton();
    VLDiskOperationService::sharedService()->openDirectoryWithPath(m_translatedFileDirectory);
}
