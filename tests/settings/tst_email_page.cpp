/*
 * Tests the e-mail settings page, which keeps a list of common addresses, with the account's
 * registered address shown only as a header row, and a list of notification addresses counted
 * against five. Each test seeds the simulator's per-account lists with setServerLists and opens an
 * EmailPage, whose constructor waits until the page's initial requests finish. It then drives the
 * page with runStep's short text commands and compares the page's lists, counter, buttons, the
 * changes sent and the alert keys with what the simulator holds. changesSent reads the simulator's
 * journal, which init clears before each test. Scripted replies, injected faults, held requests
 * and shortened time-outs cover refusals, events and requests the page gives up on.
 */
#include "settings/VLEmailSettingViewController.h"

#include "VLSettingsPageFixture.h"
#include "VLUserInput.h"

#include "api/http/KRSession.h"
#include "api/http/VLConfiguration.h"
#include "app/services/KREventService.h"
#include "app/state/VLMainDataModel.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QLabel>
#include <QScopeGuard>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace VLSettingsPageFixture;

namespace {

// One simulator for the whole run, created after the application object exists and reset in
// cleanupTestCase.
std::unique_ptr<VLSimFixture> simulator;
// Controller of every address request. changesSent keeps only its entries.
const QString tovikEmail = QStringLiteral("api/TovikEmail");

// The page on its own in a window, as its tests see it.
struct EmailPage
{
    QWidget window;
    VLEmailSettingViewController page;

    // The page is laid into a sized, shown window so that clicks and hover reach real geometry.
    // settleDown in the constructor means the initial account and list reads are done before any
    // test step runs.
    EmailPage()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(page.view());
        window.resize(760, 560);
        window.show();
        settleDown();
    }
    QWidget *view() { return page.view(); }
    // Controller of the common-address table, whose row 0 is the header with the registered
    // address.
    VLAddEmailViewController *common() { return page.addEmailViewController(); }
    QTableWidget *commonTable() { return common()->tableView(); }
    QTableWidget *sendTable() { return page.sendEmailViewController()->tableView(); }
    QAbstractButton *addButton() { return part<QAbstractButton>(view(), "addEmailButton"); }
    QAbstractButton *removeButton() { return part<QAbstractButton>(view(), "removeEmailButton"); }
    // Text such as "4/5": the number of notification addresses, not counting the registered one,
    // out of five.
    QString counter() { return part<QLabel>(view(), "addresseeCountLabel")->text(); }
    QLineEdit *inputField()
    {
        // Takes the cell whose index equals the number of common addresses and returns its text
        // field. It gives null when cellAtRow has no such cell, which runStep checks before
        // typing.
        VLAddEmailCellView *cell = common()->cellAtRow(int(common()->commonEmailList().size()));
        return cell ? cell->textLabel() : nullptr;
    }
    // Queued work done, and no request of the page on its way.
    void settleDown()
    {
        // Events are processed first so that a request a step has just queued has started before
        // busy and loading are read.
        QCoreApplication::processEvents();
        if (!vlWaitUntil([this] { return !page.isBusy() && !page.isLoading(); }))
            qFatal("the e-mail page stays busy");
        // A second pass delivers the work queued by the replies that have just finished.
        QCoreApplication::processEvents();
    }
};

QString registered()
{
    return demoAccount(*simulator).Email;
}

void setServerLists(const QStringList &emails, const QStringList &sends)
{
    // Writes straight into the simulator's store for the signed-in account, so the next read the
    // page makes returns these lists.
    VLSimEmailSettings &settings = simulator->store().memories.emailSettings[demoAccount(*simulator).Account];
    settings.Emails = emails;
    settings.SendEmails = sends;
}

const VLSimEmailSettings &serverLists()
{
    return simulator->store().memories.emailSettings[demoAccount(*simulator).Account];
}

// "REG" stands for the account's registered address.
QStringList withRegistered(const QString &list)
{
    QStringList items = list.split(u',', Qt::SkipEmptyParts);
    for (QString &item : items)
        item.replace(QStringLiteral("REG"), registered());
    return items;
}

// The address changes sent so far, as "Action:address".
QStringList changesSent()
{
    QStringList sent;
    for (const VLSimJournalEntry &entry : simulator->sim().journal()) {
        if (entry.controller != tovikEmail || entry.action == QStringLiteral("TovikEmailInfo"))
            continue;
        const QJsonArray emails = entry.params.value(QStringLiteral("emails")).toArray();
        sent.append(entry.action + u':' + (emails.isEmpty() ? QString() : emails.first().toString()));
    }
    return sent;
}

// Turns C string literals into a QStringList so that data rows can write texts({}) and
// texts({"add"}).
QStringList texts(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list.append(QString::fromUtf8(item));
    return list;
}

