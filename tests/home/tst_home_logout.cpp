// Logging out from the home window's user menu, and the home window end to end: sign in
// through the login window against the simulator, open the home window from the widget, close
// it, reopen it, log out.
#include "VLHomeTestSession.h"
#include "VLRecordingDesktop.h"
#include "VLScriptedModalHost.h"

#include "api/http/VLConfiguration.h"
#include "app/l10n/VLLocalizationService.h"
#include "app/state/VLMainDataModel.h"
#include "app/ui/ProgressOverlay.h"
#include "app/ui/VLSystemPromptWindowController.h"

#include <QApplication>
#include <QTableWidget>
#include <QTest>

namespace {

// Opens the user menu with the settings button, then clicks the centre of row 6 in the menu's
// table, the row these tests use to log out. processEvents lets the click's effects run before the
// caller checks anything.
void chooseLogOut(VLHomeWindowController *home)
{
    home->titlebarAccessoryViewController()->userSettingButton()->click();
    QTableWidget *table = home->functionViewController()->navigationController()->tableView();
    const QRect row = table->visualRect(table->model()->index(6, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, row.center());
    QCoreApplication::processEvents();
}

bool overlayCovers(QWidget *view)
{
    // A null view, for example a QPointer whose widget is gone, or a view with no overlay, counts
    // as not covered.
    ProgressOverlay *overlay = view ? ProgressOverlay::overlayForView(view) : nullptr;
    return overlay && overlay->isCovering();
}

int logOutRequests(VLSimFixture &sim)
{
    int count = 0;
    // Counts LogOutVer2 entries under any controller; the bool adds 0 or 1 to the count.
    for (const VLSimJournalEntry &entry : sim.sim().journal())
        count += entry.action == QLatin1String("LogOutVer2");
    return count;
}

} // namespace

class tst_home_logout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Keeps the application running while windows close during sign-out.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void logOut_data();
    void logOut();
    void endToEnd();
};

void tst_home_logout::logOut_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("signedOut");
    // The alert's text, or its key; "" for none.
    QTest::addColumn<QString>("alert");
    // Refusals with no text or blank text fall back to an error-code message. Transport and
    // decoding failures show code -1, 1202 signs out with the passport-expired alert, and 1101
    // stays signed in with a system prompt and no alert.
    QTest::newRow("success") << QStringLiteral("") << true << QStringLiteral("");
    QTest::newRow("refusal with text") << QStringLiteral("refusal") << false << QStringLiteral("Not now");
    QTest::newRow("refusal without text")
        << QStringLiteral("silent refusal") << false << QStringLiteral("[ErrorCode:4002]");
    QTest::newRow("refusal with a blank text")
        << QStringLiteral("blank refusal") << false << QStringLiteral("[ErrorCode:4003]");
    QTest::newRow("transport failure") << QStringLiteral("transport") << false << QStringLiteral("[ErrorCode:-1]");
    QTest::newRow("undecodable reply") << QStringLiteral("undecodable") << false << QStringLiteral("[ErrorCode:-1]");
    QTest::newRow("passport expired") << QStringLiteral("1202") << true
                                      << QStringLiteral("PassportExpiredPromptMessage");
    QTest::newRow("maintenance") << QStringLiteral("1101") << false << QStringLiteral("");
    // Given up on: the session ends here all the same, and the alert says what is done.
    QTest::newRow("no answer") << QStringLiteral("silence") << true << QStringLiteral("LogoutServerDidNotAnswer");
}

