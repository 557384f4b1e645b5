/*
 * Tests the settings container inside the home window against a simulated service. One simulator
 * fixture lives for the whole run. Each test first signs in and then clears the simulator's
 * journal, so request counts start at zero. Home owns a home window controller, closes its window
 * when destroyed, and gives the container, the e-mail page and the page on show. choose() clicks a
 * side-list row and drains events, so the switch has happened before the next check. sent(),
 * serverEmails() and serverSendEmails() read the journal and the stored e-mail settings, to check
 * what the pages asked for and what they changed at the service.
 */
#include "home/shell/VLHomeWindowController.h"
#include "settings/VLSettingViewController.h"

#include "VLSettingsPageFixture.h"

#include "app/state/VLMainDataModel.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSet>
#include <QTableWidget>
#include <QToolButton>

using namespace VLSettingsPageFixture;

namespace {

// Shared by every test: it is made in initTestCase and reset in cleanupTestCase, and each helper
// below dereferences it.
std::unique_ptr<VLSimFixture> simulator;

struct Home
{
    std::unique_ptr<VLHomeWindowController> home = std::make_unique<VLHomeWindowController>();
    // Closing here keeps one test row's window from staying open into the next row.
    ~Home() { home->closeHomeWindow(); }

    VLSettingViewController *container() const
    {
        // qobject_cast gives null when the home window's setting controller is not a
        // VLSettingViewController. shownPage() checks for that, but email() and choose()
        // dereference it, so call them only once a settings page has been shown.
        return qobject_cast<VLSettingViewController *>(home->settingViewController());
    }
    VLEmailSettingViewController *email() const { return container()->emailViewController(); }
    QObject *shownPage() const { return container() ? container()->displayingViewController() : nullptr; }
    // A press on the side list's row, through the window.
    void choose(int row) const
    {
        clickRow(container()->navigationController()->tableView(), row);
        // Draining events lets the click's handling finish before the caller compares the shown
        // page.
        QCoreApplication::processEvents();
    }
};

int sent(const QString &action)
{
    // Counts only entries that carry a non-zero HTTP status. For example, two GetAccount entries
    // with status 200 and one with 0 count as 2.
    int count = 0;
    for (const VLSimJournalEntry &entry : simulator->sim().journal())
        count += entry.action == action && entry.httpStatus != 0;
    return count;
}

// The e-mail page is done with its requests.
bool emailSettled(const Home &home)
{
    return !home.email()->isBusy() && !home.email()->isLoading();
}

QStringList serverEmails()
{
    // The simulator's stored common addresses for the demo account, that is, what the service
    // holds and not what the page shows.
    return simulator->store().memories.emailSettings[demoAccount(*simulator).Account].Emails;
}

QStringList serverSendEmails()
{
    return simulator->store().memories.emailSettings[demoAccount(*simulator).Account].SendEmails;
}

} // namespace

class tst_setting_container : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        simulator = std::make_unique<VLSimFixture>();
        // cleanupTestCase undoes this by registering an empty factory, so later test binaries
        // start without it.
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
        // Cleared after signing in, so the sign-in's own requests never enter the counts the tests
        // compare.
        simulator->sim().clearJournal();
    }

    void pageTypesOpenTheirPage_data();
    void pageTypesOpenTheirPage();
    void otherOperationsChangeNothing_data();
    void otherOperationsChangeNothing();
    void switchingKeepsTypedTextAndReloads();
    void emailSettingsEndToEnd();
};

void tst_setting_container::pageTypesOpenTheirPage_data()
{
    QTest::addColumn<qint32>("pageType");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("reads"); // what the page reads when it shows
    const QString account = QStringLiteral("GetAccount");
    // The e-mail page type 2 sits on side-list row 0. Showing it reads the account and the e-mail
    // info. The password and feedback pages read nothing.
    QTest::newRow("2: e-mail") << 2 << 0 << QStringList{account, QStringLiteral("TovikEmailInfo")};
    QTest::newRow("3: account") << 3 << 1 << QStringList{account, QStringLiteral("GetTransWordsById")};
    QTest::newRow("4: password") << 4 << 2 << QStringList{};
    QTest::newRow("5: feedback") << 5 << 3 << QStringList{};
}