void runStep(EmailPage &page, const QString &step)
{
    const QString verb = step.section(u' ', 0, 0);
    const QString argument = step.section(u' ', 1);
    if (verb == QStringLiteral("common")) {
        clickRow(page.commonTable(), argument.toInt());
    } else if (verb == QStringLiteral("send")) {
        clickRow(page.sendTable(), argument.toInt());
    } else if (verb == QStringLiteral("addRecipient")) {
        pressThroughWindow(part<QAbstractButton>(page.view(), "addAddresseeButton"));
    } else if (verb == QStringLiteral("type")) {
        QVERIFY(page.inputField());
        QTest::keyClicks(page.inputField(), argument);
    } else if (verb == QStringLiteral("return")) {
        QVERIFY(page.inputField());
        QTest::keyClick(page.inputField(), Qt::Key_Return);
    } else if (verb == QStringLiteral("confirm")) {
        // Uses the same cell as inputField and presses its action button instead of Return.
        VLAddEmailCellView *cell = page.common()->cellAtRow(int(page.common()->commonEmailList().size()));
        QVERIFY(cell);
        pressThroughWindow(cell->actionButton());
    } else if (verb == QStringLiteral("delete")) {
        VLAddEmailCellView *cell = page.common()->cellAtRow(argument.toInt());
        QVERIFY(cell);
        // The row's action button is only shown while the pointer is over the row, so the hover
        // comes first and the button's visibility is checked before the press.
        hover(cell);
        QVERIFY(cell->actionButton()->isVisible());
        pressThroughWindow(cell->actionButton());
    } else if (verb == QStringLiteral("add")) {
        pressThroughWindow(page.addButton());
    } else if (verb == QStringLiteral("remove")) {
        pressThroughWindow(page.removeButton());
    } else if (verb == QStringLiteral("outside")) {
        pressThroughWindow(part<QLabel>(page.view(), "notificationLabel"));
    } else if (verb == QStringLiteral("outsideApp")) {
        // What the event service reports when the application loses activation.
        page.page.eventServiceDidSendEvent(KREventService::defaultService(), nullptr);
    } else if (verb == QStringLiteral("switch")) {
        pressThroughWindow(part<QAbstractButton>(page.view(), "openNotificationButton"));
    } else {
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
    // Each step ends settled, so the next step and the final checks see finished requests and
    // closed overlays.
    page.settleDown();
}

} // namespace

class tst_email_page : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { simulator = std::make_unique<VLSimFixture>(); }
    void cleanupTestCase() { simulator.reset(); }
    void init()
    {
        VLWidgetFixture::signIn(*simulator);
        // Only the journal is cleared here. Scripts, holds and account changes are undone by the
        // tests that set them.
        simulator->sim().clearJournal();
    }

    void steps_data();
    void steps();
    void addressPattern_data();
    void addressPattern();
    void staleIndexAfterDelete();
    void showReadsAccountThenLists();
    void failedAccountReadLeavesLists();
    void appendEndedByEventDropsTheAddress();
    void codeAnswersShowTheirOwnTexts_data();
    void codeAnswersShowTheirOwnTexts();
    void deleteWorksAgainAfterItsRequestSettles_data();
    void deleteWorksAgainAfterItsRequestSettles();
    void changesGivenUpOnShowWhatTheServerHolds_data();
    void changesGivenUpOnShowWhatTheServerHolds();
    void logoutTakesWhatThePageHadReady();
    void aLongAddressIsCutWithItsWholeTextInTheTooltip();
};

