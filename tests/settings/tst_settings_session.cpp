// The settings pages in the home window over a session: what a send the user made tells when
// its window has gone, and what comes back when the page opens again.

#include "home/shell/VLHomeWindowController.h"
#include "settings/VLSettingViewController.h"

#include "VLSettingsPageFixture.h"
#include "VLUserInput.h"

#include "VLSimReply.h"

#include <QLineEdit>
#include <QPlainTextEdit>

using namespace VLSettingsPageFixture;

namespace {

// Shared by every test: made in initTestCase and reset in cleanupTestCase.
std::unique_ptr<VLSimFixture> simulator;

// Controller names as the simulator keys its journal, scripts and holds.
const QString user = QStringLiteral("api/User");
const QString feedback = QStringLiteral("api/Feeaback");

struct Home
{
    std::unique_ptr<VLHomeWindowController> home = std::make_unique<VLHomeWindowController>();
    // Closing here keeps one row's window from staying open into the next.
    ~Home() { home->closeHomeWindow(); }

    VLSettingViewController *container() const
    {
        return qobject_cast<VLSettingViewController *>(home->settingViewController());
    }
    // The settings page of that page type, shown in the window as the user sees it.
    QWidget *open(qint32 pageType)
    {
        home->showWindow(nullptr, pageType);
        // Null when the window could not be shown or has no settings container.
        if (!VLUserInput::showWindow(home->window()) || !container())
            return nullptr;
        // Null as well when the shown controller is not a settings page.
        auto *page = qobject_cast<VLSettingsPageController *>(container()->displayingViewController());
        return page ? page->view() : nullptr;
    }
    // The window manager closes the window; true once its pages have gone.
    bool closeByTitleBar()
    {
        // QPointer goes null once the container is destroyed, so the wait below shows whether the
        // close took the pages away.
        QPointer<VLSettingViewController> shown = container();
        // Closed through the window handle, the way a title-bar close arrives, so the window's own
        // close handling runs.
        home->window()->windowHandle()->close();
        return vlWaitUntil([&] { return !shown; });
    }
};

void typeInto(QWidget *field, const QString &text)
{
    // Clicking focuses the field, and Ctrl+A selects any text already there, so the typed text
    // replaces it.
    VLUserInput::click(field);
    VLUserInput::key(Qt::Key_A, Qt::ControlModifier);
    VLUserInput::type(text);
}

} // namespace

class tst_settings_session : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        simulator = std::make_unique<VLSimFixture>();
        VLSettingViewController::registerSettingPage();
    }
    void cleanupTestCase()
    {
        VLSettingPageSlot::registerFactory({});
        simulator.reset();
    }
    void init()
    {
        VLWidgetFixture::signIn(*simulator);
        // Scripted replies and holds from one row would otherwise answer the next row's requests.
        simulator->sim().clearScripts();
        simulator->sim().clearJournal();
    }

    void outcomeOfASendShowsAfterItsWindowHasGone_data();
    void outcomeOfASendShowsAfterItsWindowHasGone();
    void closingOverUnsentTextAsksFirst_data();
    void closingOverUnsentTextAsksFirst();
    void aHiddenPageAndASentFormAsk_data();
    void aHiddenPageAndASentFormAsk();
};

void tst_settings_session::outcomeOfASendShowsAfterItsWindowHasGone_data()
{
    QTest::addColumn<qint32>("pageType");
    QTest::addColumn<QString>("controller");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<QString>("alert");
    QTest::addColumn<bool>("comesBack");
    // A ServiceCode of 0 with Code "0" is a refusal, shown as FeedbackFail, and the form comes
    // back.
    QTest::newRow("feedback refused") << 5 << feedback << QStringLiteral("Upload")
                                      << QJsonObject{{QStringLiteral("ServiceCode"), 0},
                                                     {QStringLiteral("Code"), QStringLiteral("0")}}
                                      << QStringLiteral("FeedbackFail") << true;
    // A non-zero ServiceCode is shown under its own number as the alert key.
    QTest::newRow("feedback failed") << 5 << feedback << QStringLiteral("Upload")
                                     << QJsonObject{{QStringLiteral("ServiceCode"), 4444}} << QStringLiteral("4444")
                                     << true;
    QTest::newRow("feedback thanked") << 5 << feedback << QStringLiteral("Upload")
                                      << QJsonObject{{QStringLiteral("ServiceCode"), 0},
                                                     {QStringLiteral("Code"), QStringLiteral("1")}}
                                      << QStringLiteral("ThxFeedback") << false;
    QTest::newRow("profile refused") << 3 << user << QStringLiteral("UpdateAccountInfo")
                                     << QJsonObject{{QStringLiteral("ServiceCode"), 4444}} << QStringLiteral("4444")
                                     << true;
    QTest::newRow("profile saved") << 3 << user << QStringLiteral("UpdateAccountInfo")
                                   << QJsonObject{{QStringLiteral("ServiceCode"), 0}} << QStringLiteral("SaveSuccess")
                                   << false;
    QTest::newRow("password changed") << 4 << user << QStringLiteral("UpdatePasswordOnLogin")
                                      << QJsonObject{{QStringLiteral("ServiceCode"), 0},
                                                     {QStringLiteral("ResultCode"), 0}}
                                      << QStringLiteral("Success") << false;
    // A refused password is told, but the page still comes back empty, since passwords are never
    // kept.
    QTest::newRow("password refused") << 4 << user << QStringLiteral("UpdatePasswordOnLogin")
                                      << QJsonObject{{QStringLiteral("ServiceCode"), 0},
                                                     {QStringLiteral("ResultCode"), 3}}
                                      << QStringLiteral("ChangePwdFail") << false;
}

