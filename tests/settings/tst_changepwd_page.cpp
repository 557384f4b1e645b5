/*
 * Tests the change-password page against one shared simulator: its password rule, the order in
 * which its checks stop a submit, the clearing of marks and tips when an edit starts, Return
 * handling, double submits and the handling of each kind of server reply. Each test builds a fresh
 * ShownPage that hosts the page in a window and reads its three fields, their marks and its two
 * tip labels. init signs in again and clears the simulator's scripts and journal, so request
 * counts start from zero. It also resets the demo password that every row types as the current
 * one.
 */
#include "settings/VLChangePwdViewController.h"

#include "VLSettingsPageFixture.h"

#include <QLabel>

using namespace VLSettingsPageFixture;

namespace {

// Created in initTestCase rather than at static initialisation, so it comes after the application
// object that QTEST_MAIN sets up, and it is shared by every test function.
std::unique_ptr<VLSimFixture> simulator;

// Controller and action of the password change, used to count, delay, script and read back that
// one request.
const QString user = QStringLiteral("api/User");
const QString changeAction = QStringLiteral("UpdatePasswordOnLogin");

struct ShownPage : PageWindow<VLChangePwdViewController>
{
    // Tags 1, 2 and 3 stand for current, new and repeated password, the same numbering as the
    // "tag" property checked in fieldsHideTheirText. Only those three values are valid, because
    // the tag indexes names at tag - 1.
    QLineEdit *field(int tag) const
    {
        static const char *const names[] = {"originalPwdText", "vlNewPwdText", "agingNewPwdText"};
        return part<QLineEdit>(view, names[tag - 1]);
    }
    QLabel *label(const char *name) const { return part<QLabel>(view, name); }
    void fill(const QString &original, const QString &fresh, const QString &again) const
    {
        field(1)->setText(original);
        field(2)->setText(fresh);
        field(3)->setText(again);
    }
    // Asks the controller's static isMarked for fields 1, 2 and 3 in that order, matching the
    // QList<bool> "marks" column of checksInOrder_data.
    QList<bool> marks() const
    {
        return {VLChangePwdViewController::isMarked(field(1)), VLChangePwdViewController::isMarked(field(2)),
                VLChangePwdViewController::isMarked(field(3))};
    }
    bool tipsRed() const { return label("vlNewPwdTipsLabel")->palette().color(QPalette::WindowText) == Qt::red; }
    // Uses isVisible, so it stays false while the page's window is not shown, even if the label
    // itself is set to show.
    bool differenceShown() const { return label("vlDifferenceTipsLabel")->isVisible(); }
};

} // namespace

class tst_changepwd_page : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { simulator = std::make_unique<VLSimFixture>(); }
    void cleanupTestCase() { simulator.reset(); }
    void init()
    {
        VLWidgetFixture::signIn(*simulator);
        simulator->sim().clearScripts();
        simulator->sim().clearJournal();
        // Every row types "demo1234" as the current password, so it is restored here in case an
        // earlier test changed it on the simulator.
        demoAccount(*simulator).Password = QStringLiteral("demo1234");
    }

    void passwordRule_data();
    void passwordRule();
    void checksInOrder_data();
    void checksInOrder();
    void startingToEditClearsTheMarks();
    void returnMovesOnAndSubmitsFromTheThird();
    void fieldsHideTheirText();
    void aSecondSubmitWhileWaitingSendsNothing();
    void replies_data();
    void replies();
};

// The rows pin the rule down as 6 to 18 characters, only ASCII letters and digits, and at least
// one of each. For example "abc12" (5) and "abcdefghij123456789" (19) fail, while "abc123" and
// "123ABCd" pass. "abc1234\n" failing shows that the whole string must match, not just a prefix.
void tst_changepwd_page::passwordRule_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("passes");
    QTest::newRow("letters only") << "abcdefgh" << false;
    QTest::newRow("digits only") << "12345678" << false;
    QTest::newRow("5 characters") << "abc12" << false;
    QTest::newRow("19 characters") << "abcdefghij123456789" << false;
    QTest::newRow("an underscore") << "abc_1234" << false;
    QTest::newRow("a blank") << "abc 1234" << false;
    QTest::newRow("a line feed after") << "abc1234\n" << false;
    QTest::newRow("a letter beyond ASCII") << QString::fromUtf8("äbc1234") << false;
    QTest::newRow("a full-width digit") << QString::fromUtf8("abc１２３") << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("6 mixed") << "abc123" << true;
    QTest::newRow("18 mixed") << "abcdefghi123456789" << true;
    QTest::newRow("digits first, upper case") << "123ABCd" << true;
}

void tst_changepwd_page::passwordRule()
{
    QFETCH(QString, password);
    QTEST(VLChangePwdViewController::judgeStringFormat(password), "passes");
}

