#pragma once

// The whole application signed in for a test of the home window: needs velora_translation.

#include "VLHomeTestPages.h"

#include "translation/widget/VLMainWindowController.h"

#include "app/AppDelegate.h"
#include "app/VLDesktopWidgetHost.h"
#include "app/ui/VLLoginWindowController.h"

// The application as a user starts it: signIn() runs the start-up against the simulator the
// test made and signs the demo user in through the login window; the widget and the home
// window it opens are the application's own. Everything goes with the session.
struct VLHomeTestSession
{
    VLHomeTestSession() = default;
    VLHomeTestSession(const VLHomeTestSession &) = delete;
    VLHomeTestSession &operator=(const VLHomeTestSession &) = delete;
    ~VLHomeTestSession() { tearDown(); }

    bool signIn()
    {
        freshModel();
        VLMainWindowController::registerDesktopWidget();
        VLHomeWindowController::registerHomeWindow();
        delegate = std::make_unique<AppDelegate>();
        std::optional<bool> started;
        QObject::connect(delegate.get(), &AppDelegate::startupFinished, [&started](bool ok) { started = ok; });
        delegate->applicationDidFinishLaunching();
        if (!vlWaitUntil([&] { return started.has_value(); }) || !*started)
            return false;
        firstLogin = delegate->loginWindowController();
        if (!firstLogin)
            return false;
        firstLogin->userNameCell()->setText(QStringLiteral("demo"));
        firstLogin->userPwdCell()->setText(QStringLiteral("velora-demo"));
        firstLogin->setRememberPwdChecked(false);
        firstLogin->loginAction();
        return vlWaitUntil([&] { return delegate->state() == AppDelegate::State::SignedIn; });
    }
    // The home window opened from the widget on my files and shown; null when it did not show.
    VLHomeWindowController *showHome()
    {
        widget()->showHomeWindowWithPageType(1);
        VLHomeWindowController *shown = home();
        return shown && VLUserInput::showWindow(shown->window()) ? shown : nullptr;
    }
    void tearDown()
    {
        delegate.reset();
        VLDesktopWidgetHost::registerFactory({});
        VLHomeWindowHost::registerFactory({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    VLMainWindowController *widget() const
    {
        return delegate ? dynamic_cast<VLMainWindowController *>(delegate->mainWindowController()) : nullptr;
    }
    VLHomeWindowController *home() const
    {
        VLMainWindowController *shown = widget();
        return shown ? dynamic_cast<VLHomeWindowController *>(shown->homeWindowController()) : nullptr;
    }

    std::unique_ptr<AppDelegate> delegate;
    // The login window the start-up showed.
    QPointer<VLLoginWindowController> firstLogin;
};