// The user sends, closes the home window before the answer, and is told the answer all the
// same; a refused form is on its page when the page opens again.
void tst_settings_session::outcomeOfASendShowsAfterItsWindowHasGone()
{
    QFETCH(qint32, pageType);
    QFETCH(QString, controller);
    QFETCH(QString, action);
    QFETCH(QJsonObject, reply);
    QFETCH(QString, alert);
    QFETCH(bool, comesBack);
    VLScriptedModalHost modal;
    Home home;
    QWidget *page = home.open(pageType);
    QVERIFY(page);
    if (pageType == 3)
        QVERIFY(vlWaitUntil([&] { return !part<QLineEdit>(page, "userNameText")->text().isEmpty(); }));
    simulator->sim().script(controller, action, VLSimReply::json(reply));
    // Held, so the scripted reply stays pending until it is released after the window has gone.
    simulator->sim().hold(controller, action);

    const QString title = QStringLiteral("Slow upload");
    const QString content = QStringLiteral("The page waits a long time");
    const QString name = QStringLiteral("Renamed Person");
    if (pageType == 5) {
        typeInto(part<QLineEdit>(page, "titleText"), title);
        typeInto(part<QPlainTextEdit>(page, "contentText"), content);
    } else if (pageType == 3) {
        typeInto(part<QLineEdit>(page, "realNameText"), name);
    } else {
        typeInto(part<QLineEdit>(page, "originalPwdText"), QStringLiteral("velora1demo"));
        typeInto(part<QLineEdit>(page, "vlNewPwdText"), QStringLiteral("better2pass"));
        typeInto(part<QLineEdit>(page, "agingNewPwdText"), QStringLiteral("better2pass"));
    }
    VLUserInput::click(part<QAbstractButton>(page, pageType == 3 ? "saveButton" : "submitButton"));
    QVERIFY(vlWaitUntil([&] { return simulator->sim().count(controller, action) == 1; }));
    // The request reached the service, but its answer is held, so nothing has been told yet.
    QVERIFY(modal.alerts().isEmpty());

    QVERIFY(home.closeByTitleBar());
    // Released only after the pages have gone, so the answer arrives with no page to show it on.
    simulator->sim().release(controller, action);
    QVERIFY(vlWaitUntil([&] { return modal.alerts().size() == 1; }));
    QCOMPARE(alertKeys(modal), QStringList{alert});
    // The alert carries a message, not only a key.
    QVERIFY(!modal.lastAlert().request.messageText.isEmpty());

    page = home.open(pageType);
    QVERIFY(page);
    if (pageType == 5) {
        QCOMPARE(part<QLineEdit>(page, "titleText")->text(), comesBack ? title : QString());
        QCOMPARE(part<QPlainTextEdit>(page, "contentText")->toPlainText(), comesBack ? content : QString());
    } else if (pageType == 3) {
        // Over the server's account, once it has been read.
        QVERIFY(vlWaitUntil([&] { return simulator->sim().count(user, QStringLiteral("GetAccount")) == 2; }));
        // GetAccount reached 2, one read per open; settling lets that read land before the name is
        // compared.
        settle();
        // A refused name comes back over the service's account; a saved one does not.
        QCOMPARE(part<QLineEdit>(page, "realNameText")->text() == name, comesBack);
        QVERIFY(!part<QLineEdit>(page, "userNameText")->text().isEmpty());
    } else {
        // Passwords are never kept.
        for (const char *field : {"originalPwdText", "vlNewPwdText", "agingNewPwdText"})
            QVERIFY(part<QLineEdit>(page, field)->text().isEmpty());
    }
    // Once only: the page after that shows the server's state again.
    QCOMPARE(modal.alerts().size(), 1);
}

