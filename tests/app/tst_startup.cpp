// End to end: the application delegate and the login window against the in-process simulator.

#include "VLAppTestState.h"
#include "VLRecordingDesktop.h"
#include "VLScriptedModalHost.h"
#include "VLSimFixture.h"
#include "VLTlsFront.h"

#include "api/http/VLConfiguration.h"
#include "api/managers/VLLanguageHTTPManager.h"
#include "app/AppDelegate.h"
#include "app/VLBusyStateOwner.h"
#include "app/VLDesktopWidgetHost.h"
#include "app/VLStartupWarmUp.h"
#include "app/l10n/VLLocalizationService.h"
#include "app/ui/ProgressOverlay.h"
#include "app/ui/VLAlert.h"
#include "app/ui/VLLoginWindowController.h"
#include "app/services/VLWebSiteService.h"
#include "app/ui/VLCheckUpdateWindowController.h"
#include "app/ui/VLScrollView.h"
#include "app/ui/VLVersionWindowController.h"
#include "app/ui/VLSystemPromptWindowController.h"
#include "VLUserInput.h"
#include "VLWaitUntil.h"

#include <QApplication>
#include <QCloseEvent>
#include <QtTest>

namespace {
// Counters shared by every TestWidget that the registered factory makes, so a test can tell how
// many widgets were created, shown and closed during a run. init() zeroes them before each test,
// and they keep adding up across restarts within one test.
struct WidgetLog
{
    int created = 0;
    int shown = 0;
    int closed = 0;
};

// A desktop widget that draws nothing and only counts its construction, showWidget and closeWidget
// calls into the log it is handed.
class TestWidget final : public VLDesktopWidget
{
public:
    explicit TestWidget(WidgetLog &log) : m_log(log) { ++m_log.created; }
    void showWidget() override { ++m_log.shown; }
    void closeWidget() override { ++m_log.closed; }

private:
    // Held by reference, so the log must outlive the widget; registerWidget hands in the test
    // object's own m_widgets member.
    WidgetLog &m_log;
};

// Counts clearBusyStatus calls once installed through VLBusyStateOwner::install in init(). The
// logout and expired-passport tests expect exactly one clear each.
class TestBusyOwner final : public VLBusyStateOwner
{
public:
    void clearBusyStatus() override { ++cleared; }
    int cleared = 0;
};

// Gives the action names from the simulator journal in the order they were recorded. Tests compare
// the result against exact lists, so both the order and the number of requests count; a good
// start-up gives GetByAll, GetByDomain, GetMACVersionInfo.
QStringList actionsOf(const VLSimulator &sim)
{
    QStringList actions;
    for (const VLSimJournalEntry &entry : sim.journal())
        actions.append(entry.action);
    return actions;
}

// Counts the alerts whose script key equals key, for tests where other alerts may also appear. For
// example, three refused requests should still yield one PassportExpiredPromptMessage alert.
int countAlerts(const VLScriptedModalHost &host, const QString &key)
{
    int count = 0;
    for (const auto &run : host.alerts())
        count += run.request.scriptKey() == key ? 1 : 0;
    return count;
}
} // namespace

// Each test slot gets a new scripted modal host, keyring and zeroed counters from init(), builds
// its simulator with makeSim, and starts runs with launch(). The modal host records alerts,
// dialogs and terminations in place of real windows and exits.
class TestStartup : public QObject
{
    Q_OBJECT

    std::unique_ptr<VLScriptedModalHost> m_host;
    // Made per test by makeSim rather than by init(), so a test can pick simulator options before
    // the model is built.
    std::unique_ptr<VLSimFixture> m_sim;
    // Shared with the credential store, so it outlives a model reset. A later
    // restartedModel(m_keyring) reads what the earlier run wrote, which stands for a real restart.
    std::shared_ptr<VLMemoryCredentialStore::Keyring> m_keyring;
    // Resetting it ends one run of the application; a test may launch again afterwards over the
    // same keyring.
    std::unique_ptr<AppDelegate> m_delegate;
    WidgetLog m_widgets;
    TestBusyOwner m_busy;
    // Stays empty until startupFinished arrives, then holds its ok flag. launch() waits on
    // has_value.
    std::optional<bool> m_startup;

    // Options default to the simulator's standard replies; a test that needs another client
    // version or other faults passes its own. The model is prepared over this test's keyring only
    // after the simulator exists.
    void makeSim(const VLSimOptions &options = {})
    {
        m_sim = std::make_unique<VLSimFixture>(options);
        freshModel(m_keyring);
    }

    // Launches a new delegate over the current model and waits until start-up has settled.
    void launch()
    {
        // Cleared first so that a value left by an earlier launch in the same test, as in the
        // restart tests, is not taken as this launch's result.
        m_startup.reset();
        m_delegate = std::make_unique<AppDelegate>();
        // Connected before applicationDidFinishLaunching, so a startupFinished emitted during that
        // call is not missed.
        connect(m_delegate.get(), &AppDelegate::startupFinished, this, [this](bool ok) { m_startup = ok; });
        m_delegate->applicationDidFinishLaunching();
        // Spins the event loop until the signal arrives; if it never does, QTRY's own time-out
        // fails the test.
        QTRY_VERIFY(m_startup.has_value());
    }

    // Fills the fields directly rather than by keystrokes, then starts the login and checks that a
    // progress overlay covers the window while the request is in flight. QPointers are used
    // because a successful sign-in hands over to the widget and the login window and its overlay
    // may be deleted.
    void signIn(const QString &name, const QString &password, bool remember)
    {
        QPointer<VLLoginWindowController> login = m_delegate->loginWindowController();
        QVERIFY(login);
        login->userNameCell()->setText(name);
        login->userPwdCell()->setText(password);
        login->setRememberPwdChecked(remember);
        login->loginAction();
        // The request is asynchronous, so right after loginAction the login must still be running.
        QVERIFY(login->isLoginRunning());
        QPointer<ProgressOverlay> overlay = ProgressOverlay::overlayForView(login->window());
        QVERIFY(overlay && overlay->isCovering());
        // A null pointer counts as finished: after a successful hand-over the controller is gone.
        QTRY_VERIFY(!login || !login->isLoginRunning());
        // On success or failure alike, the overlay must be lifted once the login ends.
        QVERIFY(!overlay || !overlay->isCovering());
    }