// "scripted" names one action and the code it answers once. "TovikEmailAppend=2" becomes a
// successful reply whose Code is "2", and "-" becomes a service failure 4005, shown by the alert
// keys "2" and "DelectFail". "answer" is the button pressed on the remove confirmation. The common
// and send columns join the page's lists with commas, without the registered address.
void tst_email_page::steps_data()
{
    QTest::addColumn<QString>("emails"); // the server's common addresses
    QTest::addColumn<QString>("sends");  // the server's send-to addresses
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<qint64>("answer");    // to "AlertConfirmDelect"
    QTest::addColumn<QString>("scripted"); // "Action=Code": the web host answers that code once
    QTest::addColumn<QString>("common");   // the common rows after the header
    QTest::addColumn<QString>("send");
    QTest::addColumn<QString>("counter");
    QTest::addColumn<bool>("addOn");
    QTest::addColumn<bool>("removeOn");
    QTest::addColumn<QStringList>("changes"); // "Action:address" sent
    QTest::addColumn<QStringList>("alerts");

    const qint64 ok = VLModalResponse::FirstButton;
    const qint64 cancel = VLModalResponse::SecondButton;
    // The registered address is in both server lists, yet it appears in neither page list and is
    // not counted, which is why four others give "4/5".
    QTest::newRow("registered and four to send: 4/5, nothing on, registered only in the header")
        << "REG,a@x.com,b@x.com,c@x.com,d@x.com"
        << "REG,a@x.com,b@x.com,c@x.com,d@x.com" << texts({}) << ok << ""
        << "a@x.com,b@x.com,c@x.com,d@x.com"
        << "a@x.com,b@x.com,c@x.com,d@x.com"
        << "4/5" << false << false << texts({}) << texts({});
    QTest::newRow("choosing a common address turns Add on") << "REG,a@x.com"
                                                            << "" << texts({"common 1"}) << ok << ""
                                                            << "a@x.com"
                                                            << ""
                                                            << "0/5" << true << false << texts({}) << texts({});
    // Clicking header row 0 after row 1 deselects the address, so Add goes off again.
    QTest::newRow("the header row is no address to add") << "REG,a@x.com"
                                                         << "" << texts({"common 1", "common 0"}) << ok << ""
                                                         << "a@x.com"
                                                         << ""
                                                         << "0/5" << false << false << texts({}) << texts({});
    QTest::newRow("five to send: choosing a common address leaves Add off")
        << "a@x.com,b@x.com,c@x.com,d@x.com,e@x.com,f@x.com"
        << "a@x.com,b@x.com,c@x.com,d@x.com,e@x.com" << texts({"common 6"}) << ok << ""
        << "a@x.com,b@x.com,c@x.com,d@x.com,e@x.com,f@x.com"
        << "a@x.com,b@x.com,c@x.com,d@x.com,e@x.com"
        << "5/5" << false << false << texts({}) << texts({});
    QTest::newRow("Add sends the chosen address and reloads")
        << "REG,a@x.com,b@x.com"
        << "" << texts({"common 2", "add"}) << ok << ""
        << "a@x.com,b@x.com"
        << "b@x.com"
        << "1/5" << false << false << texts({"TovikEmailSendAppend:b@x.com"}) << texts({"Success"});
    QTest::newRow("Add refused by the web host shows its code")
        << "REG,a@x.com"
        << "" << texts({"common 1", "add"}) << ok << "TovikEmailSendAppend=2"
        << "a@x.com"
        << ""
        << "0/5" << false << false << texts({"TovikEmailSendAppend:a@x.com"}) << texts({"2"});
    QTest::newRow("a press on the other table turns Add off") << "REG,a@x.com"
                                                              << "a@x.com" << texts({"common 1", "send 0"}) << ok << ""
                                                              << "a@x.com"
                                                              << "a@x.com"
                                                              << "1/5" << false << true << texts({}) << texts({});
    QTest::newRow("a press on the remove button itself leaves Add on")
        << "REG,a@x.com"
        << "" << texts({"common 1", "remove"}) << ok << ""
        << "a@x.com"
        << ""
        << "0/5" << true << false << texts({}) << texts({});
    QTest::newRow("a press outside turns Add off") << "REG,a@x.com"
                                                   << "" << texts({"common 1", "outside"}) << ok << ""
                                                   << "a@x.com"
                                                   << ""
                                                   << "0/5" << false << false << texts({}) << texts({});
    QTest::newRow("remove asks, and Cancel changes nothing")
        << "REG,a@x.com"
        << "a@x.com" << texts({"send 0", "remove"}) << cancel << ""
        << "a@x.com"
        << "a@x.com"
        << "1/5" << false << true << texts({}) << texts({"AlertConfirmDelect"});
    QTest::newRow("remove asks, and OK removes") << "REG,a@x.com"
                                                 << "a@x.com" << texts({"send 0", "remove"}) << ok << ""
                                                 << "a@x.com"
                                                 << ""
                                                 << "0/5" << false << false << texts({"TovikEmailSendRemove:a@x.com"})
                                                 << texts({"AlertConfirmDelect", "Success"});
    // Deleting a common address also drops it from the send list, as both the expected lists and
    // the server's lists after the reload show. No confirmation is asked.
    QTest::newRow("delete asks nothing and reloads")
        << "REG,a@x.com,b@x.com"
        << "a@x.com" << texts({"delete 1"}) << ok << ""
        << "b@x.com"
        << ""
        << "0/5" << false << false << texts({"TovikEmailRemove:a@x.com"}) << texts({"DelectSuccess"});
    QTest::newRow("delete refused") << "REG,a@x.com"
                                    << "" << texts({"delete 1"}) << ok << "TovikEmailRemove=-"
                                    << "a@x.com"
                                    << ""
                                    << "0/5" << false << false << texts({"TovikEmailRemove:a@x.com"})
                                    << texts({"DelectFail"});
    // The second Return comes after the first append has settled and closed the input row, and it
    // sends nothing more.
    QTest::newRow("Return twice sends one append")
        << "REG"
        << "" << texts({"addRecipient", "type n@x.com", "return", "return"}) << ok << ""
        << "n@x.com"
        << ""
        << "0/5" << false << false << texts({"TovikEmailAppend:n@x.com"}) << texts({"AddSuccess"});
    QTest::newRow("the confirm image adds too")
        << "REG"
        << "" << texts({"addRecipient", "type n@x.com", "confirm"}) << ok << ""
        << "n@x.com"
        << ""
        << "0/5" << false << false << texts({"TovikEmailAppend:n@x.com"}) << texts({"AddSuccess"});
    // The refused address is neither kept in the page's list nor on the server, and the alert key
    // is the code itself.
    QTest::newRow("an append the web host refuses drops the address")
        << "REG,a@x.com"
        << "" << texts({"addRecipient", "type n@x.com", "return"}) << ok << "TovikEmailAppend=2"
        << "a@x.com"
        << ""
        << "0/5" << false << false << texts({"TovikEmailAppend:n@x.com"}) << texts({"2"});
    QTest::newRow("a press outside closes the input row")
        << "REG,a@x.com"
        << "" << texts({"addRecipient", "type n@x", "outside"}) << ok << ""
        << "a@x.com"
        << ""
        << "0/5" << false << false << texts({}) << texts({});
    QTest::newRow("leaving the application closes the input row")
        << "REG,a@x.com"
        << "" << texts({"addRecipient", "outsideApp"}) << ok << ""
        << "a@x.com"
        << ""
        << "0/5" << false << false << texts({}) << texts({});
    QTest::newRow("choosing a row closes the input row and keeps the choice")
        << "REG,a@x.com"
        << "" << texts({"addRecipient", "common 1"}) << ok << ""
        << "a@x.com"
        << ""
        << "0/5" << true << false << texts({}) << texts({});
    QTest::newRow("the switch sends nothing") << "REG,a@x.com"
                                              << "" << texts({"switch"}) << ok << ""
                                              << "a@x.com"
                                              << ""
                                              << "0/5" << false << false << texts({}) << texts({});
}