void tst_setting_container::pageTypesOpenTheirPage()
{
    QFETCH(qint32, pageType);
    QFETCH(int, row);
    VLScriptedModalHost modal;
    // Declared after the modal host, so Home is destroyed first and the window closes while the
    // host still exists.
    Home home;
    home.home->showWindow(nullptr, pageType);
    VLSettingViewController *container = home.container();
    QVERIFY(container);
    QCOMPARE(home.home->displayingViewController(), container);

    // Kept in side-list row order, so pages[row] is the page the fetched page type should show.
    VLSettingsPageController *const pages[] = {container->emailViewController(), container->accountViewController(),
                                               container->changePwdViewController(),
                                               container->feedbackViewController()};
    QCOMPARE(home.shownPage(), pages[row]);
    for (VLSettingsPageController *page : pages)
        QCOMPARE(page->isShowUpInCurrentView(), page == pages[row]);
    QVERIFY(pages[row]->view()->isVisibleTo(home.home->contentView()));

    // Four rows, e-mail first and feedback last; the page's row is the chosen one.
    VLNavigationTableViewController *list = container->navigationController();
    QCOMPARE(list->tableView()->rowCount(), 4);
    // The navigation item for each row. The e-mail row's item is built from 0, not from its page
    // type 2. Rows 1 to 3 match their page types, for example row 1 gives 3, the account page.
    const qint32 operations[] = {0, 3, 4, 5};
    for (int r = 0; r < 4; ++r) {
        QCOMPARE(list->cellAtRow(r)->textField()->text(), VLNavigationTableViewItem(operations[r]).title());
        QCOMPARE(list->isRowSelected(r), r == row);
    }
    QCOMPARE(list->cellAtRow(0)->textField()->text(), QStringLiteral("E-mail notifications"));
    QCOMPARE(list->cellAtRow(3)->textField()->text(), QStringLiteral("Feedback"));
    QCOMPARE(container->tabTitle(), VLNavigationTableViewItem(operations[row]).title());
    QCOMPARE(container->mainTitle(), container->tabTitle());
    QFETCH(QStringList, reads);
    // Waits until the answered reads add up to the number expected. For the e-mail row that is 2,
    // one GetAccount and one TovikEmailInfo. An empty list passes at once.
    QVERIFY(vlWaitUntil([&] {
        int answered = 0;
        for (const QString &action : std::as_const(reads))
            answered += sent(action);
        return answered == reads.size();
    }));
    // The set of every journal action, answered or not. Comparing it shows that nothing beyond the
    // expected reads went out. Repeats collapse into one, so extra copies of an expected read are
    // not caught here.
    QSet<QString> actions;
    for (const VLSimJournalEntry &entry : simulator->sim().journal())
        actions.insert(entry.action);
    QCOMPARE(actions, QSet<QString>(reads.begin(), reads.end()));
}

void tst_setting_container::otherOperationsChangeNothing_data()
{
    QTest::addColumn<qint32>("operation");
    // Operations with no settings page of their own, plus 7, a value no row uses.
    QTest::newRow("buy order") << 1;
    QTest::newRow("my orders") << 2;
    QTest::newRow("log out") << 6;
    QTest::newRow("unknown") << 7;
}

void tst_setting_container::otherOperationsChangeNothing()
{
    QFETCH(qint32, operation);
    VLScriptedModalHost modal;
    Home home;
    // Starts on feedback (page type 5, row 3), so any change would show against a known page,
    // title and selection.
    home.home->showWindow(nullptr, 5);
    VLSettingViewController *container = home.container();
    const QString title = container->mainTitle();
    // The item is fed to the container directly, as the side list would pass it, without a click.
    container->updateSelfViewWithItem(VLNavigationTableViewItem(operation));
    QCOMPARE(home.shownPage(), container->feedbackViewController());
    QCOMPARE(container->mainTitle(), title);
    QCOMPARE(container->tabTitle(), title);
    QVERIFY(container->navigationController()->isRowSelected(3));
    QVERIFY(modal.alerts().isEmpty());
    // Still signed in: operation 6 must not log the user out from here.
    QVERIFY(VLMainDataModel::shareModel()->currentUser());
}

