#include "AppDelegate.h"

#include "VLBusyStateOwner.h"
#include "VLDesktopWidgetHost.h"
#include "api/http/KRChain.h"
#include "api/http/VLConfiguration.h"
#include "api/managers/VLDomainHTTPManager.h"
#include "api/managers/VLLanguageHTTPManager.h"
#include "api/managers/VLPublicityManager.h"
#include "app/state/VLMainDataModel.h"
#include "app/ui/VLAlert.h"
#include "app/ui/VLCheckUpdateWindowController.h"
#include "app/ui/ProgressOverlay.h"
#include "app/ui/VLSystemPromptWindowController.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

AppDelegate::AppDelegate(QObject *parent) : QObject(parent)
{
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *window) {
        if (window)
            m_lastFocusWindow = window;
    });
}

AppDelegate::~AppDelegate()
{
    if (m_registered)
        VLMessageCenter::sharedCenter()->removeReceiver(this);
    if (m_mainWindowController)
        m_mainWindowController->closeWidget();
    delete m_loginWindowController.data();
    delete m_preparedLoginWindow.data();
}

void AppDelegate::applicationDidFinishLaunching()
{
    initializeSystemWithCompletion([this](bool succeeded) {
        if (!succeeded) {
            VLAlert::showAlertWithServiceCode(-1, m_versionFailureCause);
            endApplication();
            return;
        }
        // The update notice never blocks the login: whatever the user does there, the login
        // window follows.
        if (VLMainDataModel::shareModel()->isNeedUpdate()) {
            m_state = State::UpdateNotice;
            VLCheckUpdateWindowController notice;
            notice.runModal();
        }
        openLoginWindow();
        Q_EMIT startupFinished(true);
    });
}

void AppDelegate::initializeSystemWithCompletion(std::function<void(bool)> completion)
{
    m_state = State::Loading;
    m_startupCompletion = std::move(completion);
    m_versionSucceeded = false;
    m_versionFailureCause = KRTransportCause::None;
    // Registered from the start: an event during start-up must end the chain (it would
    // otherwise wait for a completion that never comes). Until start-up is over only the
    // start-up handling answers events.
    if (!m_registered) {
        VLMessageCenter::sharedCenter()->addReceiver(this);
        m_registered = true;
    }
    m_credentialsRead = false;
    m_startupOutcome.reset();
    auto *chain = new KRChain(this);
    m_startupChain = chain;
    chain->then([this] { sendLanguageRequest(false); }).then([this] { sendDomainRequest(false); }).then([this] {
        sendVersionRequest(false);
    });
    chain->setOnEnd([this](KRChain::End end) {
        // A maintenance event ends start-up through its prompt instead.
        if (m_state != State::Loading)
            return;
        finishStartup(end == KRChain::End::Succeeded && m_versionSucceeded);
    });
    chain->start();
    // The credential store is read beside the requests (they need no secret: the three reads
    // go out with or without a passport); the login window waits for whichever ends last.
    // Reading it first maps the store's libraries and opens its bus: the first request is
    // written before that.
    QPointer<AppDelegate> self(this);
    QTimer::singleShot(0, this, [self] {
        VLMainDataModel::shareModel()->loadAsync([self](bool) {
            if (!self)
                return;
            self->m_credentialsRead = true;
            if (const std::optional<bool> outcome = std::exchange(self->m_startupOutcome, std::nullopt);
                outcome && self->m_state == State::Loading)
                self->finishStartup(*outcome);
        });
    });
    // The login window is built while the replies and the store's answer are on their way
    // (after the first request and the store's read have gone out), and shown when start-up
    // says so.
    QTimer::singleShot(0, this, [self] {
        if (self && self->m_state == State::Loading)
            self->prepareLoginWindow();
    });
}

void AppDelegate::finishStartup(bool succeeded)
{
    m_pendingStartupStep.reset();
    if (succeeded && !m_credentialsRead) {
        m_startupOutcome = succeeded;
        return;
    }
    if (auto completion = std::exchange(m_startupCompletion, nullptr))
        completion(succeeded);
}

KRRequestContext AppDelegate::startupContext(std::function<void()> retry, std::function<void()> giveUp)
{
    KRRequestContext context = m_startupChain->context();
    // No window shows yet: a silent server must not keep the user waiting the full time-out.
    context.timeoutInterval = VLConfiguration::current().startupTimeoutInterval;
    QPointer<KRChain> chain = m_startupChain;
    QPointer<AppDelegate> self(this);
    context.settle = [self, chain, retry = std::move(retry), giveUp = std::move(giveUp)](KRSettle settle) {
        if (!self || !chain)
            return;
        if (settle == KRSettle::Cancelled)
            chain->cancel();
        else if (settle == KRSettle::EndedByEvent)
            // The event follows at once and says what becomes of the step.
            self->m_pendingStartupStep = PendingStartupStep{retry, giveUp};
    };
    return context;
}