void tst_email_page::steps()
{
    QFETCH(QString, emails);
    QFETCH(QString, sends);
    QFETCH(QStringList, steps);
    QFETCH(qint64, answer);
    QFETCH(QString, scripted);
    setServerLists(withRegistered(emails), withRegistered(sends));
    // Splits "Action=Code" at the first "=", for example "TovikEmailSendAppend=2" into the action
    // and "2".
    if (!scripted.isEmpty()) {
        const QString action = scripted.section(u'=', 0, 0);
        const QString code = scripted.section(u'=', 1);
        simulator->sim().script(tovikEmail, action,
                                code == QStringLiteral("-") ? VLSimReply::fail(4005, QStringLiteral("refused"))
                                                            : VLSimReply::ok({{QStringLiteral("Code"), code}}));
    }
    VLScriptedModalHost modal;
    // Only the remove confirmation is answered from the row. Other alerts are just recorded.
    modal.answerAlert(QStringLiteral("AlertConfirmDelect"), answer);
    // Read before the page opens so the check at the end can tell whether a "switch" step flipped
    // the setting exactly once.
    const bool switchBefore = VLMainDataModel::shareModel()->userSetting()->isShowEmailAlert();
    EmailPage page;
    QCOMPARE(page.common()->cellAtRow(0)->textLabel()->text(), QStringLiteral("Registered address: ") + registered());
    for (const QString &step : std::as_const(steps)) {
        runStep(page, step);
        // runStep's failures return only from runStep, so the loop stops here instead of checking
        // a half-run sequence.
        if (QTest::currentTestFailed())
            return;
    }

    QTEST(page.common()->commonEmailList().join(u','), "common");
    QTEST(page.page.sendEmailViewController()->sendEmailList().join(u','), "send");
    // The table holds the header plus one row per address, which also shows that no input row is
    // left open.
    QCOMPARE(page.commonTable()->rowCount(), page.common()->commonEmailList().size() + 1);
    QVERIFY(!page.common()->isEditing());
    QTEST(page.counter(), "counter");
    QTEST(page.addButton()->isEnabled(), "addOn");
    QTEST(page.removeButton()->isEnabled(), "removeOn");
    // What the page shows is what the service holds.
    QStringList serverCommon = serverLists().Emails;
    QStringList serverSend = serverLists().SendEmails;
    // The page shows the registered address only in the header, so it is taken out of the server's
    // lists before comparing.
    serverCommon.removeAll(registered());
    serverSend.removeAll(registered());
    QCOMPARE(page.common()->commonEmailList(), serverCommon);
    QCOMPARE(page.page.sendEmailViewController()->sendEmailList(), serverSend);
    QTEST(changesSent(), "changes");
    QTEST(alertKeys(modal), "alerts");
    QCOMPARE(VLMainDataModel::shareModel()->userSetting()->isShowEmailAlert(),
             switchBefore != steps.contains(QStringLiteral("switch")));
    QVERIFY(!overlayCovers(&page.window));
}