void tst_home_logout::logOut()
{
    QFETCH(QString, fault);
    QFETCH(bool, signedOut);
    QFETCH(QString, alert);
    VLScriptedModalHost host;
    VLRecordingDesktop desktop;
    VLSimFixture sim;
    VLHomeTestSession session;
    QVERIFY(session.signIn());
    session.widget()->showHomeWindowWithPageType(1);
    QPointer<VLHomeWindowController> home = session.home();
    QVERIFY(home);
    // Held as a QPointer so the overlay checks read null, rather than a dangling pointer, after
    // the window is destroyed.
    QPointer<QWidget> content = home->contentView();

    const QString controller = QStringLiteral("api/User");
    const QString action = QStringLiteral("LogOutVer2");
    if (fault == QLatin1String("refusal"))
        sim.sim().script(controller, action, VLSimReply::fail(4001, QStringLiteral("Not now")));
    else if (fault == QLatin1String("silent refusal"))
        sim.sim().script(controller, action, VLSimReply::fail(4002, QString()));
    else if (fault == QLatin1String("blank refusal"))
        sim.sim().script(controller, action, VLSimReply::fail(4003, QStringLiteral("  ")));
    else if (fault == QLatin1String("transport"))
        sim.sim().injectFault(controller, action, VLSimFault::CloseMidReply);
    else if (fault == QLatin1String("undecodable"))
        sim.sim().injectFault(controller, action, VLSimFault::BodyHtml);
    else if (fault == QLatin1String("1202"))
        sim.sim().injectFault(controller, action, VLSimFault::ServiceCode1202);
    else if (fault == QLatin1String("1101"))
        sim.sim().injectFault(controller, action, VLSimFault::ServiceCode1101);
    else if (fault == QLatin1String("silence"))
        sim.sim().injectFault(controller, action, VLSimFault::NoAnswer);
    // Well below the client's long time-out, which the waits below would outlast.
    VLConfiguration::current().startupTimeoutInterval = vlScaledTimeout(300) / 1000.0;

    // The overlay is up while the request is out.
    bool coveredWhileOut = false;
    // Records whether the content is covered at the moment the logout request reaches the
    // simulator.
    QObject::connect(&sim.sim(), &VLSimulator::requestReceived, [&](const QString &, const QString &name) {
        if (name == action)
            coveredWhileOut = overlayCovers(content);
    });
    chooseLogOut(home);
    // The wait ends with exactly one logout request sent and the overlay taken down.
    QVERIFY(vlWaitUntil([&] { return logOutRequests(sim) == 1 && !overlayCovers(content); }));
    QVERIFY(coveredWhileOut);
    // Maintenance shows the system prompt instead of an alert.
    if (fault == QLatin1String("1101"))
        QVERIFY(vlWaitUntil([] { return VLSystemPromptWindowController::currentPrompt(); }));
    if (!alert.isEmpty())
        QVERIFY(vlWaitUntil([&] { return !host.alerts().isEmpty(); }));
    // Flushes deferred deletes so the QPointers for destroyed windows and controllers read null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Signed out means any state other than SignedIn.
    QCOMPARE(session.delegate->state() != AppDelegate::State::SignedIn, signedOut);
    QVERIFY(!overlayCovers(content));
    if (alert.isEmpty()) {
        QVERIFY(host.alerts().isEmpty());
    } else {
        QCOMPARE(host.alerts().size(), 1);
        const VLAlertRequest &shown = host.alerts().constFirst().request;
        // The data column holds either a script key or part of the text, so either match passes.
        QVERIFY2(shown.scriptKey() == alert || shown.messageText.contains(alert), qPrintable(shown.messageText));
        QVERIFY(!shown.messageText.trimmed().isEmpty());
        // When the server never answered, the alert must not invite the user to try again.
        if (fault == QLatin1String("silence"))
            QVERIFY2(!shown.messageText.contains(QStringLiteral("try again")), qPrintable(shown.messageText));
    }
    if (signedOut) {
        QVERIFY(!session.widget());
        QVERIFY(!home);
        QVERIFY(session.delegate->loginWindowController());
        // Signing out opens a new login window rather than showing the first one again.
        QVERIFY(session.delegate->loginWindowController() != session.firstLogin);
        QVERIFY(session.delegate->loginWindowController()->window()->isVisible());
    } else {
        QVERIFY(home);
        QVERIFY(home->window()->isVisible());
        QCOMPARE(session.home(), home.data());
        QVERIFY(VLMainDataModel::shareModel()->currentUser().has_value());
    }
    // Nothing more went out under the user's passport.
    QCOMPARE(logOutRequests(sim), 1);
    // Closes any prompt left open, so the next data row starts without one.
    if (VLSystemPromptWindowController *prompt = VLSystemPromptWindowController::currentPrompt())
        prompt->close();
}

void tst_home_logout::endToEnd()
{
    VLScriptedModalHost host;
    VLRecordingDesktop desktop;
    VLSimFixture sim;
    VLHomeTestSession session;
    QVERIFY(session.signIn());
    QPointer<VLMainWindowController> widget = session.widget();
    QVERIFY(widget && widget->window()->isVisible());
    // Kept so the logout request's passport can be compared with it.
    const QString passport = VLMainDataModel::shareModel()->currentUser()->passport.value_or(QString());
    QVERIFY(!passport.isEmpty());

    // "My files" from the widget's menu: the home window on my files, the widget hidden.
    QVERIFY(widget->menuItems().myFileItem->isEnabled());
    widget->menuItems().myFileItem->trigger();
    QPointer<VLHomeWindowController> home = session.home();
    QVERIFY(home && home->window()->isVisible());
    QCOMPARE(home->displayingViewController(), home->myFileViewController());
    QVERIFY(!widget->window()->isVisible());

    // Closing it brings the widget back.
    home->window()->close();
    QVERIFY(vlWaitUntil([&] { return widget->window()->isVisible(); }));

    // Again, on personal memory.
    widget->menuItems().memoryItem->trigger();
    // Flushes deferred deletes so that session.home() returns the newly opened controller.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    home = session.home();
    QVERIFY(home && home->window()->isVisible());
    QCOMPARE(home->displayingViewController(), home->personalMemoryViewController());
    QVERIFY(!widget->window()->isVisible());
    // Windows are watched separately because their controllers are gone after logout.
    QPointer<QWidget> homeWindow = home->window();
    QPointer<QWidget> widgetWindow = widget->window();

    chooseLogOut(home);
    QVERIFY(vlWaitUntil([&] { return session.delegate->state() == AppDelegate::State::SignedOut; }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    std::optional<VLSimJournalEntry> logout;
    // Keeps the last LogOutVer2 entry in the journal.
    for (const VLSimJournalEntry &entry : sim.sim().journal()) {
        if (entry.action == QLatin1String("LogOutVer2"))
            logout = entry;
    }
    QVERIFY(logout.has_value());
    QCOMPARE(logout->passport, passport);
    const VLSimAccount *account = sim.store().findAccount(sim.sim().options().demoAccount);
    QVERIFY(account);
    // The simulator cleared the account's passport once the logout request arrived.
    QVERIFY(account->Passport.isEmpty());
    QVERIFY(session.delegate->loginWindowController());
    QVERIFY(session.delegate->loginWindowController()->window()->isVisible());
    QVERIFY(!widget);
    QVERIFY(!home);
    // Each window is either destroyed or hidden.
    QVERIFY(!homeWindow || !homeWindow->isVisible());
    QVERIFY(!widgetWindow || !widgetWindow->isVisible());
    // Nothing brings them back.
    QTest::qWait(50);
    QVERIFY(!homeWindow || !homeWindow->isVisible());
    QVERIFY(!widgetWindow || !widgetWindow->isVisible());
    // A normal logout shows no alert.
    QVERIFY(host.alerts().isEmpty());
}

QTEST_MAIN(tst_home_logout)
#include "tst_home_logout.moc"
