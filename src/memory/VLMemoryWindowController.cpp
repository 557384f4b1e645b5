/*
 * Base for the memory windows. It keeps each live controller in a static list for openWindowFor
 * and ties the controller to the session current at construction. It reports two things to the
 * shared VLOpenWork: work in flight, through saveStarted and saveSettled, and windows that hold
 * unsent text. An event filter on its own window asks before a close that would drop typed text
 * and re-evaluates on show and hide. A filter on the owner window closes this window once the
 * owner has closed. Subclasses call beginWork before sending and workDidSettle after handling the
 * reply. releaseWhenIdle defers deletion until the controller is neither busy nor shown.
 */
#include "VLMemoryWindowController.h"

#include "api/http/VLConfiguration.h"
#include "app/state/VLOpenWork.h"
#include "app/ui/VLModalHost.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <utility>

namespace {
// Kept in creation order: the constructor appends and the destructor removes.
QList<VLMemoryWindowController *> &liveMemoryWindows()
{
    static QList<VLMemoryWindowController *> windows;
    return windows;
}
} // namespace

VLMemoryWindowController::VLMemoryWindowController(QObject *parent)
    : VLBasicWindowController(parent), m_session(KRSession::current())
{
    liveMemoryWindows().append(this);
    // VLOpenWork can let go of one window's unsent text. Only the controller whose window matches
    // reacts.
    connect(VLOpenWork::shared(), &VLOpenWork::unsentTextLetGo, this, [this](QWidget *holder) {
        if (holder && isWindowLoaded() && holder == window())
            unsentTextWasLetGo();
    });
    // When the session ends, the window closes, stops counting as work in flight, and is deleted
    // if it was already released.
    if (m_session)
        connect(m_session, &KRSession::ended, this, [this] {
            sessionDidEnd();
            countWorkInFlight();
            deleteIfReleased();
        });
}

// Balances a pending saveStarted and withdraws any unsent-text hold, so VLOpenWork's counts stay
// matched.
VLMemoryWindowController::~VLMemoryWindowController()
{
    liveMemoryWindows().removeOne(this);
    if (std::exchange(m_countedInFlight, false))
        VLOpenWork::shared()->saveSettled();
    if (m_holdsUnsentText && window())
        VLOpenWork::shared()->unsentTextGone(window());
}

// Searches newest first. It returns the first window in a live session that is busy or shown and
// has this reopen key. For example, an older hidden idle window and a newer shown one with the
// same key give the newer. An empty key never matches.
VLMemoryWindowController *VLMemoryWindowController::openWindowFor(const QString &key)
{
    if (key.isEmpty())
        return nullptr;
    const QList<VLMemoryWindowController *> &windows = liveMemoryWindows();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        VLMemoryWindowController *window = *it;
        if (!window->isSessionEnded() && (window->isBusy() || window->isShown()) && window->reopenKey() == key)
            return window;
    }
    return nullptr;
}

bool VLMemoryWindowController::isShown() const
{
    // window() is not const, so the const check has to go through a non-const pointer.
    auto *self = const_cast<VLMemoryWindowController *>(this);
    return isWindowLoaded() && self->window() && self->window()->isVisible();
}

// Deletes now when idle and hidden. Otherwise deletion is retried on hide, on the window's
// destruction, when work settles and when the session ends.
void VLMemoryWindowController::releaseWhenIdle()
{
    m_released = true;
    deleteIfReleased();
}

KRRequestContext vlWithPageTimeout(KRRequestContext context)
{
    context.timeoutInterval = VLConfiguration::current().startupTimeoutInterval;
    return context;
}

void vlReloadIfGivenUp(const KRBasicHTTPResponseObject &reply)
{
    if (reply.gaveUp())
        Q_EMIT VLMemoryNotices::instance()->storesDidChange();
}

// Created lazily under the application object. The QPointer lets a deleted instance be created
// again.
VLMemoryNotices *VLMemoryNotices::instance()
{
    static QPointer<VLMemoryNotices> notices;
    if (!notices)
        notices = new VLMemoryNotices(QCoreApplication::instance());
    return notices;
}

// The caller's settle callback runs first. For any outcome other than KRSettle::Completed,
// workDidSettle then runs here; a completed request relies on its reply handler to call
// workDidSettle itself.
KRRequestContext VLMemoryWindowController::beginWork(bool covered)
{
    KRRequestContext context = beginSending(covered);
    countWorkInFlight();
    std::function<void(KRSettle)> ended = std::move(context.settle);
    context.settle = [ended = std::move(ended), self = QPointer<VLMemoryWindowController>(this)](KRSettle settle) {
        if (ended)
            ended(settle);
        if (settle != KRSettle::Completed && self)
            self->workDidSettle();
    };
    return vlWithPageTimeout(std::move(context));
}

QWidget *VLMemoryWindowController::createWindow()
{
    QWidget *shown = VLBasicWindowController::createWindow();
    if (shown) {
        // The Qt::Window flag keeps the widget a top-level window while it is parented to its
        // owner.
        if (m_owner)
            shown->setParent(m_owner, shown->windowFlags() | Qt::Window);
        shown->installEventFilter(this);
        // Gone with its owner: a controller that was let go of goes too.
        connect(shown, &QObject::destroyed, this, [this] { deleteIfReleased(); });
    }
    return shown;
}