void tst_email_page::addressPattern_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("alert");
    QTest::newRow("long top level") << "x@y.email"
                                    << "AddSuccess";
    QTest::newRow("six letters") << "x@y.travel"
                                 << "AddSuccess";
    QTest::newRow("sub-domain") << "first.last+tag@mail.y.co"
                                << "AddSuccess";
    QTest::newRow("no dot after @") << "x@localhost"
                                    << "WrongEmail";
    QTest::newRow("one-letter top level") << "x@y.c"
                                          << "WrongEmail";
    QTest::newRow("no @") << "x.y.com"
                          << "WrongEmail";
    QTest::newRow("matched whole: a blank before") << " x@y.com"
                                                   << "WrongEmail";
    QTest::newRow("matched whole: text after") << "x@y.com;z@y.com"
                                               << "WrongEmail";
    QTest::newRow("the registered address") << "REG"
                                            << "WrongEmail";
    QTest::newRow("empty") << ""
                           << "EnterEmail";
}

void tst_email_page::addressPattern()
{
    QFETCH(QString, typed);
    QFETCH(QString, alert);
    typed.replace(QStringLiteral("REG"), registered());
    // Only the registered address is on the server, so the common list starts empty and a taken
    // address is its only entry.
    setServerLists({registered()}, {});
    VLScriptedModalHost modal;
    EmailPage page;
    runStep(page, QStringLiteral("addRecipient"));
    QTest::keyClicks(page.inputField(), typed);
    runStep(page, QStringLiteral("return"));
    QCOMPARE(alertKeys(modal), QStringList{alert});
    const bool taken = alert == QStringLiteral("AddSuccess");
    QCOMPARE(changesSent(), taken ? QStringList{QStringLiteral("TovikEmailAppend:") + typed} : QStringList{});
    QCOMPARE(page.common()->commonEmailList(), taken ? QStringList{typed} : QStringList{});
    QVERIFY(!page.common()->isEditing());
}

void tst_email_page::staleIndexAfterDelete()
{
    // Chosen: c, the third common address. Deleting a (above it) must not leave Add sending
    // the address that has moved into c's old place, nor read past the shorter list.
    setServerLists({registered(), QStringLiteral("a@x.com"), QStringLiteral("b@x.com"), QStringLiteral("c@x.com")}, {});
    VLScriptedModalHost modal;
    EmailPage page;
    runStep(page, QStringLiteral("common 3"));
    // addIndex counts from the first address, not the table row: row 3 is index 2.
    QCOMPARE(page.page.addIndex(), 2);
    QVERIFY(page.addButton()->isEnabled());
    runStep(page, QStringLiteral("delete 1"));
    QCOMPARE(page.common()->commonEmailList(), (QStringList{QStringLiteral("b@x.com"), QStringLiteral("c@x.com")}));
    // After the reload the choice is dropped, not left pointing at index 2, which would now be
    // past the end of the two-address list.
    QCOMPARE(page.page.addIndex(), -1);
    QVERIFY(!page.addButton()->isEnabled());
    QVERIFY(page.commonTable()->selectionModel()->selectedRows().isEmpty());
    // Called directly to show that Add with no choice sends nothing: the only change sent is the
    // delete.
    page.page.addEmailButtonAction();
    page.settleDown();
    QCOMPARE(changesSent(), QStringList{QStringLiteral("TovikEmailRemove:a@x.com")});

    // The same for the send-to list, shortened on the server while the page was away.
    setServerLists({registered(), QStringLiteral("a@x.com"), QStringLiteral("b@x.com")},
                   {QStringLiteral("a@x.com"), QStringLiteral("b@x.com")});
    // Hiding and showing the page makes it read the account and the lists again, as
    // showReadsAccountThenLists shows.
    page.view()->hide();
    page.view()->show();
    page.settleDown();
    runStep(page, QStringLiteral("send 1"));
    QCOMPARE(page.page.removeIndex(), 1);
    setServerLists({registered(), QStringLiteral("a@x.com")}, {QStringLiteral("a@x.com")});
    page.view()->hide();
    page.view()->show();
    page.settleDown();
    QCOMPARE(page.page.removeIndex(), -1);
    // With no valid choice, remove neither asks for confirmation nor sends anything, so the
    // journal still holds only the earlier delete.
    page.page.removeEmailButtonAction();
    page.settleDown();
    QCOMPARE(changesSent(), QStringList{QStringLiteral("TovikEmailRemove:a@x.com")});
    QVERIFY(!alertKeys(modal).contains(QStringLiteral("AlertConfirmDelect")));
}