void tst_settings_session::closingOverUnsentTextAsksFirst_data()
{
    QTest::addColumn<qint32>("pageType");
    QTest::addColumn<qint64>("answer");
    // Escape answers "stay" on most rows; the profile rows stay with the first button instead.
    const qint64 stay = VLScriptedModalHost::PressEscape;
    const qint64 leave = VLModalResponse::SecondButton;
    const qint64 send = VLModalResponse::ThirdButton;
    QTest::newRow("feedback, Escape stays") << 5 << stay;
    QTest::newRow("feedback, leave") << 5 << leave;
    QTest::newRow("feedback, send") << 5 << send;
    QTest::newRow("profile, stay") << 3 << qint64(VLModalResponse::FirstButton);
    QTest::newRow("profile, leave") << 3 << leave;
    QTest::newRow("profile, send") << 3 << send;
    QTest::newRow("password, leave") << 4 << leave;
    QTest::newRow("password, send") << 4 << send;
    QTest::newRow("e-mail address, stay") << 2 << stay;
    QTest::newRow("e-mail address, send") << 2 << send;
}

// Typed text not sent: the window asks before it closes. Stay keeps the window and the text,
// leave closes it and sends nothing, send sends and closes, and the answer is told.
void tst_settings_session::closingOverUnsentTextAsksFirst()
{
    QFETCH(qint32, pageType);
    QFETCH(qint64, answer);
    VLScriptedModalHost modal;
    // Every UnsentTextAlert shown during this row gets the fetched answer.
    modal.answerAlert(QStringLiteral("UnsentTextAlert"), answer);
    Home home;
    QWidget *page = home.open(pageType);
    QVERIFY(page);
    // The profile and password pages send to the user controller; e-mail and feedback set their
    // own.
    QString controller = user;
    QString action;
    QWidget *typed = nullptr;
    if (pageType == 5) {
        controller = feedback;
        action = QStringLiteral("Upload");
        typeInto(part<QLineEdit>(page, "titleText"), QStringLiteral("Unsent title"));
        typed = part<QPlainTextEdit>(page, "contentText");
        typeInto(typed, QStringLiteral("Words that were never sent"));
    } else if (pageType == 2) {
        controller = QStringLiteral("api/TovikEmail");
        action = QStringLiteral("TovikEmailAppend");
        QVERIFY(vlWaitUntil([&] { return simulator->sim().count(controller, QStringLiteral("TovikEmailInfo")) == 1; }));
        // The e-mail page's read must be answered and settled before its add button is pressed.
        settle();
        VLUserInput::click(part<QAbstractButton>(page, "addAddresseeButton"));
        QVERIFY(vlWaitUntil([&] { return qobject_cast<QLineEdit *>(QApplication::focusWidget()); }));
        // The input row has no fixed name, so the typed field is whichever line edit took focus.
        typed = QApplication::focusWidget();
        VLUserInput::type(QStringLiteral("typed@example.com"));
    } else if (pageType == 3) {
        action = QStringLiteral("UpdateAccountInfo");
        QVERIFY(vlWaitUntil([&] { return !part<QLineEdit>(page, "userNameText")->text().isEmpty(); }));
        typed = part<QLineEdit>(page, "realNameText");
        typeInto(typed, QStringLiteral("New Name"));
    } else {
        action = QStringLiteral("UpdatePasswordOnLogin");
        // Scripted to accept the change, so the send case ends with Success.
        simulator->sim().script(user, action, VLSimReply::ok({{QStringLiteral("ResultCode"), 0}}));
        typeInto(part<QLineEdit>(page, "originalPwdText"), QStringLiteral("velora1demo"));
        typeInto(part<QLineEdit>(page, "vlNewPwdText"), QStringLiteral("better2pass"));
        typed = part<QLineEdit>(page, "agingNewPwdText");
        typeInto(typed, QStringLiteral("better2pass"));
    }
    QPointer<VLSettingViewController> container = home.container();
    home.home->window()->windowHandle()->close();
    QVERIFY(vlWaitUntil([&] { return !modal.alerts().isEmpty(); }));
    const VLAlertRequest &question = modal.alerts().constFirst().request;
    QCOMPARE(question.scriptKey(), QStringLiteral("UnsentTextAlert"));
    // Three buttons: stay, leave and send.
    QCOMPARE(question.buttons.size(), 3);
    settle();
    // Any answer other than leave or send is taken as stay: the window, the container and the
    // typed field all remain, and nothing is sent.
    if (answer != VLModalResponse::SecondButton && answer != VLModalResponse::ThirdButton) {
        QVERIFY(home.home->window()->isVisible());
        QVERIFY(container);
        QVERIFY(typed->isVisible());
        QCOMPARE(simulator->sim().count(controller, action), 0);
        // Asked again on the next close.
        home.home->window()->windowHandle()->close();
        // The text is still unsent, so the next close asks again.
        QVERIFY(vlWaitUntil([&] { return modal.alerts().size() == 2; }));
        return;
    }
    // Both leave and send end with the container destroyed.
    QVERIFY(vlWaitUntil([&] { return !container; }));
    if (answer == VLModalResponse::SecondButton) {
        QCOMPARE(simulator->sim().count(controller, action), 0);
        // Leave sends nothing and tells nothing beyond the question.
        QCOMPARE(modal.alerts().size(), 1);
        return;
    }
    QVERIFY(vlWaitUntil([&] { return modal.alerts().size() == 2; }));
    QCOMPARE(simulator->sim().count(controller, action), 1);
    const QString told = modal.lastAlert().request.scriptKey();
    // For send, the second alert must be the shown page's usual success key.
    const QHash<qint32, QString> thanks{{2, QStringLiteral("AddSuccess")},
                                        {3, QStringLiteral("SaveSuccess")},
                                        {4, QStringLiteral("Success")},
                                        {5, QStringLiteral("ThxFeedback")}};
    QCOMPARE(told, thanks.value(pageType));
}