    // Signs the demo user in with the password remembered, then ends that run.
    void signInRememberedAndEnd()
    {
        makeSim();
        registerWidget();
        launch();
        signIn(QStringLiteral("demo"), QStringLiteral("velora-demo"), true);
        // Proves the hand-over happened before the run is ended.
        QCOMPARE(m_widgets.shown, 1);
        m_delegate.reset();
    }

    // Without this, the factory stays empty as init() left it, and a sign-in takes the
    // DesktopWidgetUnavailable path tested further down.
    void registerWidget()
    {
        VLDesktopWidgetHost::registerFactory([this] { return std::make_unique<TestWidget>(m_widgets); });
    }

private Q_SLOTS:
    // Login windows close and new ones open during a test; with quitting on the last window
    // closed, Qt would quit the event loop at such a moment.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    // Runs before every test function and before every data row.
    void init()
    {
        m_host = std::make_unique<VLScriptedModalHost>();
        m_keyring = std::make_shared<VLMemoryCredentialStore::Keyring>();
        m_widgets = {};
        m_busy.cleared = 0;
        // Puts the counting owner in place, so the busy-state clears caused by logout and expired
        // passports show up in m_busy.cleared.
        VLBusyStateOwner::install(&m_busy);
        // An empty factory means no widget can be made unless the test calls registerWidget.
        VLDesktopWidgetHost::registerFactory({});
    }

    // The delegate goes first, before the objects it may still use. The maintenance prompt is a
    // single current instance that can outlive the delegate, so it is deleted by hand. Flushing
    // DeferredDelete runs pending deleteLater calls now, so no window from this test lingers into
    // the next.
    void cleanup()
    {
        m_delegate.reset();
        delete VLSystemPromptWindowController::currentPrompt();
        VLBusyStateOwner::install(nullptr);
        VLDesktopWidgetHost::registerFactory({});
        m_sim.reset();
        m_host.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A normal start-up makes the three reads in order, fills the model, clears a stale update
    // flag, raises no alert or dialog, and shows the login window in the signed-out state.
    void goodStartupShowsTheLoginWindow()
    {
        makeSim();
        // Set beforehand so that the check further down shows start-up cleared it when the version
        // matched.
        VLMainDataModel::shareModel()->updateIsNeedUpdate(true); // an earlier run knew of an update
        // As the application does: the fonts and the form's picture made ready on a worker, which
        // the form waits for as start-up goes on.
        VLStartupWarmUp::start(qApp->devicePixelRatio());
        launch();
        QCOMPARE(*m_startup, true);
        // An exact list: the reads come in this order and nothing else is sent.
        QCOMPARE(actionsOf(m_sim->sim()),
                 QStringList(
                     {QStringLiteral("GetByAll"), QStringLiteral("GetByDomain"), QStringLiteral("GetMACVersionInfo")}));
        VLMainDataModel *model = VLMainDataModel::shareModel();
        QVERIFY(!model->languageList().isEmpty());
        QVERIFY(!model->fDomainList().isEmpty());
        QVERIFY(!model->sDomainList().isEmpty());
        for (const VLDomain &domain : model->fDomainList())
            QCOMPARE(domain.LV, 1);
        // The version reply matched, so the flag set before launch has been reset.
        QVERIFY(!model->isNeedUpdate());
        QVERIFY(m_host->alerts().isEmpty());
        QVERIFY(m_host->dialogs().isEmpty());
        QVERIFY(m_delegate->loginWindowController());
        QWidget *login = m_delegate->loginWindowController()->window();
        QVERIFY(login->isVisible());
        // What the window sets off start-up's way comes once it shows: its picture, its size,
        // its links' hand.
        const QPixmap picture = login->findChild<QLabel *>(QStringLiteral("appIconImage"))->pixmap();
        // deviceIndependentSize divides by the pixmap's device pixel ratio, so this holds at any
        // screen scale that VLStartupWarmUp was started with.
        QCOMPARE(picture.deviceIndependentSize(), QSizeF(56, 56));
        // A non-transparent centre pixel shows the picture was really drawn, not left as an empty
        // pixmap.
        QVERIFY(picture.toImage().pixelColor(picture.width() / 2, picture.height() / 2).alpha() > 0);
        // A minimum equal to the maximum makes the window fixed in size.
        QVERIFY(login->width() >= 420 && login->minimumSize() == login->maximumSize());
        for (const char *link : {"forgetPwdButton", "registerAccountButton", "versionButton"}) {
            auto *button = login->findChild<QPushButton *>(QString::fromLatin1(link));
            // The hand cursor is set after the window shows, so each link is waited on; VERIFY2
            // names the link that failed.
            QVERIFY2(vlWaitUntil([button] { return button->cursor().shape() == Qt::PointingHandCursor; }), link);
        }
        QCOMPARE(m_delegate->state(), AppDelegate::State::SignedOut);
        QCOMPARE(m_host->terminations(), 0);
    }

    // The keyboard alone signs in: the name field has the focus, Tab walks the form in order
    // and Space ticks the box; Return on the painted sign-in button presses it.
    void signInByKeysAlone()
    {
        makeSim();
        registerWidget();
        launch();
        VLLoginWindowController *login = m_delegate->loginWindowController();
        QVERIFY(VLUserInput::showWindow(login->window()));
        // Focus arrives only once the window is activated, so it is polled.
        QTRY_COMPARE(QApplication::focusWidget(), login->userNameCell());
        VLUserInput::type(QStringLiteral("demo"));
        VLUserInput::key(Qt::Key_Tab);
        VLUserInput::type(QStringLiteral("velora-demo"));
        VLUserInput::key(Qt::Key_Tab);
        // The remember box follows the password field in the tab order, and Space ticks it.
        VLUserInput::key(Qt::Key_Space);
        QVERIFY(login->isRememberPwdChecked());
        VLUserInput::key(Qt::Key_Tab);
        QWidget *signInButton = login->window()->findChild<QPushButton *>(QStringLiteral("loginButton"));
        QCOMPARE(QApplication::focusWidget(), signInButton);
        // After the sign-in button the tab order runs forget-password, register, version; three
        // Shift+Tabs from the last link come back to the button.
        for (const char *link : {"forgetPwdButton", "registerAccountButton", "versionButton"}) {
            VLUserInput::key(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(link));
        }
        for (int i = 0; i < 3; ++i)
            VLUserInput::key(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), signInButton);
        VLUserInput::key(Qt::Key_Return);
        // Return on the focused sign-in button starts the login, and a single widget shown proves
        // the hand-over.
        QTRY_COMPARE(m_widgets.shown, 1);
        // The ticked box has reached the model as the choice to save the password.
        QVERIFY(VLMainDataModel::shareModel()->isSelectSavePwd());
    }