void tst_email_page::showReadsAccountThenLists()
{
    // The account's address changed on the server: the header and the lists follow it.
    VLSimAccount &account = demoAccount(*simulator);
    const QString before = account.Email;
    account.Email = QStringLiteral("renamed@x.com");
    setServerLists({QStringLiteral("renamed@x.com"), before}, {QStringLiteral("renamed@x.com")});
    VLScriptedModalHost modal;
    EmailPage page;
    QStringList order;
    for (const VLSimJournalEntry &entry : simulator->sim().journal())
        order.append(entry.action);
    // The account read comes first and the lists after it, so the header and the filtering use the
    // new address.
    QCOMPARE(order, (QStringList{QStringLiteral("GetAccount"), QStringLiteral("TovikEmailInfo")}));
    QCOMPARE(VLMainDataModel::shareModel()->currentUser()->Email, QStringLiteral("renamed@x.com"));
    QCOMPARE(page.common()->commonEmailList(), QStringList{before});
    QCOMPARE(page.common()->cellAtRow(0)->textLabel()->text(), QStringLiteral("Registered address: renamed@x.com"));
    // The send list's only entry is the registered address, which is never counted, so the counter
    // shows 0/5.
    QCOMPARE(page.counter(), QStringLiteral("0/5"));
    // The simulator is shared across tests, so the account's address is put back.
    account.Email = before;
}

void tst_email_page::failedAccountReadLeavesLists()
{
    setServerLists({registered(), QStringLiteral("a@x.com")}, {});
    VLScriptedModalHost modal;
    EmailPage page;
    QCOMPARE(page.common()->commonEmailList(), QStringList{QStringLiteral("a@x.com")});
    setServerLists({registered()}, {});
    simulator->sim().clearJournal();
    // Only the next GetAccount fails. The page shows its code, does not read the lists, and keeps
    // what it showed before even though the server's list is now empty.
    simulator->sim().script(QStringLiteral("api/User"), QStringLiteral("GetAccount"),
                            VLSimReply::fail(4005, QStringLiteral("no")));
    page.view()->hide();
    page.view()->show();
    page.settleDown();
    QCOMPARE(alertKeys(modal), QStringList{QStringLiteral("4005")});
    QVERIFY(!simulator->sim().last(tovikEmail, QStringLiteral("TovikEmailInfo")));
    QCOMPARE(page.common()->commonEmailList(), QStringList{QStringLiteral("a@x.com")});
}

void tst_email_page::appendEndedByEventDropsTheAddress()
{
    setServerLists({registered()}, {});
    VLScriptedModalHost modal;
    EmailPage page;
    simulator->sim().injectFault(tovikEmail, QStringLiteral("TovikEmailAppend"), VLSimFault::ServiceCode1202);
    runStep(page, QStringLiteral("addRecipient"));
    runStep(page, QStringLiteral("type n@x.com"));
    // Pressed with keyClick instead of runStep so the overlay can be checked before settleDown
    // waits the request out.
    QTest::keyClick(page.inputField(), Qt::Key_Return);
    QVERIFY(overlayCovers(&page.window));
    page.settleDown();
    QVERIFY(!overlayCovers(&page.window));
    QVERIFY(!page.common()->isEditing());
    QCOMPARE(page.common()->commonEmailList(), QStringList{});
    QVERIFY(!alertKeys(modal).contains(QStringLiteral("AddSuccess")));
}

void tst_email_page::codeAnswersShowTheirOwnTexts_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    // "" for the general text followed by the code.
    QTest::addColumn<QString>("shown");
    // An empty "shown" means the page's general error text followed by "[ErrorCode:<code>]". When
    // the server sends a Message and the code has no text of its own, the message is shown with
    // "[ErrorCode:9]" appended.
    QTest::newRow("address already listed") << "TovikEmailAppend"
                                            << "2"
                                            << ""
                                            << "This address is already in the list.";
    // The global text of the service code 3 is about files.
    QTest::newRow("five recipients at most") << "TovikEmailSendAppend"
                                             << "3"
                                             << ""
                                             << "Notifications can go to at most five addresses.";
    QTest::newRow("a code without a text, with the server's words") << "TovikEmailSendAppend"
                                                                    << "9"
                                                                    << "Mailbox blocked"
                                                                    << "Mailbox blocked[ErrorCode:9]";
    QTest::newRow("a code without a text") << "TovikEmailAppend"
                                           << "8"
                                           << ""
                                           << "";
}

