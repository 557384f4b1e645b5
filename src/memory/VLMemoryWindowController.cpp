#include "VLMemoryWindowController.h"

#include "api/http/VLConfiguration.h"
#include "app/ui/VLModalHost.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

VLMemoryWindowController::VLMemoryWindowController(QObject *parent)
    : VLBasicWindowController(parent), m_session(KRSession::current())
{
    if (m_session)
        connect(m_session, &KRSession::ended, this, [this] {
            sessionDidEnd();
            deleteIfReleased();
        });
}

VLMemoryWindowController::~VLMemoryWindowController() = default;

bool VLMemoryWindowController::isShown() const
{
    auto *self = const_cast<VLMemoryWindowController *>(this);
    return isWindowLoaded() && self->window() && self->window()->isVisible();
}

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

VLMemoryNotices *VLMemoryNotices::instance()
{
    static QPointer<VLMemoryNotices> notices;
    if (!notices)
        notices = new VLMemoryNotices(QCoreApplication::instance());
    return notices;
}

KRRequestContext VLMemoryWindowController::beginWork(bool covered)
{
    KRRequestContext context = beginSending(covered);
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
    if (shown)
        shown->installEventFilter(this);
    return shown;
}

bool VLMemoryWindowController::eventFilter(QObject *watched, QEvent *event)
{
    // Later, not inside the window's own hide.
    if (event->type() == QEvent::Hide && m_released && isWindowLoaded() && watched == window())
        VLModalHost::runLater(this, [this] { deleteIfReleased(); });
    return VLBasicWindowController::eventFilter(watched, event);
}

void VLMemoryWindowController::sessionDidEnd()
{
    close();
}

void VLMemoryWindowController::workDidSettle()
{
    deleteIfReleased();
}

void VLMemoryWindowController::deleteIfReleased()
{
    if (m_released && !isBusy() && !isShown())
        deleteLater();
}
