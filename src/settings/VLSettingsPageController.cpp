/*
 * Gives settings pages a shared waiting overlay, request contexts and reporting of unsent text.
 * showWaiting() covers the settings area and records it in m_waitingView; the context's settle
 * callback uncovers it, and dismissWaiting() only uncovers that recorded view. sendingContext()
 * adds reports to the open-work registry when a send starts and when it settles unanswered. The
 * session's ended signal removes both the overlay and the registration.
 */
#include "VLSettingsPageController.h"

#include "api/http/VLConfiguration.h"
#include "api/messages/VLTovikEmailMessages.h"
#include "app/l10n/VLLocalizationService.h"
#include "app/state/VLOpenWork.h"
#include "app/ui/ProgressOverlay.h"
#include "app/ui/VLAlert.h"

#include <QWidget>

VLSettingsPageController::VLSettingsPageController(QObject *parent)
    : VLBasicViewController(parent), m_session(KRSession::current())
{
    // The session is captured once, at construction. A later sign-in does not replace it, so for
    // this page sessionEnded() stays true after logout.
    connect(m_session, &KRSession::ended, this, &VLSettingsPageController::sessionDidEnd);
}

void VLSettingsPageController::sessionDidEnd()
{
    dismissWaiting();
    if (m_unsentHolder)
        VLOpenWork::shared()->unsentTextGone(m_unsentHolder);
}

VLSettingsPageController::~VLSettingsPageController()
{
    dismissWaiting();
    // The holder is a child of the settings area, not of the page's view, so the page's own
    // teardown would leave it in place; it is deleted here.
    delete m_unsentHolder.data();
}

void VLSettingsPageController::unsentTextChanged()
{
    if (!isViewLoaded())
        return;
    // While a request is waiting, its text is already on its way, so the page reports that it
    // holds nothing; this also covers an ended session and an empty form.
    if (isWaiting() || sessionEnded() || !holdsUnsentText()) {
        if (m_unsentHolder)
            VLOpenWork::shared()->unsentTextGone(m_unsentHolder);
        return;
    }
    if (!m_unsentHolder) {
        // Made on first need and kept hidden. It hangs off the settings area so that it stays in
        // the window while another page replaces this page's view.
        m_unsentHolder = new QWidget(m_settingsArea ? m_settingsArea.data() : view());
        m_unsentHolder->setObjectName(QStringLiteral("unsentTextHolder"));
        m_unsentHolder->hide();
    }
    VLOpenWork::shared()->unsentTextHeld(m_unsentHolder, unsentTextSender());
}

QWidget *VLSettingsPageController::settingsArea()
{
    if (m_settingsArea)
        return m_settingsArea.data();
    // Fallback order: the area the host set, then the page's parent widget, then the page itself
    // (a page shown as its own window).
    QWidget *page = view();
    if (page && page->parentWidget())
        return page->parentWidget();
    return page;
}

KRRequestContext VLSettingsPageController::showWaiting()
{
    QWidget *area = settingsArea();
    ProgressOverlay::showWaitingHUDFromView(area);
    m_waitingView = area;
    // The guard is a QPointer because the context can settle after the page is gone; in that case
    // nothing is dismissed.
    return pageContext([self = QPointer<VLSettingsPageController>(this)](KRSettle) {
        if (self)
            self->dismissWaiting();
    });
}

KRRequestContext VLSettingsPageController::sendingContext(std::function<void()> keepWhenGone)
{
    KRRequestContext context = showWaiting();
    context.settle = [self = QPointer<VLSettingsPageController>(this), dismiss = std::move(context.settle),
                      keep = std::move(keepWhenGone)](KRSettle settle) {
        if (dismiss)
            dismiss(settle);
        // Any settle other than Completed leaves the text unanswered. Because waiting has just
        // been dismissed, unsentTextChanged() now registers the holder again.
        if (self && settle != KRSettle::Completed)
            self->unsentTextChanged();
        // Example: the window closed mid-send and a logout ended the request. The page is gone,
        // the settle is EndedByEvent, and keep() stores the text for the next opening.
        if (!self && settle == KRSettle::EndedByEvent && keep)
            keep();
    };
    // Called after showWaiting(), so isWaiting() is already true and any earlier registration is
    // withdrawn for the time the send is in flight.
    unsentTextChanged();
    return context;
}

KRRequestContext VLSettingsPageController::pageContext(std::function<void(KRSettle)> settle)
{
    KRRequestContext context;
    context.settle = std::move(settle);
    context.timeoutInterval = VLConfiguration::current().startupTimeoutInterval;
    return context;
}

void VLSettingsPageController::dismissWaiting()
{
    // The pointer is cleared before the overlay goes, so a second call, or a late settle callback,
    // does nothing.
    if (QWidget *covered = std::exchange(m_waitingView, nullptr).data())
        ProgressOverlay::dismissFromView(covered);
}

void VLSettingsPageController::showCodeAlert(const VLTovikEmailReplyBase &reply) const
{
    showCodeAlert(reply, localizationClassName());
}

void VLSettingsPageController::showCodeAlert(const VLTovikEmailReplyBase &reply, const QString &pageClassName)
{
    const QString code = reply.codeKey();
    const QString message = reply.Message.value_or(QString());
    // A Message that is blank or only whitespace falls back to the reply's error text.
    const QString serverText = message.trimmed().isEmpty() ? reply.errorText() : message;
    if (code.isEmpty()) {
        const QString general = QStringLiteral("AlertGeneralError");
        VLAlert::showAlertWithTips(VLLocalizationService::globalLocalizationService()->localizedStringForKey(general),
                                   general);
        return;
    }
    // The code is looked up only in the named page class's own resource, so a global text for the
    // same digits is never used here; a miss gives the unknown-code message with the server's
    // text.
    const QString own =
        VLLocalizationService::serviceForResourceName(resourceNameForClass(pageClassName))->localizedStringForKey(code);
    VLAlert::showAlertWithTips(own.isEmpty() ? VLAlert::messageForUnknownCode(code, serverText) : own, code);
}