    // Every row is a last version other than the client's own. In the third row a leading space
    // alone must count as another version, so the strings are compared without trimming.
    void otherVersionShowsTheUpdateNotice_data()
    {
        QTest::addColumn<QString>("lastVersion");
        QTest::newRow("newer") << QStringLiteral("9.9.9");
        QTest::newRow("lower") << QStringLiteral("0.9.0");
        QTest::newRow("same number, other spacing") << QStringLiteral(" 1.0.0");
    }
    void otherVersionShowsTheUpdateNotice()
    {
        QFETCH(QString, lastVersion);
        VLSimOptions options;
        options.clientVersion = lastVersion;
        makeSim(options);
        launch();
        QCOMPARE(*m_startup, true);
        // Exactly one dialog, and it is the update notice with some text in it.
        QCOMPARE(m_host->dialogs().size(), 1);
        QCOMPARE(m_host->dialogs().constFirst().dialogClass, QStringLiteral("VLCheckUpdateWindowController"));
        QVERIFY(!m_host->dialogs().constFirst().texts.isEmpty());
        VLMainDataModel *model = VLMainDataModel::shareModel();
        QVERIFY(model->isNeedUpdate());
        // The download link comes from the version reply and is stored in the model.
        QCOMPARE(model->updateLink(), QStringLiteral("https://www.velora.test/download"));
        // Whatever the user did in the notice, the login window follows.
        QVERIFY(m_delegate->loginWindowController());
    }

    // Three ways the version reply can fail: a bad HTTP status, an HTML page, and a JSON array
    // where an object is expected. The enum goes through an int column because QFETCH needs a
    // registered type.
    void failedVersionRequestEndsTheApplication_data()
    {
        QTest::addColumn<int>("fault");
        QTest::newRow("HTTP 500") << int(VLSimFault::Http500);
        QTest::newRow("HTML page") << int(VLSimFault::BodyHtml);
        QTest::newRow("no JSON object") << int(VLSimFault::BodyArray);
    }
    // The version read decides start-up. Any of these faults gives one alert keyed "-1" whose text
    // ends with "[ErrorCode:-1]", one termination and no login window.
    void failedVersionRequestEndsTheApplication()
    {
        QFETCH(int, fault);
        makeSim();
        // Set to true first, so the last check shows that a failed read leaves the stored flag
        // untouched.
        VLMainDataModel::shareModel()->updateIsNeedUpdate(true);
        m_sim->sim().injectFault(QStringLiteral("api/Publicity"), QStringLiteral("GetMACVersionInfo"),
                                 VLSimFault(fault));
        launch();
        QCOMPARE(*m_startup, false);
        QCOMPARE(m_host->alerts().size(), 1);
        QCOMPARE(m_host->lastAlert().request.scriptKey(), QStringLiteral("-1"));
        QVERIFY(m_host->lastAlert().request.messageText.endsWith(QStringLiteral("[ErrorCode:-1]")));
        QCOMPARE(m_host->terminations(), 1);
        QVERIFY(!m_delegate->loginWindowController());
        QVERIFY(VLMainDataModel::shareModel()->isNeedUpdate()); // left as stored
    }

    // A main host whose certificate nobody vouches for: nothing is sent, and the alert before
    // the application ends says why in the client's words.
    void untrustedServerIsNamedBeforeTheApplicationEnds()
    {
        makeSim();
        VLTestCertificates certificates;
        QVERIFY(certificates.make());
        QSslConfiguration server = QSslConfiguration::defaultConfiguration();
        // The server asks nothing of the client; only the client's check of the server's
        // certificate is under test.
        server.setPeerVerifyMode(QSslSocket::VerifyNone);
        server.setPrivateKey(certificates.key());
        server.setLocalCertificate(certificates.certificate(QStringLiteral("self-signed")));
        VLTlsFront front(server);
        QVERIFY(front.listen(QHostAddress::LocalHost));
        // The URL takes whichever port the listener is bound to.
        VLConfiguration::current().mainHost = QStringLiteral("https://127.0.0.1:%1").arg(front.serverPort());
        launch();
        QCOMPARE(*m_startup, false);
        // Zero requests: the refusal comes during the handshake, before any HTTP is written.
        QCOMPARE(front.receivedRequests, 0);
        QCOMPARE(m_host->alerts().size(), 1);
        QCOMPARE(m_host->lastAlert().request.scriptKey(), QStringLiteral("-1"));
        QCOMPARE(m_host->lastAlert().request.messageText,
                 VLLocalizationService::globalLocalizationService()->localizedStringForKey(
                     QStringLiteral("TransportCertificateUntrusted"))
                     + QStringLiteral("[ErrorCode:-1]"));
        QCOMPARE(m_host->terminations(), 1);
    }

    // A server that takes connections and never answers: the three reads give up after the
    // start-up time-out, not the one every other request keeps, and the failure path follows.
    void silentServerEndsStartupWithinTheStartupTimeout()
    {
        makeSim();
        VLConfiguration::current().timeoutInterval = vlScaledSeconds(60.0);
        VLConfiguration::current().startupTimeoutInterval = vlScaledSeconds(0.3);
        m_sim->sim().injectFault(QStringLiteral("api/Language"), QStringLiteral("GetByAll"), VLSimFault::NoAnswer);
        m_sim->sim().injectFault(QStringLiteral("api/Domain"), QStringLiteral("GetByDomain"), VLSimFault::NoAnswer);
        m_sim->sim().injectFault(QStringLiteral("api/Publicity"), QStringLiteral("GetMACVersionInfo"),
                                 VLSimFault::NoAnswer);
        launch();
        QCOMPARE(*m_startup, false);
        // Each read is still sent exactly once, even though none is answered.
        QCOMPARE(actionsOf(m_sim->sim()),
                 QStringList(
                     {QStringLiteral("GetByAll"), QStringLiteral("GetByDomain"), QStringLiteral("GetMACVersionInfo")}));
        // The version read timing out takes the same failure path as a bad reply: one "-1" alert
        // and one termination.
        QCOMPARE(m_host->alerts().size(), 1);
        QCOMPARE(m_host->lastAlert().request.scriptKey(), QStringLiteral("-1"));
        QCOMPARE(m_host->terminations(), 1);
    }