void tst_email_page::codeAnswersShowTheirOwnTexts()
{
    QFETCH(QString, action);
    QFETCH(QString, code);
    QFETCH(QString, message);
    QFETCH(QString, shown);
    setServerLists({registered(), QStringLiteral("a@x.com")}, {});
    QJsonObject answer{{QStringLiteral("Code"), code}};
    if (!message.isEmpty())
        answer.insert(QStringLiteral("Message"), message);
    simulator->sim().script(tovikEmail, action, VLSimReply::ok(answer));
    VLScriptedModalHost modal;
    EmailPage page;
    // Common-list appends go through the input row. Send-list appends choose common row 1 and
    // press Add.
    if (action == QStringLiteral("TovikEmailAppend")) {
        runStep(page, QStringLiteral("addRecipient"));
        runStep(page, QStringLiteral("type n@x.com"));
        runStep(page, QStringLiteral("return"));
    } else {
        runStep(page, QStringLiteral("common 1"));
        runStep(page, QStringLiteral("add"));
    }
    QCOMPARE(alertKeys(modal), QStringList{code});
    const QString text = modal.lastAlert().request.messageText;
    // For example code "8" with no message is expected as the localized AlertGeneralError text
    // followed by "[ErrorCode:8]".
    QCOMPARE(text,
             shown.isEmpty() ? page.page.localizedStringForKey(QStringLiteral("AlertGeneralError"))
                     + QStringLiteral("[ErrorCode:%1]").arg(code)
                             : shown);
    QVERIFY(text != code);
}

// The fault is stored as an int for the data table, and -1 is a placeholder for the refused row,
// which scripts a failure instead.
void tst_email_page::deleteWorksAgainAfterItsRequestSettles_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<bool>("refused");
    QTest::newRow("maintenance event") << int(VLSimFault::ServiceCode1101) << false;
    QTest::newRow("no answer, given up") << int(VLSimFault::NoAnswer) << false;
    QTest::newRow("refused") << -1 << true;
}

void tst_email_page::deleteWorksAgainAfterItsRequestSettles()
{
    QFETCH(int, fault);
    QFETCH(bool, refused);
    setServerLists({registered(), QStringLiteral("a@x.com"), QStringLiteral("b@x.com")}, {});
    const QString remove = QStringLiteral("TovikEmailRemove");
    if (refused)
        simulator->sim().script(tovikEmail, remove, VLSimReply::fail(4005, QStringLiteral("refused")));
    else
        simulator->sim().injectFault(tovikEmail, remove, VLSimFault(fault));
    // A silent server is given up on soon.
    struct ShortTimeout
    {
        VLConfiguration kept = VLConfiguration::current();
        ShortTimeout()
        {
            // Only the page's own short time-out can end the wait.
            VLConfiguration::current().timeoutInterval = 600;
            // vlScaledTimeout(300) is divided by 1000.0 because startupTimeoutInterval is given in
            // seconds.
            VLConfiguration::current().startupTimeoutInterval = vlScaledTimeout(300) / 1000.0;
        }
        ~ShortTimeout() { VLConfiguration::current() = kept; }
    } shortTimeout;
    VLScriptedModalHost modal;
    EmailPage page;
    runStep(page, QStringLiteral("delete 1"));
    // The first delete ended without a change on the server, yet it is the same row whose button
    // must work again afterwards.
    QCOMPARE(changesSent(), QStringList{remove + QStringLiteral(":a@x.com")});
    // The same row's delete button, once more: this time the server answers.
    runStep(page, QStringLiteral("delete 1"));
    QCOMPARE(changesSent(), (QStringList{remove + QStringLiteral(":a@x.com"), remove + QStringLiteral(":a@x.com")}));
    QCOMPARE(page.common()->commonEmailList(), QStringList{QStringLiteral("b@x.com")});
}

// A change given up on may have been made all the same (here the server made it at once and
// kept only its answer back): once the time-out alert closes the page shows the server's lists.
void tst_email_page::changesGivenUpOnShowWhatTheServerHolds_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("common");
    QTest::addColumn<QStringList>("send");
    const QString a = QStringLiteral("a@x.com");
    const QString b = QStringLiteral("b@x.com");
    QTest::newRow("delete a common address")
        << QStringLiteral("TovikEmailRemove") << QStringList{QStringLiteral("delete 1")} << QStringList{b}
        << QStringList{b};
    // The server appends the chosen address after the existing one, so the send list becomes b
    // then a.
    QTest::newRow("add an address to the send list")
        << QStringLiteral("TovikEmailSendAppend") << QStringList{QStringLiteral("common 1"), QStringLiteral("add")}
        << QStringList{a, b} << QStringList{b, a};
    QTest::newRow("remove one from the send list")
        << QStringLiteral("TovikEmailSendRemove") << QStringList{QStringLiteral("send 0"), QStringLiteral("remove")}
        << QStringList{a, b} << QStringList();
}