void tst_setting_container::switchingKeepsTypedTextAndReloads()
{
    VLScriptedModalHost modal;
    Home home;
    home.home->showWindow(nullptr, 4);
    VLSettingViewController *container = home.container();
    QWidget *password = container->changePwdViewController()->view();
    // Typed before leaving the page; it survives only if the container keeps and reuses this same
    // view.
    part<QLineEdit>(password, "originalPwdText")->setText(QStringLiteral("typed-old"));
    home.choose(3);
    QCOMPARE(home.shownPage(), container->feedbackViewController());
    QWidget *feedback = container->feedbackViewController()->view();
    part<QLineEdit>(feedback, "titleText")->setText(QStringLiteral("A title"));
    part<QPlainTextEdit>(feedback, "contentText")->setPlainText(QStringLiteral("Some words"));

    // Each show of the e-mail and account pages reads from the service again.
    home.choose(0);
    // The journal was cleared in init, and the password page read nothing, so this show is the
    // first TovikEmailInfo.
    QCOMPARE(home.shownPage(), container->emailViewController());
    QVERIFY(vlWaitUntil([&] { return emailSettled(home) && sent(QStringLiteral("TovikEmailInfo")) == 1; }));
    auto *notificationSwitch =
        part<QAbstractButton>(container->emailViewController()->view(), "openNotificationButton");
    // The switch is read from and written to the local user setting, so pressing it must flip that
    // value.
    const bool asked = VLMainDataModel::shareModel()->userSetting()->isShowEmailAlert();
    pressThroughWindow(notificationSwitch);
    QCOMPARE(VLMainDataModel::shareModel()->userSetting()->isShowEmailAlert(), !asked);
    home.choose(1);
    QCOMPARE(home.shownPage(), container->accountViewController());
    // GetAccount reaches 2: one from the e-mail show and one from the account show.
    QVERIFY(vlWaitUntil(
        [] { return sent(QStringLiteral("GetTransWordsById")) == 1 && sent(QStringLiteral("GetAccount")) == 2; }));

    home.choose(2);
    QCOMPARE(home.shownPage(), container->changePwdViewController());
    // The same widget object, not a rebuilt one, which is why the typed text is still there.
    QCOMPARE(container->changePwdViewController()->view(), password);
    QCOMPARE(part<QLineEdit>(password, "originalPwdText")->text(), QStringLiteral("typed-old"));
    home.choose(3);
    QCOMPARE(part<QLineEdit>(feedback, "titleText")->text(), QStringLiteral("A title"));
    QCOMPARE(part<QPlainTextEdit>(feedback, "contentText")->toPlainText(), QStringLiteral("Some words"));

    home.choose(0);
    // The second e-mail show reads again, bringing TovikEmailInfo to 2.
    QVERIFY(vlWaitUntil([&] { return emailSettled(home) && sent(QStringLiteral("TovikEmailInfo")) == 2; }));
    // The switch is the user setting: it stays as it was set, and sent nothing.
    QCOMPARE(notificationSwitch->isChecked(), !asked);
    home.choose(1);
    // GetAccount reaches 4: each of the two e-mail shows and each of the two account shows read it
    // once.
    QVERIFY(vlWaitUntil(
        [] { return sent(QStringLiteral("GetTransWordsById")) == 2 && sent(QStringLiteral("GetAccount")) == 4; }));
    // The page already on show is left as it is: nothing is read again.
    home.choose(1);
    // Gives a read that might have started the chance to reach the journal before counting.
    QCoreApplication::processEvents();
    QCOMPARE(sent(QStringLiteral("GetAccount")), 4);
    // 8 entries in all: 2 TovikEmailInfo, 2 GetTransWordsById and 4 GetAccount. So pressing the
    // switch sent no request.
    QCOMPARE(simulator->sim().journal().size(), 8);
}