void AppDelegate::sendLanguageRequest(bool retried)
{
    QPointer<KRChain> chain = m_startupChain;
    auto goOn = [chain] {
        if (chain)
            chain->next();
    };
    VLLanguageHTTPManager().getByAllLanguageWithRequest(
        VLLanguageGetByAllHTTPRequest(),
        [goOn](const VLLanguageGetByAllHTTPResponse &reply, const KRError &) {
            VLMainDataModel::shareModel()->updateLanguageList(reply.ShareList.value_or(QList<VLLanguage>()));
            goOn();
        },
        startupContext(
            retried ? std::function<void()>() : [this] { sendLanguageRequest(true); }, goOn));
}

void AppDelegate::sendDomainRequest(bool retried)
{
    QPointer<KRChain> chain = m_startupChain;
    auto goOn = [chain] {
        if (chain)
            chain->next();
    };
    VLDomainHTTPManager().getByDomainWithRequest(
        VLDomainGetByDomainHTTPRequest(),
        [goOn](const VLDomainGetByDomainHTTPResponse &reply, const KRError &) {
            ProgressOverlay::dismiss();
            if (reply.ServiceCode == 0) {
                QList<VLDomain> first;
                QList<VLDomain> second;
                for (const VLDomain &domain : reply.DomainList.value_or(QList<VLDomain>())) {
                    if (domain.LV == 1)
                        first.append(domain);
                    else if (domain.LV == 2)
                        second.append(domain);
                }
                VLMainDataModel *model = VLMainDataModel::shareModel();
                model->updateFDomainList(first);
                model->updatesDomainList(second);
            }
            goOn();
        },
        startupContext(
            retried ? std::function<void()>() : [this] { sendDomainRequest(true); }, goOn));
}

void AppDelegate::sendVersionRequest(bool retried)
{
    QPointer<KRChain> chain = m_startupChain;
    QPointer<AppDelegate> self(this);
    VLPublicityManager().getMACVersionInfoWithRequest(
        VLPublicityGetMACVersionInfoHTTPRequest(),
        [self, chain](const VLPublicityGetMACVersionInfoHTTPResponse &reply, const KRError &) {
            if (!self || !chain)
                return;
            self->m_versionSucceeded = reply.ServiceCode == 0;
            self->m_versionFailureCause = reply.transportCause;
            if (self->m_versionSucceeded) {
                VLMainDataModel *model = VLMainDataModel::shareModel();
                // Exact text equality: any other text, a lower number too, is an update.
                const bool needUpdate = reply.LastVersion.value_or(QString()) != QStringLiteral(VELORA_VERSION);
                model->updateIsNeedUpdate(needUpdate);
                if (needUpdate)
                    model->setUpdateLink(reply.Link.value_or(QString()));
            }
            chain->next();
        },
        startupContext(
            retried ? std::function<void()>() : [this] { sendVersionRequest(true); },
            [chain] {
                if (chain)
                    chain->fail();
            }));
}

void AppDelegate::prepareLoginWindow()
{
    if (m_preparedLoginWindow)
        return;
    auto *controller = new VLLoginWindowController(this);
    controller->setDelegate(this);
    controller->window();
    m_preparedLoginWindow = controller;
}

void AppDelegate::dropPreparedLoginWindow()
{
    if (m_preparedLoginWindow)
        m_preparedLoginWindow->deleteLater();
    m_preparedLoginWindow.clear();
}

void AppDelegate::openLoginWindow()
{
    m_state = State::SignedOut;
    VLLoginWindowController *controller = m_preparedLoginWindow.data();
    m_preparedLoginWindow.clear();
    if (controller) {
        // Built before the credential store answered.
        controller->reloadRememberedFields();
    } else {
        controller = new VLLoginWindowController(this);
        controller->setDelegate(this);
        controller->window();
    }
    m_loginWindowController = controller;
    controller->showWindow();
}

