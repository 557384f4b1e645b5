/*
 * Lazy window ownership and placement for window controllers: window() builds the window once via
 * createWindow(), applies the palette and calls windowDidLoad(). showWindow() then sets the
 * display name and calls windowWillShow(). It fits a window that is not yet visible to the screen
 * under the pointer, then brings the window to the front. fitToScreen() uses frameMargins() so
 * that the frame fits as well as the client area. One Escape shortcut per window routes to the
 * escape button or to close(), and beginSending() and endSending() share two flags so the waiting
 * overlay is shown and dismissed in pairs.
 */
#include "VLBasicWindowController.h"

#include "app/l10n/VLProductName.h"

#include "app/state/VLMainDataModel.h"
#include "app/ui/VLButtonStyle.h"
#include "app/ui/VLKeyboardAccess.h"
#include "app/ui/VLModalHost.h"
#include "app/ui/VLPalette.h"
#include "app/ui/ProgressOverlay.h"

#include <QApplication>
#include <QCursor>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QWidget>

namespace {

// The frame a window manager puts round a window, known once one of ours has been shown with
// one; before that, room for a title bar.
QMargins frameMargins(const QWidget *window)
{
    const auto framed = [](const QWidget *w) {
        // Each margin is the gap between client and frame geometry on that side; for example, a
        // client top of 132 and a frame top of 100 give a top margin of 32.
        return QMargins(w->geometry().left() - w->frameGeometry().left(),
                        w->geometry().top() - w->frameGeometry().top(),
                        w->frameGeometry().right() - w->geometry().right(),
                        w->frameGeometry().bottom() - w->geometry().bottom());
    };
    if (window->isVisible())
        return framed(window);
    // A visible, framed, ordinary top-level window stands in while this one has no frame yet;
    // popups, tooltips and frameless windows are skipped.
    for (const QWidget *shown : QApplication::topLevelWidgets()) {
        if (shown->isVisible() && !shown->windowFlags().testFlag(Qt::FramelessWindowHint)
            && shown->windowType() != Qt::Popup && shown->windowType() != Qt::ToolTip
            && shown->frameGeometry() != shown->geometry())
            return framed(shown);
    }
    return QMargins(0, 32, 0, 0);
}

} // namespace

VLBasicWindowController::VLBasicWindowController(QObject *parent) : QObject(parent)
{
    VLKeyboardAccess::ensure();
}

VLBasicWindowController::~VLBasicWindowController()
{
    if (m_window) {
        m_window->hide();
        m_window->deleteLater();
    }
}

QWidget *VLBasicWindowController::window()
{
    if (!m_loaded) {
        // Set before createWindow(), so a null window is never built again and calls from
        // windowDidLoad() get the one being set up.
        m_loaded = true;
        m_window = createWindow();
        VLPalette::apply(m_window);
        windowDidLoad();
    }
    return m_window.data();
}

void VLBasicWindowController::showWindow()
{
    QWidget *shown = window();
    if (!shown)
        return;
    VLProductName::applyAsDisplayName();
    windowWillShow();
    // Only a hidden window is refitted, so one already on screen keeps the size and place it has.
    if (!shown->isVisible())
        fitToScreen(shown);
    shown->show();
    shown->raise();
    shown->activateWindow();
}

void VLBasicWindowController::close()
{
    if (m_window)
        m_window->close();
}

