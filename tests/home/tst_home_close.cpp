// What a closed home window keeps: its pages and its user menu go once the window has closed,
// through the widget's own path (open from the widget, close as the window manager does, open
// again), and a closed window opened again shows a fresh page.
#include "VLHomeTestSession.h"
#include "VLRecordingDesktop.h"
#include "VLScriptedModalHost.h"

#include "app/VLSingleInstance.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <future>

class tst_home_close : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void closingFreesThePages();
    void closedWindowShowsAFreshPage();
    void secondStartBringsTheHomeWindowForward();
};

void tst_home_close::closingFreesThePages()
{
    VLScriptedModalHost host;
    VLRecordingDesktop desktop;
    VLSimFixture simulator;
    VLRecordingHomePages pages;
    VLHomeTestSession session;
    QVERIFY(session.signIn());
    QPointer<VLMainWindowController> widget = session.widget();
    QPointer<VLHomeWindowController> home = session.showHome();
    QVERIFY(home);
    QPointer<VLHomePageViewController> page = home->myFileViewController();
    QVERIFY(page);
    QPointer<QWidget> pageView = page->view();
    // More files laid over my files, and the user menu opened and left open.
    home->myFileViewControllerDidSelectMoreFile(home->myFileViewController());
    QPointer<VLHomePageViewController> more = home->moreViewController();
    QVERIFY(more);
    QPointer<VLFunctionMenuViewController> menu = VLHomeTest::openUserMenu(home);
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
}

void tst_home_close::closedWindowShowsAFreshPage()
{
    VLShownHomeWindow shown;
    QVERIFY(shown.show());
    VLHomeWindowController &home = shown.home;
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
    QCOMPARE(shown.pages.myFile.made.size(), 2);
    QVERIFY(home.myFileViewController()->view()->isVisible());
}

// A second start while the home window is open (here minimised) brings the home window
// forward; the widget, hidden while the home window is open, stays hidden.
void tst_home_close::secondStartBringsTheHomeWindowForward()
{
    VLScriptedModalHost host;
    VLRecordingDesktop desktop;
    VLSimFixture simulator;
    VLRecordingHomePages pages;
    VLHomeTestSession session;
    QVERIFY(session.signIn());
    QPointer<VLMainWindowController> widget = session.widget();
    QPointer<VLHomeWindowController> home = session.showHome();
    QVERIFY(home && widget);
    QVERIFY(!widget->window()->isVisible());
    home->window()->showMinimized();
    QVERIFY(vlWaitUntil([&] { return home->window()->isMinimized(); }));

    QTemporaryDir runtime;
    const QString name = runtime.filePath(QStringLiteral("home.instance"));
    VLSingleInstance first(name);
    QCOMPARE(first.start({}), VLSingleInstance::Start::Primary);
    connect(&first, &VLSingleInstance::activated, session.delegate.get(), &AppDelegate::bringForward);
    // The second start blocks until it is answered, and the answer needs this event loop.
    std::future<VLSingleInstance::Start> second =
        std::async(std::launch::async, [&] { return VLSingleInstance(name).start({}); });
    QVERIFY(vlWaitUntil([&] { return home && home->window()->isVisible() && !home->window()->isMinimized(); }));
    QCOMPARE(second.get(), VLSingleInstance::Start::HandedOver);
    QCoreApplication::processEvents();
    QVERIFY(!widget->window()->isVisible());
}

QTEST_MAIN(tst_home_close)
#include "tst_home_close.moc"