void tst_email_page::changesGivenUpOnShowWhatTheServerHolds()
{
    QFETCH(QString, action);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, common);
    QFETCH(QStringList, send);
    // The configuration is restored by the guard on every exit from the test.
    setServerLists({registered(), QStringLiteral("a@x.com"), QStringLiteral("b@x.com")}, {QStringLiteral("b@x.com")});
    const auto restore = qScopeGuard([kept = VLConfiguration::current()] { VLConfiguration::current() = kept; });
    VLConfiguration::current().timeoutInterval = 600;
    VLConfiguration::current().startupTimeoutInterval = vlScaledSeconds(0.3);
    // The held request is carried out by the server but left unanswered, so the page's time-out
    // ends the wait. Either the time-out key or DelectFail is accepted.
    simulator->sim().hold(tovikEmail, action);
    VLScriptedModalHost modal;
    modal.answerAlert(QStringLiteral("AlertConfirmDelect"), VLModalResponse::FirstButton);
    EmailPage page;
    for (const QString &step : std::as_const(steps))
        runStep(page, step);
    const QStringList keys = alertKeys(modal);
    QVERIFY2(keys.contains(QStringLiteral("-1001")) || keys.contains(QStringLiteral("DelectFail")),
             qPrintable(keys.join(u',')));
    const std::optional<VLSimJournalEntry> sent = simulator->sim().last(tovikEmail, action);
    // closedByClient shows that the page, not the server, ended the request.
    QVERIFY(sent && sent->closedByClient);
    QCOMPARE(page.common()->commonEmailList(), common);
    QCOMPARE(page.page.sendEmailViewController()->sendEmailList(), send);
    // Lets the held request finish so it does not stay open on the shared simulator.
    simulator->sim().release(tovikEmail, action);
}

void tst_email_page::logoutTakesWhatThePageHadReady()
{
    setServerLists({registered(), QStringLiteral("a@x.com")}, {QStringLiteral("a@x.com")});
    VLScriptedModalHost modal;
    modal.answerAlert(QStringLiteral("AlertConfirmDelect"), VLModalResponse::FirstButton);
    {
        EmailPage page;
        // The user signs out while the remove question is up, then answers OK.
        modal.setDuringModal([&] {
            modal.setDuringModal({});
            KRSession::endCurrent();
        });
        runStep(page, QStringLiteral("send 0"));
        runStep(page, QStringLiteral("remove"));
        QCOMPARE(alertKeys(modal), QStringList{QStringLiteral("AlertConfirmDelect")});
        settle();
        QCOMPARE(changesSent(), QStringList());
        QVERIFY(!overlayCovers(&page.window));
        // Answering OK after the sign-out sent no remove, and the server still holds the address.
        QCOMPARE(serverLists().SendEmails, QStringList{QStringLiteral("a@x.com")});
    }

    // An input row being typed in goes with its sign-in.
    VLWidgetFixture::signIn(*simulator);
    EmailPage page;
    runStep(page, QStringLiteral("addRecipient"));
    runStep(page, QStringLiteral("type n@x.com"));
    QVERIFY(page.common()->isEditing());
    // Ending the session closes the open input row at once, drops the typed address and leaves Add
    // off.
    KRSession::endCurrent();
    QVERIFY(!page.common()->isEditing());
    QCOMPARE(page.common()->commonEmailList(), QStringList{QStringLiteral("a@x.com")});
    QVERIFY(!page.addButton()->isEnabled());
}

QTEST_MAIN(tst_email_page)
#include "tst_email_page.moc"

// An address longer than its row ends in "…" and shows whole in its tooltip; the pointer over
// the row still brings the delete button, and a short one shows as it is.
void tst_email_page::aLongAddressIsCutWithItsWholeTextInTheTooltip()
{
    // 120 "x" characters plus the domain, long enough that the row cannot show the address whole.
    const QString longAddress = QString(120, u'x') + QStringLiteral("@example-of-a-long-domain.com");
    // The long address is the first common address, so it sits at row 1 under the header and the
    // short one at row 2.
    setServerLists({longAddress, QStringLiteral("short@x.com")}, {});
    EmailPage page;
    QVERIFY(VLUserInput::showWindow(&page.window));
    page.settleDown();
    VLAddEmailCellView *cut = page.common()->cellAtRow(1);
    QVERIFY(cut);
    // A row with an address shows it in addressLabel and hides textLabel.
    QVERIFY(cut->addressLabel()->isVisible());
    QVERIFY(!cut->textLabel()->isVisible());
    QVERIFY(cut->addressLabel()->text().endsWith(QChar(0x2026)));
    // Zero-width spaces (U+200B) are removed from the tooltip before the search, so the long
    // address is matched as one string.
    QVERIFY(cut->addressLabel()->toolTip().remove(QChar(0x200B)).contains(longAddress));
    QCOMPARE(page.common()->cellAtRow(2)->addressLabel()->text(), QStringLiteral("short@x.com"));
    QVERIFY(page.common()->cellAtRow(2)->addressLabel()->toolTip().isEmpty());
    hover(cut);
    QVERIFY(cut->actionButton()->isVisible());
    // The shortened label ends before the delete button starts, so the two do not overlap.
    QVERIFY(cut->addressLabel()->geometry().right() < cut->actionButton()->geometry().left());
}
