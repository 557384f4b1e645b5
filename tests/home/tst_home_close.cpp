// What a closed home window keeps: its pages and its user menu go once the window has closed,
// through the widget's own path (open from the widget, close as the window manager does, open
// again), and a closed window opened again shows a fresh page.
#include "home/shell/VLFunctionMenuViewController.h"
#include "home/shell/VLHomeWindowController.h"
#include "translation/widget/VLMainWindowController.h"

#include "VLFreshModel.h"
#include "VLHomeTestPages.h"
#include "VLRecordingDesktop.h"
#include "VLScriptedModalHost.h"
#include "VLSimFixture.h"
#include "VLUserInput.h"
#include "VLWaitUntil.h"
#include "VLWidgetFixture.h"

#include "app/AppDelegate.h"
#include "app/VLDesktopWidgetHost.h"
#include "app/ui/VLLoginWindowController.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

struct Session
{
    std::unique_ptr<AppDelegate> delegate;

    VLMainWindowController *widget() const
    {
        return delegate ? dynamic_cast<VLMainWindowController *>(delegate->mainWindowController()) : nullptr;
    }
    VLHomeWindowController *home() const
    {
        VLMainWindowController *shown = widget();
        return shown ? dynamic_cast<VLHomeWindowController *>(shown->homeWindowController()) : nullptr;
    }
};

bool signIn(Session &session)
{
    freshModel();
    VLMainWindowController::registerDesktopWidget();
    VLHomeWindowController::registerHomeWindow();
    session.delegate = std::make_unique<AppDelegate>();
    std::optional<bool> started;
    QObject::connect(session.delegate.get(), &AppDelegate::startupFinished, [&started](bool ok) { started = ok; });
    session.delegate->applicationDidFinishLaunching();
    if (!vlWaitUntil([&] { return started.has_value(); }) || !*started)
        return false;
    VLLoginWindowController *login = session.delegate->loginWindowController();
    if (!login)
        return false;
    login->userNameCell()->setText(QStringLiteral("demo"));
    login->userPwdCell()->setText(QStringLiteral("velora-demo"));
    login->setRememberPwdChecked(false);
    login->loginAction();
    return vlWaitUntil([&] { return session.delegate->state() == AppDelegate::State::SignedIn; });
}

VLFunctionMenuViewController *openMenu(VLHomeWindowController *home)
{
    VLUserInput::clickWithCursor(home->titlebarAccessoryViewController()->userSettingButton());
    QCoreApplication::processEvents();
    return home->functionViewController();
}

} // namespace

class tst_home_close : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void closingFreesThePages();
    void closedWindowShowsAFreshPage();
};

void tst_home_close::closingFreesThePages()
{
    VLScriptedModalHost host;
    VLRecordingDesktop desktop;
    VLSimFixture simulator;
    VLRecordingHomePages pages;
    Session session;
    QVERIFY(signIn(session));
    QPointer<VLMainWindowController> widget = session.widget();
    widget->showHomeWindowWithPageType(1);
    QPointer<VLHomeWindowController> home = session.home();
    QVERIFY(home);
    QVERIFY(VLUserInput::showWindow(home->window()));
    QPointer<VLHomePageViewController> page = home->myFileViewController();
    QVERIFY(page);
    QPointer<QWidget> pageView = page->view();
    // More files laid over my files, and the user menu opened and left open.
    home->myFileViewControllerDidSelectMoreFile(home->myFileViewController());
    QPointer<VLHomePageViewController> more = home->moreViewController();
    QVERIFY(more);
    QPointer<VLFunctionMenuViewController> menu = openMenu(home);
    QVERIFY(menu && menu->isOpen());

    // The window manager's close.
    home->window()->close();
    QVERIFY(vlWaitUntil([&] { return !page && !pageView && !more && !menu; }));
    QVERIFY(vlWaitUntil([&] { return widget && widget->window()->isVisible(); }));
    // The closed window's controller stays with the widget until the next opening replaces it.
    QVERIFY(home);
    QVERIFY(!home->displayingViewController());

    widget->showHomeWindowWithPageType(0);
    QVERIFY(vlWaitUntil([&] { return !home; }));
    VLHomeWindowController *again = session.home();
    QVERIFY(again && again->window()->isVisible());
    QCOMPARE(again->displayingViewController(), again->personalMemoryViewController());
    QVERIFY(host.alerts().isEmpty());

    session.delegate.reset();
    VLDesktopWidgetHost::registerFactory({});
    VLHomeWindowHost::registerFactory({});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_home_close::closedWindowShowsAFreshPage()
{
    VLSimFixture simulator;
    VLWidgetFixture::signIn(simulator);
    VLRecordingHomePages pages;
    VLHomeWindowController home;
    home.showWindow(nullptr, 1);
    QVERIFY(VLUserInput::showWindow(home.window()));
    QPointer<VLHomePageViewController> first = home.myFileViewController();
    QVERIFY(first);

    // Hidden with the application (to the tray) is not closed: the page stays.
    home.window()->hide();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first);
    home.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(home.window(), vlScaledTimeout(5000)));
    QCOMPARE(home.displayingViewController(), first.data());

    home.window()->close();
    QVERIFY(vlWaitUntil([&] { return !first; }));
    home.showWindow(nullptr, 1);
    QVERIFY(home.window()->isVisible());
    QVERIFY(home.myFileViewController());
    QCOMPARE(home.displayingViewController(), home.myFileViewController());
    QCOMPARE(pages.myFile.made.size(), 2);
    QVERIFY(home.myFileViewController()->view()->isVisible());
}

QTEST_MAIN(tst_home_close)
#include "tst_home_close.moc"