    // Failed language and domain reads leave their lists empty but raise no alert and do not stop
    // start-up; only the version read decides.
    void failedLanguageAndDomainRequestsDoNotStopStartup()
    {
        makeSim();
        m_sim->sim().injectFault(QStringLiteral("api/Language"), QStringLiteral("GetByAll"), VLSimFault::Http500);
        m_sim->sim().injectFault(QStringLiteral("api/Domain"), QStringLiteral("GetByDomain"), VLSimFault::BodyEmpty);
        launch();
        QCOMPARE(*m_startup, true);
        QVERIFY(VLMainDataModel::shareModel()->languageList().isEmpty());
        QVERIFY(VLMainDataModel::shareModel()->fDomainList().isEmpty());
        QVERIFY(m_host->alerts().isEmpty());
        QVERIFY(m_delegate->loginWindowController());
    }

    // Each row refuses one start-up read with service code 1202, `times` times in a row. startsUp
    // is the expected result of start-up.
    void expiredStoredPassportAtStartupIsDropped_data()
    {
        QTest::addColumn<QString>("controller");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("times");
        QTest::addColumn<bool>("startsUp");
        QTest::newRow("languages") << QStringLiteral("api/Language") << QStringLiteral("GetByAll") << 1 << true;
        QTest::newRow("domains") << QStringLiteral("api/Domain") << QStringLiteral("GetByDomain") << 1 << true;
        QTest::newRow("version") << QStringLiteral("api/Publicity") << QStringLiteral("GetMACVersionInfo") << 1 << true;
        // Refused again without a passport: the version decides, and start-up ends, never stalls.
        QTest::newRow("version twice") << QStringLiteral("api/Publicity") << QStringLiteral("GetMACVersionInfo") << 2
                                       << false;
        QTest::newRow("languages twice") << QStringLiteral("api/Language") << QStringLiteral("GetByAll") << 2 << true;
    }
    // A stored user with a stale passport is in the model. The refused read is sent again once
    // without a passport, and the passport is dropped while the rest of the user stays. Unlike a
    // refusal after sign-in, no passport-expired alert is raised.
    void expiredStoredPassportAtStartupIsDropped()
    {
        QFETCH(QString, controller);
        QFETCH(QString, action);
        QFETCH(int, times);
        QFETCH(bool, startsUp);
        makeSim();
        VLUserInfo stored;
        stored.Account = QStringLiteral("demo");
        stored.passport = QStringLiteral("stale-token");
        VLMainDataModel::shareModel()->setCurrentUser(stored);
        // `times` is the number of replies that carry the fault; later sends get normal replies.
        m_sim->sim().injectFault(controller, action, VLSimFault::ServiceCode1202, times);
        launch();
        QCOMPARE(*m_startup, startsUp);
        QCOMPARE(VLMainDataModel::shareModel()->currentPassport(), QString());
        QVERIFY(VLMainDataModel::shareModel()->currentUser()); // the rest of the user stays
        QStringList passports;
        // Collects the passport sent with each request for the faulted action. Two sends are
        // expected, the second with an empty passport.
        for (const VLSimJournalEntry &entry : m_sim->sim().journal()) {
            if (entry.action == action)
                passports.append(entry.passport);
        }
        QCOMPARE(passports.size(), 2);
        QCOMPARE(passports.constLast(), QString());
        QCOMPARE(countAlerts(*m_host, QStringLiteral("PassportExpiredPromptMessage")), 0);
        // A login window exists exactly when start-up succeeded, and termination happens exactly
        // when it did not.
        QCOMPARE(bool(m_delegate->loginWindowController()), startsUp);
        QCOMPARE(m_host->terminations(), startsUp ? 0 : 1);
    }

    // A maintenance reply (1101) to the domain read brings up the system prompt and holds start-up
    // there. No version read is sent and there is no login window until the prompt is closed,
    // which then ends the application.
    void maintenanceAtStartupEndsWhenThePromptCloses()
    {
        makeSim();
        m_sim->sim().injectFault(QStringLiteral("api/Domain"), QStringLiteral("GetByDomain"),
                                 VLSimFault::ServiceCode1101);
        // Started by hand rather than through launch(): start-up is held at the prompt, so the
        // test waits for the prompt instead of the finished signal.
        m_delegate = std::make_unique<AppDelegate>();
        m_delegate->applicationDidFinishLaunching();
        QTRY_VERIFY(VLSystemPromptWindowController::currentPrompt());
        // A short pause lets any request or window that should not follow have time to appear.
        QTest::qWait(vlScaledTimeout(50));
        // No later start-up request, no login window, nothing ended yet.
        QCOMPARE(actionsOf(m_sim->sim()), QStringList({QStringLiteral("GetByAll"), QStringLiteral("GetByDomain")}));
        QVERIFY(!m_delegate->loginWindowController());
        QCOMPARE(m_host->terminations(), 0);
        VLSystemPromptWindowController *prompt = VLSystemPromptWindowController::currentPrompt();
        QVERIFY(prompt->window()->isVisible());
        // Its title, "Details" and "Confirm", and no other text.
        const QString title = prompt->localizedStringForKey(QStringLiteral("WindowTitle"));
        QVERIFY(!title.isEmpty());
        QCOMPARE(prompt->window()->windowTitle(), title);
        // Duplicates are dropped and both lists sorted, so the compare ignores order and repeats
        // but still catches any extra text.
        QStringList texts = VLScriptedModalHost::textsOf(prompt->window());
        texts.removeDuplicates();
        texts.sort();
        QStringList named{title, prompt->localizedStringForKey(QStringLiteral("Details")),
                          prompt->localizedStringForKey(QStringLiteral("Confirm"))};
        named.sort();
        QCOMPARE(texts, named);
        // During start-up, closing the prompt ends the application; after start-up it does not, as
        // the test further down checks.
        prompt->exitApplication();
        QCOMPARE(m_host->terminations(), 1);
    }