void VLMemoryWindowController::setOwnerWindow(QWidget *owner)
{
    if (m_owner)
        m_owner->removeEventFilter(this);
    // The owner is the top-level window of the given widget. The filter moves from the old owner
    // to the new one.
    m_owner = owner ? owner->window() : nullptr;
    if (!m_owner)
        return;
    m_owner->installEventFilter(this);
    if (isWindowLoaded())
        adoptByOwner();
}

void VLMemoryWindowController::adoptByOwner()
{
    QWidget *shown = window();
    if (!shown || !m_owner || shown->parentWidget() == m_owner)
        return;
    const bool wasVisible = shown->isVisible();
    // setParent hides a widget, so a window that was visible is shown again.
    shown->setParent(m_owner, shown->windowFlags() | Qt::Window);
    if (wasVisible)
        shown->show();
}

bool VLMemoryWindowController::eventFilter(QObject *watched, QEvent *event)
{
    // Checked later, once the owner's close has been handled. An owner still visible then refused
    // the close, and this window stays.
    if (watched == m_owner && event->type() == QEvent::Close) {
        // Once the owner has closed, having asked about what is typed here, this window closes
        // for good, not to come back when the owner opens again. An owner only hidden (with the
        // application, to the tray) keeps it.
        VLModalHost::runLater(this, [this] {
            if (m_owner && !m_owner->isVisible() && isWindowLoaded() && window() && !window()->isHidden())
                windowWillCloseWithOwner();
        });
        // The owner's own close goes on unchanged.
        return false;
    }
    // Only this window's own close is handled. closeWithoutAsking sets m_closeAllowed to let its
    // close through.
    if (event->type() == QEvent::Close && isWindowLoaded() && watched == window() && !m_closeAllowed) {
        // Evaluated first, so the decision below uses the current state.
        unsentTextDidChange();
        if (m_holdsUnsentText) {
            // Its own close over typed text asks first: send, leave without it, or stay.
            event->ignore();
            QPointer<VLMemoryWindowController> self(this);
            VLModalHost::runLater(this, [self] {
                if (!self || !self->isShown())
                    return;
                VLOpenWork::shared()->askBeforeDiscarding(self->window(), [self] {
                    if (self)
                        self->closeWithoutAsking();
                });
            });
            // The close is consumed; the question runs later and closes only on the user's word.
            return true;
        }
    }
    // Rows that came back from an ended session are unsent from the moment they show.
    if (event->type() == QEvent::Show && isWindowLoaded() && watched == window())
        unsentTextDidChange();
    if (event->type() == QEvent::Hide && isWindowLoaded() && watched == window()) {
        unsentTextDidChange();
        // Later, not inside the window's own hide.
        if (m_released)
            VLModalHost::runLater(this, [this] { deleteIfReleased(); });
    }
    return VLBasicWindowController::eventFilter(watched, event);
}

void VLMemoryWindowController::sessionDidEnd()
{
    // Logging out asked about what is typed here before the session ended.
    closeWithoutAsking();
}

void VLMemoryWindowController::windowWillCloseWithOwner()
{
    closeWithoutAsking();
}

// The flag is set only around close, so later closes by the user ask again. Re-evaluating
// afterwards drops the hold, because the window is no longer shown.
void VLMemoryWindowController::closeWithoutAsking()
{
    m_closeAllowed = true;
    close();
    m_closeAllowed = false;
    unsentTextDidChange();
}

// Edge-triggered: m_countedInFlight makes each saveStarted pair with exactly one saveSettled. An
// ended session counts as not busy.
void VLMemoryWindowController::countWorkInFlight()
{
    const bool busy = isBusy() && !isSessionEnded();
    if (busy && !m_countedInFlight) {
        m_countedInFlight = true;
        VLOpenWork::shared()->saveStarted();
    } else if (!busy && m_countedInFlight) {
        m_countedInFlight = false;
        VLOpenWork::shared()->saveSettled();
    }
}

void VLMemoryWindowController::workDidSettle()
{
    countWorkInFlight();
    unsentTextDidChange();
    deleteIfReleased();
}

// Unsent only when the window is shown, idle, in a live session, and the subclass reports changes.
// The hold is sent again with a fresh sender while unsent and withdrawn once when that stops.
void VLMemoryWindowController::unsentTextDidChange()
{
    countWorkInFlight();
    if (!isWindowLoaded() || !window())
        return;
    const bool unsent = isShown() && !isBusy() && !isSessionEnded() && hasUnsentText();
    if (unsent) {
        VLOpenWork::shared()->unsentTextHeld(window(), unsentTextSender());
    } else if (m_holdsUnsentText) {
        VLOpenWork::shared()->unsentTextGone(window());
    }
    m_holdsUnsentText = unsent;
}

// A hidden window is shown again, so the user sees the texts the failed send left. After the
// session ended it stays hidden.
void VLMemoryWindowController::sendDidFail()
{
    if (!isSessionEnded() && isWindowLoaded() && !isShown())
        showWindow();
    unsentTextDidChange();
}

void VLMemoryWindowController::deleteIfReleased()
{
    // deleteLater lets the current call stack finish before the controller goes.
    if (m_released && !isBusy() && !isShown())
        deleteLater();
}