void VLBasicWindowController::fitToScreen(QWidget *window)
{
    if (!window || !window->isWindow())
        return;
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QMargins frame = frameMargins(window);
    // The available geometry less the frame: what the client part may fill.
    const QRect area = screen->availableGeometry().marginsRemoved(frame);
    if (area.isEmpty())
        return;
    // A minimum larger than the screen would push the window's controls off it: the pages
    // scroll or re-flow in what there is.
    if (window->minimumWidth() > area.width() || window->minimumHeight() > area.height())
        window->setMinimumSize(window->minimumSize().boundedTo(area.size()));
    // Polishing and activating the layout first lets it raise the minimum size, so the clamp below
    // uses the real one.
    window->ensurePolished();
    if (QLayout *layout = window->layout())
        layout->activate();
    // Example: 1200x900 in an area of 1000x700 with a minimum of 400x300 becomes 1000x700;
    // expandedTo keeps a minimum that was not shrunk above.
    const QSize size = window->size().boundedTo(area.size()).expandedTo(window->minimumSize());
    if (size != window->size())
        window->resize(size);
    // Centred on its screen the first time, as the original platform opens a window; moved
    // back inside when it would lie partly off (another screen, a smaller one).
    QRect place = window->geometry();
    // A window with no explicit position, or one not wholly inside the area, is centred, and its
    // top-left is clamped into the area.
    if (!window->testAttribute(Qt::WA_Moved) || !area.contains(place)) {
        place.moveCenter(area.center());
        place.moveTopLeft(QPoint(std::max(place.left(), area.left()), std::max(place.top(), area.top())));
        // move() places the frame's top-left, so the frame margins are subtracted from the client
        // position.
        window->move(place.topLeft() - QPoint(frame.left(), frame.top()));
    }
}

VLMainDataModel *VLBasicWindowController::mainDataModel() const
{
    return VLMainDataModel::shareModel();
}

QWidget *VLBasicWindowController::createWindow()
{
    return new QWidget(nullptr, Qt::Window);
}

void VLBasicWindowController::setUpConfirmCancelButtons(QPushButton *confirm, QPushButton *cancel,
                                                        std::function<void()> confirmAction,
                                                        std::function<void()> cancelAction)
{
    confirm->setText(localizedStringForKey(QStringLiteral("Confirm")));
    cancel->setText(localizedStringForKey(QStringLiteral("Cancel")));
    VLButtonStyle::setBlueBackgroundColor(confirm);
    VLButtonStyle::setGrayBackgroundColor(cancel);
    VLModalHost::connectLater(confirm, &QPushButton::clicked, this, std::move(confirmAction));
    connect(cancel, &QPushButton::clicked, this, std::move(cancelAction));
    // Escape then acts only as Cancel does, including doing nothing while Cancel is disabled.
    setEscapeButton(cancel);
}

void VLBasicWindowController::setEscapeButton(QAbstractButton *button)
{
    // The shortcut needs the window as its parent, so this builds the window if needed; with no
    // window the button is not recorded.
    QWidget *shown = window();
    if (!shown)
        return;
    m_escapeButton = button;
    // One shortcut per window; later calls only change the target. A null button makes escape()
    // close the window.
    if (!m_escapeShortcut) {
        m_escapeShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), shown);
        m_escapeShortcut->setContext(Qt::WindowShortcut);
        connect(m_escapeShortcut, &QShortcut::activated, this, &VLBasicWindowController::escape);
    }
}

void VLBasicWindowController::setDefaultButton(QPushButton *button)
{
    if (!button)
        return;
    button->setDefault(true);
    // Given before the window shows, the focus lands there when it is activated.
    button->setFocus(Qt::OtherFocusReason);
}

void VLBasicWindowController::escape()
{
    if (m_escapeButton) {
        // A hidden or disabled button cannot be pressed, and neither can its key.
        if (m_escapeButton->isVisible() && m_escapeButton->isEnabled())
            m_escapeButton->click();
        // A button that cannot be pressed does not make Escape fall back to closing the window.
        return;
    }
    close();
}

KRRequestContext VLBasicWindowController::beginSending(bool covered)
{
    m_sending = true;
    m_sendingCovered = covered;
    if (covered)
        ProgressOverlay::showWaitingHUDFromView(window());
    KRRequestContext context;
    // The context holds only a weak pointer, so a controller destroyed before the request settles
    // is not touched. A Completed settle is left to the reply handler, which calls endSending()
    // itself.
    context.settle = [self = QPointer<VLBasicWindowController>(this)](KRSettle settle) {
        if (settle != KRSettle::Completed && self)
            self->endSending();
    };
    return context;
}

void VLBasicWindowController::endSending()
{
    // Guarded, so the overlay is dismissed once even when both the reply handler and the settle
    // callback end the sending.
    if (!m_sending)
        return;
    m_sending = false;
    if (m_sendingCovered)
        ProgressOverlay::dismissFromView(window());
}
