#pragma once

#include "api/http/KRBasicHTTPResponseObject.h"
#include "api/http/KRSession.h"
#include "app/l10n/VLLocalizable.h"
#include "api/http/VLMessageCenter.h"
#include "app/ui/VLLoginWindowController.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class KRChain;
class QWindow;
class VLDesktopWidget;
class VLSystemPromptWindowController;

// The application's delegate: loads the reference data at launch, decides about the update
// notice, owns the login window or the desktop widget (one at a time), logs out, answers the
// two server events and saves the settings at the end. Ending the application goes through
// the modal host, so tests can watch it.
class AppDelegate final : public QObject,
                          public VLLocalizable,
                          public VLLoginWindowControllerDelegate,
                          public VLMessageProtocol
{
    Q_OBJECT
    VL_LOCALIZED(AppDelegate)
public:
    enum class State { Idle, Loading, UpdateNotice, SignedOut, SignedIn, Ending };

    explicit AppDelegate(QObject *parent = nullptr);
    ~AppDelegate() override;

    void applicationDidFinishLaunching();
    void initializeSystemWithCompletion(std::function<void(bool)> completion);
    void applicationWillTerminate();

    void loginWindowControllerDidLogin(VLLoginWindowController *controller) override;

    // A second start: the window the user had in front comes forward (the login window, the
    // widget or the home window).
    void bringForward();

    void showMainWindow() override;
    void logoutWithCurrentUser() override;
    void serverIsUnderMaintenance() override;
    void passportIsExpired() override;

    State state() const { return m_state; }
    VLLoginWindowController *loginWindowController() const { return m_loginWindowController; }
    VLDesktopWidget *mainWindowController() const { return m_mainWindowController.get(); }

Q_SIGNALS:
    // Start-up has settled: the login window is up, or the application is ending.
    void startupFinished(bool succeeded);

private:
    // One start-up request that an event answered: what to do once the event says which.
    struct PendingStartupStep
    {
        std::function<void()> retryWithoutPassport; // empty once it was retried
        std::function<void()> giveUp;
    };

    void sendLanguageRequest(bool retried);
    void sendDomainRequest(bool retried);
    void sendVersionRequest(bool retried);
    KRRequestContext startupContext(std::function<void()> retry, std::function<void()> giveUp);
    void finishStartup(bool succeeded);
    void prepareLoginWindow();
    void dropPreparedLoginWindow();
    void openLoginWindow();
    void dropMainWindow();
    void endApplication();

    State m_state = State::Idle;
    QPointer<QWindow> m_lastFocusWindow;
    QPointer<VLLoginWindowController> m_loginWindowController;
    // Start-up's login window, built while the start-up reads are on their way and shown once
    // they have ended.
    QPointer<VLLoginWindowController> m_preparedLoginWindow;
    std::unique_ptr<VLDesktopWidget> m_mainWindowController;
    QPointer<KRChain> m_startupChain;
    std::function<void(bool)> m_startupCompletion;
    std::optional<PendingStartupStep> m_pendingStartupStep;
    bool m_versionSucceeded = false;
    // Why the version request could not reach the server, where the client can tell.
    KRTransportCause m_versionFailureCause = KRTransportCause::None;
    bool m_credentialsRead = false;
    // Start-up's outcome while the credential store has not answered yet.
    std::optional<bool> m_startupOutcome;
    bool m_registered = false;
    // Set from the first passport-expired event until the next login: one handling at a time.
    bool m_handlingExpiredPassport = false;
};