void tst_setting_container::emailSettingsEndToEnd()
{
    // Removing the stored e-mail settings makes the page start with empty lists; the registered
    // address comes from the account itself.
    const QString registered = demoAccount(*simulator).Email;
    simulator->store().memories.emailSettings.remove(demoAccount(*simulator).Account);
    const QString address = QStringLiteral("team.lead@example.email");
    VLScriptedModalHost modal;
    // Pressing the first button on the delete question lets the removal below go ahead.
    modal.answerAlert(QStringLiteral("AlertConfirmDelect"), VLModalResponse::FirstButton);
    Home home;
    home.home->showWindow(nullptr, 2);
    QVERIFY(vlWaitUntil([&] { return emailSettled(home) && sent(QStringLiteral("TovikEmailInfo")) == 1; }));
    VLEmailSettingViewController *page = home.email();
    VLAddEmailViewController *common = page->addEmailViewController();
    QWidget *view = page->view();
    // Row 0 of the common list shows the registered address, and commonEmailList() leaves it out.
    QCOMPARE(common->cellAtRow(0)->textLabel()->text(), QStringLiteral("Registered address: ") + registered);
    QCOMPARE(common->commonEmailList(), QStringList{});

    // A common address, typed into the input row.
    pressThroughWindow(part<QAbstractButton>(view, "addAddresseeButton"));
    // The add button puts an input row at row 1 and gives it focus.
    QLineEdit *input = common->cellAtRow(1)->textLabel();
    QVERIFY(input->hasFocus());
    QTest::keyClicks(input, address);
    QTest::keyClick(input, Qt::Key_Return);
    QVERIFY(vlWaitUntil(
        [&] { return alertKeys(modal) == QStringList{QStringLiteral("AddSuccess")} && emailSettled(home); }));
    // The service keeps the registered address first, then the added one. The page's common list
    // holds only the added one.
    QCOMPARE(serverEmails(), (QStringList{registered, address}));
    QCOMPARE(common->commonEmailList(), QStringList{address});

    // Into the send-to list.
    clickRow(common->tableView(), 1);
    // Row 1, selected just above, is the added address; row 0 is the registered one.
    pressThroughWindow(part<QAbstractButton>(view, "addEmailButton"));
    // The second alert in all: the first was AddSuccess.
    QVERIFY(vlWaitUntil([&] { return modal.alerts().size() == 2 && emailSettled(home); }));
    QCOMPARE(alertKeys(modal).constLast(), QStringLiteral("Success"));
    QCOMPARE(serverSendEmails(), QStringList{address});
    QCOMPARE(page->sendEmailViewController()->sendEmailList(), QStringList{address});
    QCOMPARE(part<QLabel>(view, "addresseeCountLabel")->text(), QStringLiteral("1/5"));

    // Out of it again, after the question.
    clickRow(page->sendEmailViewController()->tableView(), 0);
    // Row 0 of the send-to list is the address just added to it.
    pressThroughWindow(part<QAbstractButton>(view, "removeEmailButton"));
    QVERIFY(vlWaitUntil([&] { return modal.alerts().size() == 4 && emailSettled(home); }));
    // Alerts 3 and 4 are the delete question, then Success; mid(2) skips the first two.
    QCOMPARE(alertKeys(modal).mid(2), (QStringList{QStringLiteral("AlertConfirmDelect"), QStringLiteral("Success")}));
    QCOMPARE(serverSendEmails(), QStringList{});
    QCOMPARE(page->sendEmailViewController()->sendEmailList(), QStringList{});
    QCOMPARE(part<QLabel>(view, "addresseeCountLabel")->text(), QStringLiteral("0/5"));

    // And deleted, with its hover button.
    VLAddEmailCellView *row = common->cellAtRow(1);
    // The row's action button is reached by hovering first.
    hover(row);
    pressThroughWindow(row->actionButton());
    QVERIFY(vlWaitUntil([&] { return modal.alerts().size() == 5 && emailSettled(home); }));
    QCOMPARE(alertKeys(modal).constLast(), QStringLiteral("DelectSuccess"));
    QCOMPARE(serverEmails(), QStringList{registered});
    QCOMPARE(common->commonEmailList(), QStringList{});

    // Feedback, and back through the side list: the page reads the service's lists again.
    home.home->showWindow(nullptr, 5);
    QCOMPARE(home.shownPage(), home.container()->feedbackViewController());
    // Changed at the service while the e-mail page is hidden, so only a fresh read can show it.
    simulator->store().memories.emailSettings[demoAccount(*simulator).Account].Emails.append(address);
    home.choose(0);
    // Waits for the fifth TovikEmailInfo of the test, then expects the page to list the address
    // added only at the service.
    QVERIFY(vlWaitUntil([&] { return emailSettled(home) && sent(QStringLiteral("TovikEmailInfo")) == 5; }));
    QCOMPARE(home.email()->addEmailViewController()->commonEmailList(), QStringList{address});
    // Still five alerts: showing and reading the page raised none.
    QCOMPARE(alertKeys(modal).size(), 5);
}

QTEST_MAIN(tst_setting_container)
#include "tst_setting_container.moc"