void tst_settings_session::aHiddenPageAndASentFormAsk_data()
{
    QTest::addColumn<QString>("case_");
    QTest::newRow("typed on a page shown before") << QStringLiteral("hidden");
    QTest::newRow("a form its send would refuse") << QStringLiteral("invalid");
    QTest::newRow("a form on its way") << QStringLiteral("sending");
    QTest::newRow("blanks only") << QStringLiteral("blanks");
}

// What counts: text on a page the user has left in the container is still in the window; a
// form the send would refuse asks without offering to send; a form on its way, or blanks, ask
// nothing.
void tst_settings_session::aHiddenPageAndASentFormAsk()
{
    QFETCH(QString, case_);
    VLScriptedModalHost modal;
    // Leave is the scripted answer, so any question lets the close go ahead.
    modal.answerAlert(QStringLiteral("UnsentTextAlert"), VLModalResponse::SecondButton);
    Home home;
    QWidget *page = home.open(5);
    QVERIFY(page);
    if (case_ == QStringLiteral("blanks")) {
        // A title of spaces only, which must not count as unsent text.
        typeInto(part<QLineEdit>(page, "titleText"), QStringLiteral("   "));
    } else {
        typeInto(part<QLineEdit>(page, "titleText"), QStringLiteral("Title"));
        // "short" is content that the send itself would refuse.
        typeInto(part<QPlainTextEdit>(page, "contentText"),
                 case_ == QStringLiteral("invalid") ? QStringLiteral("short") : QStringLiteral("Long enough words"));
    }
    if (case_ == QStringLiteral("hidden")) {
        // Row 2 shows the password page, so the typed feedback stays in the container but is
        // hidden.
        clickRow(home.container()->navigationController()->tableView(), 2);
        QVERIFY(vlWaitUntil([&] { return !page->isVisible(); }));
    } else if (case_ == QStringLiteral("sending")) {
        simulator->sim().hold(feedback, QStringLiteral("Upload"));
        // The upload is held, so the form is still on its way when the window closes.
        VLUserInput::click(part<QAbstractButton>(page, "submitButton"));
        QVERIFY(vlWaitUntil([&] { return simulator->sim().count(feedback, QStringLiteral("Upload")) == 1; }));
    }
    QPointer<VLSettingViewController> container = home.container();
    home.home->window()->windowHandle()->close();
    QVERIFY(vlWaitUntil([&] { return !container; }));
    const bool asks = case_ == QStringLiteral("hidden") || case_ == QStringLiteral("invalid");
    QCOMPARE(modal.alerts().size(), asks ? 1 : 0);
    if (asks)
        QCOMPARE(modal.alerts().constFirst().request.buttons.size(), case_ == QStringLiteral("invalid") ? 2 : 3);
    if (case_ == QStringLiteral("sending")) {
        // The held upload's answer is still told after the window has gone.
        simulator->sim().release(feedback, QStringLiteral("Upload"));
        QVERIFY(vlWaitUntil([&] { return modal.alerts().size() == 1; }));
    }
}

QTEST_MAIN(tst_settings_session)
#include "tst_settings_session.moc"