void AppDelegate::loginWindowControllerDidLogin(VLLoginWindowController *controller)
{
    if (controller != m_loginWindowController)
        return;
    controller->closeForHandOver();
    controller->deleteLater();
    m_loginWindowController.clear();
    m_state = State::SignedIn;
    m_handlingExpiredPassport = false;

    m_mainWindowController = VLDesktopWidgetHost::createWidget();
    if (m_mainWindowController) {
        m_mainWindowController->showWidget();
        return;
    }
    // Nothing to hand over to: say so, then back to the login window, from which the user can
    // sign in again or close it to quit. An invisible signed-in application is never left.
    VLModalHost::runLater(this, [this] {
        if (m_state != State::SignedIn || m_mainWindowController)
            return;
        VLAlert::showAlertWithTips(localizedStringForKey(QStringLiteral("DesktopWidgetUnavailable")),
                                   QStringLiteral("DesktopWidgetUnavailable"));
        if (m_state == State::SignedIn && !m_mainWindowController)
            logoutWithCurrentUser();
    });
}

void AppDelegate::bringForward()
{
    if (m_state == State::SignedIn && m_mainWindowController) {
        // The widget stays hidden while the home window is open.
        if (m_mainWindowController->bringHomeWindowForward())
            return;
        m_mainWindowController->showWidget();
    }
    QWindow *window = m_lastFocusWindow && m_lastFocusWindow->isVisible() ? m_lastFocusWindow.data() : nullptr;
    if (!window && m_state == State::SignedOut && m_loginWindowController)
        if (QWidget *login = m_loginWindowController->window())
            window = login->windowHandle();
    if (!window)
        return;
    window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->requestActivate();
}

void AppDelegate::showMainWindow()
{
    if (m_state == State::SignedIn && m_mainWindowController)
        m_mainWindowController->showWidget();
}

void AppDelegate::dropMainWindow()
{
    std::unique_ptr<VLDesktopWidget> widget = std::move(m_mainWindowController);
    if (!widget)
        return;
    widget->closeWidget();
    // The call may come from inside the widget (its home window's user menu): delete it
    // once control is back in the event loop.
    if (auto *object = dynamic_cast<QObject *>(widget.get())) {
        widget.release();
        object->deleteLater();
    } else {
        QTimer::singleShot(0, [doomed = widget.release()] { delete doomed; });
    }
}

void AppDelegate::logoutWithCurrentUser()
{
    if (m_state != State::SignedIn)
        return;
    // Every chain and request of the signed-in user ends here; none sends another request,
    // not even a save the closing windows start (the user's own logout has saved first).
    KRSession::endCurrent();
    dropMainWindow();
    if (VLBusyStateOwner *owner = VLBusyStateOwner::installed())
        owner->clearBusyStatus();
    openLoginWindow();
}

void AppDelegate::passportIsExpired()
{
    if (m_state == State::Loading) {
        // A stored passport the server no longer takes: drop it and ask once more without it.
        std::optional<PendingStartupStep> step = std::exchange(m_pendingStartupStep, std::nullopt);
        if (!step)
            return;
        if (step->retryWithoutPassport) {
            VLMainDataModel::shareModel()->removeCurrentPassport();
            QTimer::singleShot(0, this, step->retryWithoutPassport);
        } else {
            QTimer::singleShot(0, this, step->giveUp);
        }
        return;
    }
    if (m_state != State::SignedIn || m_handlingExpiredPassport)
        return;
    m_handlingExpiredPassport = true;
    // Nothing more goes out under the expired passport while the alert is up.
    KRSession::endCurrent();
    VLModalHost::runLater(this, [this] {
        VLAlert::showAlertWithTips(localizedStringForKey(QStringLiteral("PassportExpiredPromptMessage")),
                                   QStringLiteral("PassportExpiredPromptMessage"));
        logoutWithCurrentUser();
    });
}

void AppDelegate::serverIsUnderMaintenance()
{
    if (m_state == State::Loading) {
        m_pendingStartupStep.reset();
        m_state = State::Ending;
        if (m_startupChain)
            m_startupChain->cancel();
        VLSystemPromptWindowController *prompt = VLSystemPromptWindowController::showPrompt();
        connect(prompt, &VLSystemPromptWindowController::promptClosed, this, &AppDelegate::endApplication);
        return;
    }
    if (m_state == State::Ending)
        return;
    VLSystemPromptWindowController::showPrompt();
}

void AppDelegate::endApplication()
{
    dropPreparedLoginWindow();
    const bool duringStartup = m_state == State::Loading || m_state == State::Ending;
    m_state = State::Ending;
    VLModalHost::current()->terminateApplication();
    if (duringStartup)
        Q_EMIT startupFinished(false);
}

void AppDelegate::applicationWillTerminate()
{
    VLMainDataModel::shareModel()->restoreUpdates();
}