// The checks run in a fixed order: current empty, new empty, repeat empty, new and repeat differ,
// rule, same as current. The first failure stops the rest. In "a difference, rule not looked at",
// "abc" would break the rule, but the difference is found first, so only the difference label
// shows and the tip stays its normal colour. "the same as now" passes every earlier check and ends
// in the CannotBeSame alert.
void tst_changepwd_page::checksInOrder_data()
{
    QTest::addColumn<QString>("original");
    QTest::addColumn<QString>("fresh");
    QTest::addColumn<QString>("again");
    QTest::addColumn<QList<bool>>("marks");
    QTest::addColumn<bool>("difference");
    QTest::addColumn<bool>("tipsRed");
    QTest::addColumn<QStringList>("alerts");
    const QList<bool> none{false, false, false};
    QTest::newRow("all empty: only the first")
        << ""
        << ""
        << "" << QList<bool>{true, false, false} << false << false << QStringList();
    QTest::newRow("new empty") << "demo1234"
                               << ""
                               << "abc" << QList<bool>{false, true, false} << false << false << QStringList();
    QTest::newRow("repeat empty") << "demo1234"
                                  << "abc"
                                  << "" << QList<bool>{false, false, true} << false << false << QStringList();
    QTest::newRow("a difference, rule not looked at") << "demo1234"
                                                      << "abc"
                                                      << "abd" << none << true << false << QStringList();
    QTest::newRow("the rule") << "demo1234"
                              << "abcdefgh"
                              << "abcdefgh" << none << false << true << QStringList();
    QTest::newRow("the same as now") << "demo1234"
                                     << "demo1234"
                                     << "demo1234" << none << false << false
                                     << QStringList{QStringLiteral("CannotBeSame")};
}

void tst_changepwd_page::checksInOrder()
{
    QFETCH(QString, original);
    QFETCH(QString, fresh);
    QFETCH(QString, again);
    // Created before the page so that any alert the submit raises is captured by this host.
    VLScriptedModalHost modal;
    ShownPage shown;
    shown.fill(original, fresh, again);
    shown.page.submitButtonAction();
    QTEST(shown.marks(), "marks");
    QTEST(shown.differenceShown(), "difference");
    QTEST(shown.tipsRed(), "tipsRed");
    QTEST(alertKeys(modal), "alerts");
    QVERIFY(!overlayCovers(shown.view));
    // Lets queued work run, so a request sent late would still show up in the count below.
    settle();
    QCOMPARE(simulator->sim().count(user, changeAction), 0);
    // A failed check leaves every field as typed.
    QCOMPARE(shown.field(1)->text(), original);
    QCOMPARE(shown.field(3)->text(), again);
}

void tst_changepwd_page::startingToEditClearsTheMarks()
{
    ShownPage shown;
    // The window must be active for setFocus to deliver real focus-in events, which is what clears
    // the marks.
    shown.view->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(shown.view));
    shown.page.submitButtonAction();
    QCOMPARE(shown.marks(), (QList<bool>{true, false, false}));
    QVERIFY(!shown.field(1)->styleSheet().isEmpty());
    // Moving the focus to another field leaves field 1's mark alone. Only focusing the marked
    // field itself clears the marks.
    shown.field(2)->setFocus(Qt::MouseFocusReason);
    QVERIFY(VLChangePwdViewController::isMarked(shown.field(1)));
    shown.field(1)->setFocus(Qt::MouseFocusReason);
    QCOMPARE(shown.marks(), (QList<bool>{false, false, false}));
    QVERIFY(shown.field(1)->styleSheet().isEmpty());

    // Typing into a field that already has the focus is the start of an edit too.
    shown.fill(QStringLiteral("demo1234"), QStringLiteral("abc1234"), QStringLiteral("abcdefgh"));
    shown.field(3)->setFocus(Qt::MouseFocusReason);
    shown.page.submitButtonAction();
    QVERIFY(shown.differenceShown());
    // The focus is already on field 3, so only the key press, not a focus change, can hide the
    // difference label here.
    QTest::keyClick(shown.field(3), Qt::Key_X);
    QVERIFY(!shown.differenceShown());

    // "abcdefgh" has no digit, so the rule check turns the tip red, and one Backspace in the
    // new-password field clears it.
    shown.fill(QStringLiteral("demo1234"), QStringLiteral("abcdefgh"), QStringLiteral("abcdefgh"));
    shown.page.submitButtonAction();
    QVERIFY(shown.tipsRed());
    QTest::keyClick(shown.field(2), Qt::Key_Backspace);
    QVERIFY(!shown.tipsRed());
}

void tst_changepwd_page::returnMovesOnAndSubmitsFromTheThird()
{
    VLScriptedModalHost modal;
    ShownPage shown;
    shown.view->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(shown.view));
    shown.fill(QStringLiteral("demo1234"), QStringLiteral("next1234"), QStringLiteral("next1234"));
    shown.field(1)->setFocus(Qt::MouseFocusReason);
    // Return and the keypad Enter each move the focus to the next field, and neither sends
    // anything before the third field.
    QTest::keyClick(shown.field(1), Qt::Key_Return);
    QVERIFY(shown.field(2)->hasFocus());
    QTest::keyClick(shown.field(2), Qt::Key_Enter);
    QVERIFY(shown.field(3)->hasFocus());
    QCOMPARE(simulator->sim().count(user, changeAction), 0);
    QTest::keyClick(shown.field(3), Qt::Key_Return);
    // The request is asynchronous, so the test waits for the alert before reading the request
    // count.
    QVERIFY(vlWaitUntil([&] { return !modal.alerts().isEmpty(); }));
    QCOMPARE(alertKeys(modal), QStringList{QStringLiteral("Success")});
    QCOMPARE(simulator->sim().count(user, changeAction), 1);
}