    // A good sign-in stores the user and the simulator account's passport, loads the user
    // settings, and makes and shows the widget once. The delegate enters SignedIn and lets go of
    // its login controller.
    void signingInStoresTheUserAndHandsOverToTheWidget()
    {
        makeSim();
        registerWidget();
        launch();
        QPointer<VLLoginWindowController> login = m_delegate->loginWindowController();
        signIn(QStringLiteral("demo"), QStringLiteral("velora-demo"), false);
        const std::optional<VLUserInfo> user = VLMainDataModel::shareModel()->currentUser();
        QVERIFY(user);
        QCOMPARE(user->Account, QStringLiteral("demo"));
        QCOMPARE(VLMainDataModel::shareModel()->currentPassport(),
                 m_sim->store().findAccount(QStringLiteral("demo"))->Passport);
        QVERIFY(VLMainDataModel::shareModel()->userSetting());
        QCOMPARE(m_widgets.created, 1);
        QCOMPARE(m_widgets.shown, 1);
        QCOMPARE(m_delegate->state(), AppDelegate::State::SignedIn);
        QVERIFY(!m_delegate->loginWindowController());
        // Closing the login window at the hand-over does not end the application.
        QCOMPARE(m_host->terminations(), 0);
        // The login window is destroyed later rather than at once, so the QPointer is polled until
        // it goes null.
        QTRY_VERIFY(!login);
        QVERIFY(m_host->alerts().isEmpty());
    }

    // With no widget factory registered, a good sign-in ends in a DesktopWidgetUnavailable alert
    // and a return to the visible login window in SignedOut, without ending the application.
    void withoutAWidgetTheUserIsToldAndSentBackToTheLoginWindow()
    {
        makeSim();
        launch();
        signIn(QStringLiteral("demo"), QStringLiteral("velora-demo"), false);
        QTRY_COMPARE(countAlerts(*m_host, QStringLiteral("DesktopWidgetUnavailable")), 1);
        QVERIFY(!m_host->lastAlert().request.messageText.isEmpty());
        QCOMPARE(m_delegate->state(), AppDelegate::State::SignedOut);
        QVERIFY(m_delegate->loginWindowController());
        QVERIFY(m_delegate->loginWindowController()->window()->isVisible());
        QCOMPARE(m_host->terminations(), 0);
    }