void tst_changepwd_page::fieldsHideTheirText()
{
    ShownPage shown;
    for (int tag = 1; tag <= 3; ++tag) {
        QCOMPARE(shown.field(tag)->echoMode(), QLineEdit::Password);
        QCOMPARE(shown.field(tag)->property("tag").toInt(), tag);
    }
}

void tst_changepwd_page::aSecondSubmitWhileWaitingSendsNothing()
{
    VLScriptedModalHost modal;
    ShownPage shown;
    shown.fill(QStringLiteral("demo1234"), QStringLiteral("next1234"), QStringLiteral("next1234"));
    // A 100 ms delay keeps the first request unanswered while the second submitButtonAction runs.
    // That the count is still 1 shows the second call sent nothing.
    simulator->sim().setDelay(user, changeAction, 100);
    // Two presses of Return queued before the overlay came.
    shown.page.submitButtonAction();
    shown.page.submitButtonAction();
    QVERIFY(vlWaitUntil([&] { return !modal.alerts().isEmpty(); }));
    // Set back to 0 so the delay does not stay on the simulator for the settle that follows.
    simulator->sim().setDelay(user, changeAction, 0);
    settle();
    QCOMPARE(alertKeys(modal), QStringList{QStringLiteral("Success")});
    QCOMPARE(simulator->sim().count(user, changeAction), 1);
}

// An empty optional leaves the simulator's own answer in place, which the "changed" row shows to
// be success. ResultCode 1 with an ErrorResult text shows that text as it is, markup included. A
// blank text falls back to the page's own message. An empty alertText marks a service failure,
// where only the alert's script key "1500" is compared.
void tst_changepwd_page::replies_data()
{
    QTest::addColumn<std::optional<VLSimReply>>("reply");
    QTest::addColumn<QString>("alertText");
    QTest::addColumn<bool>("emptied");
    QTest::newRow("changed") << std::optional<VLSimReply>() << "Your password has been changed." << true;
    QTest::newRow("refused with a text") << std::optional<VLSimReply>(VLSimReply::ok(
        {{QStringLiteral("ResultCode"), 1}, {QStringLiteral("ErrorResult"), QStringLiteral("<b>Wrong</b> password")}}))
                                         << "<b>Wrong</b> password" << false;
    QTest::newRow("refused with a blank text")
        << std::optional<VLSimReply>(VLSimReply::ok(
               {{QStringLiteral("ResultCode"), 1}, {QStringLiteral("ErrorResult"), QStringLiteral(" ")}}))
        << "The password could not be changed. Check the current password and try again." << false;
    QTest::newRow("a service failure") << std::optional<VLSimReply>(VLSimReply::fail(1500, QStringLiteral("no"))) << ""
                                       << false;
}

void tst_changepwd_page::replies()
{
    QFETCH(std::optional<VLSimReply>, reply);
    QFETCH(bool, emptied);
    VLScriptedModalHost modal;
    VLMainDataModel *model = VLMainDataModel::shareModel();
    // Sets the model's user name and password so the request's Account and OldPassword fields can
    // be checked against known values.
    model->setUserName(demoAccount(*simulator).Account);
    model->setUserPwd(QStringLiteral("demo1234"));
    QCOMPARE(model->userPwd(), QStringLiteral("demo1234"));
    if (reply)
        simulator->sim().script(user, changeAction, *reply);
    ShownPage shown;
    shown.fill(QStringLiteral("demo1234"), QStringLiteral("next1234"), QStringLiteral("next1234"));
    shown.submit(modal);

    const QString text = modal.lastAlert().request.messageText;
    QFETCH(QString, alertText);
    if (alertText.isEmpty())
        QCOMPARE(modal.lastAlert().request.scriptKey(), QStringLiteral("1500"));
    else
        QCOMPARE(text, alertText);
    for (int tag = 1; tag <= 3; ++tag)
        QCOMPARE(shown.field(tag)->text().isEmpty(), emptied);
    QVERIFY(!overlayCovers(shown.view));
    // The stored password in the model is still the old one after every kind of reply, the
    // successful change included.
    QCOMPARE(model->userPwd(), QStringLiteral("demo1234"));
    // Dereferences the optional returned by last, so this relies on the submit having sent the
    // request in every row.
    const QJsonObject sent = simulator->sim().last(user, changeAction)->params;
    QCOMPARE(sent.value(u"OldPassword"), QJsonValue(QStringLiteral("demo1234")));
    QCOMPARE(sent.value(u"NewPassword"), QJsonValue(QStringLiteral("next1234")));
    QCOMPARE(sent.value(u"Account"), QJsonValue(demoAccount(*simulator).Account));
}

QTEST_MAIN(tst_changepwd_page)

#include "tst_changepwd_page.moc"