    // fault holds a VLSimFault value, or -1 for no interference, or -2 for a scripted 4999 reply.
    // An empty message means the window's localized text for the key is expected; "general" means
    // the server's text with the code appended; anything else is taken literally.
    void loginFailuresShowTheirAlert_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("message");
        // The window's own text of the code; the server's ErrorResult only for a code without one.
        QTest::newRow("wrong password") << QStringLiteral("wrong") << -1 << QStringLiteral("4101") << QString();
        QTest::newRow("transport") << QStringLiteral("velora-demo") << int(VLSimFault::Http500) << QStringLiteral("-1")
                                   << QString();
        QTest::newRow("connection dropped")
            << QStringLiteral("velora-demo") << int(VLSimFault::CloseBeforeReply) << QStringLiteral("-1") << QString();
        QTest::newRow("code without a text")
            << QStringLiteral("velora-demo") << -2 << QStringLiteral("4999") << QStringLiteral("general");
        // A reply without a user yields the literal "Login failed!" both as key and as text.
        QTest::newRow("no user") << QStringLiteral("velora-demo") << int(VLSimFault::BodyEmptyObject)
                                 << QStringLiteral("Login failed!") << QStringLiteral("Login failed!");
    }
    void loginFailuresShowTheirAlert()
    {
        QFETCH(QString, password);
        QFETCH(int, fault);
        QFETCH(QString, key);
        QFETCH(QString, message);
        makeSim();
        registerWidget();
        launch();
        // Scripting happens after launch, so the start-up reads are untouched; -1 falls through
        // every branch.
        if (fault == int(VLSimFault::BodyEmptyObject)) {
            // A reply that decodes but carries no user.
            m_sim->sim().script(QStringLiteral("api/User"), QStringLiteral("LoginVer2"), VLSimReply::ok());
        } else if (fault == -2) {
            m_sim->sim().script(QStringLiteral("api/User"), QStringLiteral("LoginVer2"),
                                VLSimReply::fail(4999, QStringLiteral("Words of the server")));
        } else if (fault >= 0) {
            m_sim->sim().injectFault(QStringLiteral("api/User"), QStringLiteral("LoginVer2"), VLSimFault(fault));
        }
        VLLoginWindowController *login = m_delegate->loginWindowController();
        signIn(QStringLiteral("demo"), password, false);
        // Exactly one alert, so a failure does not also raise a second one.
        QCOMPARE(m_host->alerts().size(), 1);
        const VLAlertRequest &alert = m_host->lastAlert().request;
        QCOMPARE(alert.scriptKey(), key);
        if (message.isEmpty()) {
            // The text must be the localized string, and not merely the key echoed back, so a
            // missing translation fails here.
            QCOMPARE(alert.messageText, login->localizedStringForKey(key));
            QVERIFY(alert.messageText != key);
        } else if (message == QStringLiteral("general")) {
            // Never the bare digits.
            QCOMPARE(alert.messageText, QStringLiteral("Words of the server[ErrorCode:4999]"));
        } else {
            QCOMPARE(alert.messageText, message);
        }
        // The server's own words may appear only in the row whose code has no text of its own.
        QVERIFY(!alert.messageText.contains(u"server") || message == QStringLiteral("general"));
        QVERIFY(!alert.messageText.contains(u"wrong.") || message == QStringLiteral("general"));
        // A single Confirm button.
        QCOMPARE(alert.buttons, QStringList{login->localizedStringForKey(QStringLiteral("Confirm"))});
        // It only informs: Escape and a window close dismiss it.
        QCOMPARE(alert.stopResponse(), std::optional<qint64>(VLModalResponse::FirstButton));
        // One request only: a failed login is not retried.
        QCOMPARE(m_sim->sim().count(QStringLiteral("api/User"), QStringLiteral("LoginVer2")), 1);
        // The window stays with its input.
        QCOMPARE(m_delegate->loginWindowController(), login);
        QCOMPARE(login->userPwdCell()->text(), password);
        QCOMPARE(m_widgets.created, 0);
        QVERIFY(!VLMainDataModel::shareModel()->currentUser());
    }

    // A sign-in is waited on as the start-up reads are: a server that holds its answer is given
    // up on after the start-up time-out, not the request time-out. The connection is closed
    // before the time-out text shows, the window is the user's again under it, and the late
    // answer signs nobody in; the next try goes through.
    void signInGivesUpAfterTheStartupTimeout()
    {
        makeSim();
        registerWidget();
        launch();
        VLConfiguration::current().timeoutInterval = vlScaledSeconds(60.0);
        VLConfiguration::current().startupTimeoutInterval = vlScaledSeconds(0.3);
        const QString user = QStringLiteral("api/User");
        const QString loginAction = QStringLiteral("LoginVer2");
        VLSimulator &sim = m_sim->sim();
        // The simulator keeps the login request unanswered until release.
        sim.hold(user, loginAction);
        VLLoginWindowController *login = m_delegate->loginWindowController();
        QVERIFY(VLUserInput::showWindow(login->window()));
        QTRY_COMPARE(QApplication::focusWidget(), login->userNameCell());
        VLUserInput::type(QStringLiteral("demo"));
        VLUserInput::key(Qt::Key_Tab);
        VLUserInput::type(QStringLiteral("velora-demo"));
        bool closedFirst = false;
        bool windowBack = false;
        // The scripted host runs this callback while the time-out alert is up, so it checks the
        // state at the moment the alert shows. The client must have closed the connection (waited
        // on for up to 2000 ms) and the window must be free of its overlay and running flag.
        m_host->setDuringModal([&] {
            closedFirst = vlWaitUntil(
                [&] {
                    const std::optional<VLSimJournalEntry> entry = sim.last(user, loginAction);
                    return entry && entry->closedByClient;
                },
                2000);
            const ProgressOverlay *overlay = ProgressOverlay::overlayForView(login->window());
            windowBack = !login->isLoginRunning() && !(overlay && overlay->isCovering());
        });
        VLUserInput::key(Qt::Key_Return);
        QVERIFY(login->isLoginRunning());
        // A ten-second ceiling instead of QTRY's default leaves room for the scaled time-out.
        QTRY_COMPARE_WITH_TIMEOUT(m_host->alerts().size(), 1, 10000);
        // Cleared so that later alerts do not run the check again.
        m_host->setDuringModal({});
        const VLAlertRequest &alert = m_host->lastAlert().request;
        QCOMPARE(alert.scriptKey(), QStringLiteral("-1001"));
        QCOMPARE(alert.messageText, login->localizedStringForKey(QStringLiteral("-1001")));
        QVERIFY(closedFirst);
        QVERIFY(windowBack);
        // One request is held; releasing it delivers the late answer.
        QCOMPARE(sim.heldCount(user, loginAction), 1);
        sim.release(user, loginAction);
        // A pause lets the late answer arrive. It must not create a widget or store a user.
        QTest::qWait(vlScaledTimeout(100));
        QCOMPARE(m_widgets.created, 0);
        QVERIFY(!VLMainDataModel::shareModel()->currentUser());
        QCOMPARE(m_delegate->loginWindowController(), login);
        QCOMPARE(login->userPwdCell()->text(), QStringLiteral("velora-demo"));
        // Focus is back in the password field, so Return sends the second try, which the simulator
        // now answers.
        QCOMPARE(QApplication::focusWidget(), login->userPwdCell());
        VLUserInput::key(Qt::Key_Return);
        QTRY_COMPARE(m_widgets.shown, 1);
        QCOMPARE(sim.count(user, loginAction), 2);
    }

    // With both fields empty, only the password frame is marked (border 1). Typing in it clears
    // the mark, and the next try marks the name frame. Nothing is sent either time.
    void emptyFieldsMarkTheirFrameAndSendNothing()
    {
        makeSim();
        launch();
        // Cleared so that only requests made from here on are checked.
        m_sim->sim().clearJournal();
        VLLoginWindowController *login = m_delegate->loginWindowController();
        login->userNameCell()->clear();
        login->userPwdCell()->clear();
        login->loginAction();
        // The password is checked first.
        QCOMPARE(login->userPwdScrollView()->borderWidth(), 1.0);
        QCOMPARE(login->userNameScrollView()->borderWidth(), 0.0);
        QTest::keyClicks(login->userPwdCell(), QStringLiteral("x"));
        QCOMPARE(login->userPwdScrollView()->borderWidth(), 0.0);
        login->loginAction();
        QCOMPARE(login->userNameScrollView()->borderWidth(), 1.0);
        // A short wait, so a request sent by mistake would have reached the journal.
        QTest::qWait(vlScaledTimeout(20));
        QVERIFY(m_sim->sim().journal().isEmpty());
        QCOMPARE(login->userPwdCell()->echoMode(), QLineEdit::Password);
        QVERIFY(!login->userNameCell()->placeholderText().isEmpty());
    }

    // A name of two spaces is not trimmed or rejected and reaches the server as LoginName.
    void aNameOfSpacesIsSentAsTyped()
    {
        makeSim();
        launch();
        m_sim->sim().clearJournal();
        signIn(QStringLiteral("  "), QStringLiteral("pw"), false);
        QCOMPARE(m_sim->sim().journal().constLast().params.value(QStringLiteral("LoginName")).toString(),
                 QStringLiteral("  "));
    }

    // The reply is delayed by 2000 ms so the login is still running when the window closes.
    void closingTheLoginWindowQuits()
    {
        makeSim();
        m_sim->sim().setDelay(QStringLiteral("api/User"), QStringLiteral("LoginVer2"), 2000);
        launch();
        VLLoginWindowController *login = m_delegate->loginWindowController();
        login->userNameCell()->setText(QStringLiteral("demo"));
        login->userPwdCell()->setText(QStringLiteral("velora-demo"));
        login->loginAction();
        QVERIFY(login->isLoginRunning());
        login->window()->close(); // the title bar's close, while the login runs
        // Counted right after close() returns: the window's close ends the application
        // synchronously, even with a login in flight.
        QCOMPARE(m_host->terminations(), 1);
    }

    // A maintenance reply to the login itself shows the prompt and gives back the same enabled
    // login window. Closing the prompt after start-up leaves the application running.
    void loginEndedByAnEventGivesTheWindowBack()
    {
        makeSim();
        launch();
        m_sim->sim().injectFault(QStringLiteral("api/User"), QStringLiteral("LoginVer2"), VLSimFault::ServiceCode1101);
        VLLoginWindowController *login = m_delegate->loginWindowController();
        signIn(QStringLiteral("demo"), QStringLiteral("velora-demo"), false);
        QVERIFY(VLSystemPromptWindowController::currentPrompt());
        QCOMPARE(m_delegate->loginWindowController(), login);
        QVERIFY(login->window()->isEnabled());
        // Closing the prompt now leaves the application running.
        VLSystemPromptWindowController::currentPrompt()->exitApplication();
        QCOMPARE(m_host->terminations(), 0);
    }

    // Replies to requests made after sign-in still reach the delegate: maintenance shows a prompt
    // and keeps the user signed in, and an expired passport signs the user out once.
    void eventsAfterLoginReachTheDelegate()
    {
        makeSim();
        registerWidget();
        launch();
        signIn(QStringLiteral("demo"), QStringLiteral("velora-demo"), false);
        QCOMPARE(m_widgets.shown, 1);

        // Maintenance: the prompt, and the user stays signed in.
        m_sim->sim().injectFault(QStringLiteral("api/Language"), QStringLiteral("GetByCode"),
                                 VLSimFault::ServiceCode1101);
        VLLanguageGetByCodeHTTPRequest byCode;
        byCode.Code = QStringLiteral("en");
        // A request refused for maintenance must not call its completion.
        VLLanguageHTTPManager().getByCodeWithRequest(byCode,
                                                     [](const auto &, const auto &) { QFAIL("no completion"); });
        QTRY_VERIFY(VLSystemPromptWindowController::currentPrompt());
        QPointer<VLSystemPromptWindowController> first = VLSystemPromptWindowController::currentPrompt();
        m_sim->sim().injectFault(QStringLiteral("api/Language"), QStringLiteral("GetByCode"),
                                 VLSimFault::ServiceCode1101);
        // A second maintenance reply while the prompt is up must not replace it or add another.
        VLLanguageHTTPManager().getByCodeWithRequest(byCode, {});
        QTRY_COMPARE(m_sim->sim().count(QStringLiteral("api/Language"), QStringLiteral("GetByCode")), 2);
        // One prompt at a time: the second answer leaves the shown one, and closed it goes.
        QTest::qWait(vlScaledTimeout(20));
        QCOMPARE(VLSystemPromptWindowController::currentPrompt(), first.data());
        QVERIFY(first && first->window()->isVisible());
        first->exitApplication();
        // The prompt is deleted some time after exitApplication, so the QPointer is polled.
        QTRY_VERIFY(!first);
        QCOMPARE(m_delegate->state(), AppDelegate::State::SignedIn);

        // Three requests refused for an expired passport: one alert, one new login window.
        m_sim->sim().injectFault(QStringLiteral("api/Language"), QStringLiteral("GetByCode"),
                                 VLSimFault::ServiceCode1202, 3);
        for (int i = 0; i < 3; ++i)
            VLLanguageHTTPManager().getByCodeWithRequest(byCode, {});
        QTRY_COMPARE(m_delegate->state(), AppDelegate::State::SignedOut);
        QTest::qWait(vlScaledTimeout(50));
        QCOMPARE(countAlerts(*m_host, QStringLiteral("PassportExpiredPromptMessage")), 1);
        QCOMPARE(m_widgets.closed, 1);
        QCOMPARE(m_busy.cleared, 1);
        QVERIFY(m_delegate->loginWindowController());
        // Counts visible top-level windows named after the login controller, so a second login
        // window opened by a later refusal would fail the test.
        const QWidgetList windows = QApplication::topLevelWidgets();
        QCOMPARE(std::count_if(windows.cbegin(), windows.cend(),
                               [](const QWidget *w) {
                                   return w->isVisible()
                                       && w->objectName() == QStringLiteral("VLLoginWindowController");
                               }),
                 1);
        QCOMPARE(m_host->terminations(), 0);
    }

    // A remembered password survives a restart; signing in later with the box off forgets the
    // password but keeps the name.
    void rememberPasswordAcrossARestart()
    {
        signInRememberedAndEnd();

        // Restart: the window opens with the name and the password.
        restartedModel(m_keyring);
        launch();
        VLLoginWindowController *login = m_delegate->loginWindowController();
        QCOMPARE(login->userNameCell()->text(), QStringLiteral("demo"));
        QCOMPARE(login->userPwdCell()->text(), QStringLiteral("velora-demo"));
        QVERIFY(login->isRememberPwdChecked());

        // Signing in with the box off forgets the password, not the name.
        signIn(QStringLiteral("demo"), QStringLiteral("velora-demo"), false);
        // Two, because the widget log adds up across runs within one test.
        QCOMPARE(m_widgets.shown, 2);
        m_delegate.reset();
        restartedModel(m_keyring);
        launch();
        login = m_delegate->loginWindowController();
        QCOMPARE(login->userNameCell()->text(), QStringLiteral("demo"));
        QCOMPARE(login->userPwdCell()->text(), QString());
        QVERIFY(!login->isRememberPwdChecked());
        // The password item is now empty after the sign-in with the box off.
        QVERIFY(m_keyring->items.value(VLMainDataModel::userPwdItem).isEmpty());
    }

    // Start-up builds the login window while the credential store is still being read: the
    // window shows what the store answers late, and a missing store is told once it is up.
    void loginWindowShowsWhatTheStoreAnswersLate_data()
    {
        QTest::addColumn<bool>("answers");
        QTest::newRow("store answers late") << true;
        QTest::newRow("no store") << false;
    }
    void loginWindowShowsWhatTheStoreAnswersLate()
    {
        QFETCH(bool, answers);
        signInRememberedAndEnd();

        // A restart whose store has not answered yet when start-up begins.
        m_keyring->answers = answers;
        m_keyring->answerDelay = std::chrono::milliseconds(300);
        // The model is replaced by hand rather than by restartedModel, so the slow store is in
        // place before launch.
        VLMainDataModel::resetSharedModelForTesting();
        VLMainDataModel::shareModel()->setCredentialStore(std::make_unique<VLMemoryCredentialStore>(m_keyring));
        bool loginShownAtNotice = false;
        // Records whether the login window was already visible when a modal appeared; it stays
        // false if no modal shows.
        m_host->setDuringModal([this, &loginShownAtNotice] {
            VLLoginWindowController *login = m_delegate ? m_delegate->loginWindowController() : nullptr;
            loginShownAtNotice = login && login->window()->isVisible();
        });
        launch();
        QCOMPARE(*m_startup, true);
        VLLoginWindowController *login = m_delegate->loginWindowController();
        QVERIFY(login->window()->isVisible());
        QCOMPARE(login->userNameCell()->text(), QStringLiteral("demo"));
        if (answers) {
            QCOMPARE(login->userPwdCell()->text(), QStringLiteral("velora-demo"));
            QVERIFY(login->isRememberPwdChecked());
            // A pause lets any wrongly raised store alert appear before it is counted.
            QTest::qWait(50);
            QCOMPARE(countAlerts(*m_host, QStringLiteral("CredentialStoreUnavailable")), 0);
        } else {
            QCOMPARE(login->userPwdCell()->text(), QString());
            QTRY_COMPARE(countAlerts(*m_host, QStringLiteral("CredentialStoreUnavailable")), 1);
            // The missing-store alert came only after the login window had shown.
            QVERIFY(loginShownAtNotice);
        }
        m_host->setDuringModal({});
    }

    // A run whose credential store is slow (treated as absent) or refuses changes: neither
    // forgetting nor remembering there may leave a password for the next run to fill in.
    void rememberedPasswordNeverGoesStale_data()
    {
        QTest::addColumn<bool>("slow");
        QTest::addColumn<QString>("account"); // signed in with in the troubled run
        QTest::addColumn<bool>("remember");
        QTest::newRow("slow store, forget") << true << QStringLiteral("demo") << false;
        QTest::newRow("slow store, remember another account") << true << QStringLiteral("second") << true;
        QTest::newRow("slow store, remember the same account") << true << QStringLiteral("demo") << true;
        QTest::newRow("refusing store, forget") << false << QStringLiteral("demo") << false;
        QTest::newRow("refusing store, remember another account") << false << QStringLiteral("second") << true;
    }
    void rememberedPasswordNeverGoesStale()
    {
        QFETCH(bool, slow);
        QFETCH(QString, account);
        QFETCH(bool, remember);
        makeSim();
        VLSimAccount second;
        second.Account = QStringLiteral("second");
        second.Password = QStringLiteral("second-pw");
        m_sim->store().addAccount(second);
        registerWidget();
        launch();
        signIn(QStringLiteral("demo"), QStringLiteral("velora-demo"), true);

        // Changed after the first run has remembered demo's password, so a stale password is there
        // to be left behind.
        if (slow)
            m_keyring->answerDelay = std::chrono::seconds(60);
        else
            m_keyring->refusesWrites = true;
        m_delegate.reset();
        restartedModel(m_keyring);
        launch();
        signIn(account, account == u"demo" ? QStringLiteral("velora-demo") : QStringLiteral("second-pw"), remember);
        QCOMPARE(m_widgets.shown, 2);

        // The store works normally again for the third run, which reads what the troubled run
        // left.
        m_keyring->answerDelay = {};
        m_keyring->refusesWrites = false;
        m_delegate.reset();
        restartedModel(m_keyring);
        launch();
        VLLoginWindowController *login = m_delegate->loginWindowController();
        // The name field shows the troubled run's account only when it was remembered; otherwise
        // it keeps demo from the first run.
        QCOMPARE(login->userNameCell()->text(), remember ? account : QStringLiteral("demo"));
        QCOMPARE(login->userPwdCell()->text(), QString());
        QVERIFY(!login->isRememberPwdChecked());
        // The password item must be absent altogether, a stricter check than the empty value
        // expected after a normal forget.
        QVERIFY(!m_keyring->items.contains(VLMainDataModel::userPwdItem));
    }

    // After logout the widget is closed and the busy state cleared once, and a login window is
    // back. Signing in as another account replaces the user, passport and settings.
    void logOutAndInAsAnotherAccount()
    {
        makeSim();
        VLSimAccount second;
        second.Account = QStringLiteral("second");
        second.Password = QStringLiteral("second-pw");
        m_sim->store().addAccount(second);
        registerWidget();
        launch();
        signIn(QStringLiteral("demo"), QStringLiteral("velora-demo"), false);
        const QString firstPassport = VLMainDataModel::shareModel()->currentPassport();

        m_delegate->logoutWithCurrentUser();
        QCOMPARE(m_widgets.closed, 1);
        QCOMPARE(m_busy.cleared, 1);
        QVERIFY(m_delegate->loginWindowController());
        signIn(QStringLiteral("second"), QStringLiteral("second-pw"), false);
        QCOMPARE(m_widgets.shown, 2);
        QCOMPARE(VLMainDataModel::shareModel()->currentUser()->Account, QStringLiteral("second"));
        // The server gave the new account a different passport.
        QVERIFY(VLMainDataModel::shareModel()->currentPassport() != firstPassport);
        QCOMPARE(VLMainDataModel::shareModel()->userSetting()->LoginName(), QStringLiteral("second"));
    }

    // Each link in the small windows asks to open its page; the recording desktop keeps the latest
    // URL, which lastUrlText returns.
    void linksOfTheSmallWindowsOpenTheirPages()
    {
        makeSim();
        VLRecordingDesktop desktop;
        VLMainDataModel::shareModel()->setUpdateLink(QStringLiteral("https://www.velora.test/download"));

        // The update notice: the download button opens the page and ends the notice.
        {
            // Scoped, so the notice is destroyed before the prompt and the login window are used.
            VLCheckUpdateWindowController notice;
            // Called for its effect of building the window before the texts are read.
            notice.window();
            QVERIFY(!notice.titleText().isEmpty() && !notice.contentText().isEmpty());
            notice.downAction();
            QCOMPARE(desktop.lastUrlText(), QStringLiteral("https://www.velora.test/download"));
            // The download button accepts the dialog, which ends the notice.
            QCOMPARE(static_cast<QDialog *>(notice.window())->result(), int(QDialog::Accepted));
        }

        // The maintenance prompt: "Details" opens the page and the prompt stays.
        VLSystemPromptWindowController *prompt = VLSystemPromptWindowController::showPrompt();
        prompt->openWeb();
        QCOMPARE(desktop.lastUrlText(), VLWebSiteService::sharedService()->systemMaintenanceUrl());
        QVERIFY(prompt->window()->isVisible());

        launch();
        VLLoginWindowController *login = m_delegate->loginWindowController();
        login->registerAccountAction();
        QCOMPARE(desktop.lastUrlText(), VLWebSiteService::sharedService()->registerAccountUrl());
        login->forgetPwdAction();
        QCOMPARE(desktop.lastUrlText(), VLWebSiteService::sharedService()->forgetPasswordUrl());
        login->onMainMenuVersionItemAction();
        QVERIFY(VLVersionWindowController::currentVersionWindow());
        // The version window is deleted by hand because cleanup only deals with the prompt.
        delete VLVersionWindowController::currentVersionWindow();
    }
};

// Supplies main, which creates the application object and runs each private slot as a test, each
// one wrapped by init and cleanup.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
