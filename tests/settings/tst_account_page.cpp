/*
 * Drives the account settings page against the in-process simulator. Each test runs after init has
 * signed in, cleared scripts, faults and the journal, and reseeded the demo account. A ShownPage
 * then opens the page and waits for its first account read. Tests find widgets by their form name,
 * click or press through the window, script replies, faults or delays, and then check three
 * things: what the page shows, which requests it sent (counted in the journal under the user
 * controller), and which alerts the scripted modal host recorded. main fixes the process time zone
 * before the application starts, so birthday parsing runs far from UTC.
 */
#include "settings/VLAccountViewController.h"

#include "VLRecordingDesktop.h"
#include "VLSettingsPageFixture.h"

#include "api/http/KRSession.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextDocument>

#include <ctime>

using namespace VLSettingsPageFixture;

namespace {

// Shared by every test: made in initTestCase and destroyed in cleanupTestCase, so the helpers
// below dereference it only between those two slots.
std::unique_ptr<VLSimFixture> simulator;

const QString user = QStringLiteral("api/User");

// Counts the journal entries for one action on the user controller; init clears the journal, so
// each test's counts start from zero.
int requests(const char *action)
{
    return simulator->sim().count(user, QLatin1String(action));
}

// The page shown on its own, its first reads answered.
struct ShownPage : PageWindow<VLAccountViewController>
{
    // Every test starts with fields already filled from the server, not the empty form.
    ShownPage() { waitForAccount(); }
    QString text(const char *name) const { return get<QLineEdit>(name)->text(); }
    bool isOn(const char *name) const { return get<QRadioButton>(name)->isChecked(); }
    // Hidden and shown again: the page reads the account afresh.
    void showAgain()
    {
        // Hiding and showing again is what makes the page read the account once more;
        // waitForAccount then blocks until that read has landed.
        view->hide();
        view->show();
        waitForAccount();
    }
    void waitForAccount()
    {
        const int before = requests("GetAccount");
        // Clearing the name first keeps the wait from passing on the previous read's text; it
        // needs both a new GetAccount request and a refilled field.
        get<QLineEdit>("userNameText")->clear();
        QVERIFY(vlWaitUntil([&] { return requests("GetAccount") > before && !text("userNameText").isEmpty(); }));
    }
    // A left press and release at a point of a widget of the page, through its window.
    void pressOn(QWidget *widget) const
    {
        // Unlike click, which targets the widget directly, this goes through the view's window
        // handle, so code watching presses at window level (the date picker's
        // close-on-outside-press) sees them as real presses.
        const QPoint at = widget->mapTo(view, widget->rect().center());
        QTest::mousePress(view->windowHandle(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(view->windowHandle(), Qt::LeftButton, {}, at);
    }
    // Saves and waits for the answer's alert.
    void save(VLScriptedModalHost &modal) const
    {
        // The count is taken before the click, so the wait detects this save's alert even when
        // earlier alerts are already recorded.
        const qsizetype before = modal.alerts().size();
        click("saveButton");
        QVERIFY(vlWaitUntil([&] { return modal.alerts().size() > before; }));
    }
};

} // namespace

class tst_account_page : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { simulator = std::make_unique<VLSimFixture>(); }
    void cleanupTestCase() { simulator.reset(); }
    // Runs before each test. Tests change the shared demo account, so its fields are put back
    // here: no birthday and Sex 1, which shows the man button checked.
    void init()
    {
        VLWidgetFixture::signIn(*simulator);
        simulator->sim().clearScripts();
        simulator->sim().clearFaults();
        simulator->sim().clearJournal();
        VLSimAccount &account = demoAccount(*simulator);
        account.Mobile = QStringLiteral("13912345678");
        account.Email = QStringLiteral("demo@example.com");
        account.RealName = QStringLiteral("Lin Mei");
        account.Birthday = QString();
        account.Sex = 1;
    }

    void masks_data();
    void masks();
    void birthday_data();
    void birthday();
    void sexButtonsKeepExactlyOneOn();
    void newShowAfterAnUnsavedClickFollowsTheServer();
    void wordsLeftArePlainTextInTheLinkColour_data();
    void wordsLeftArePlainTextInTheLinkColour();
    void failedReadsAlertAndKeepTheFields();
    void saveSendsWhatIsShown_data();
    void saveSendsWhatIsShown();
    void refusedSaveShowsTheReplysAlert();
    void overlayEndsWhenNoCompletionComes_data();
    void overlayEndsWhenNoCompletionComes();
    void overlayCoversTheHostsSettingsArea();
    void pickerBelowTheFieldClosesOnAPressOutside();
    void links();
};

// Each row gives the server's mobile and email and what the page must show. A mobile keeps its
// first three digits, and an 11-digit one also its last four, with stars between. The email's
// local part keeps up to two characters at each end around three stars, e.g. abcdefg becomes
// ab***fg and a single a becomes a***. An address with no @, two @, or an empty local part shows
// nothing.
void tst_account_page::masks_data()
{
    QTest::addColumn<QString>("mobile");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("shownMobile");
    QTest::addColumn<QString>("shownEmail");
    QTest::newRow("11 digits, a") << "13912345678"
                                  << "a@x.cn"
                                  << "139****5678"
                                  << "a***@x.cn";
    QTest::newRow("5 characters, ab") << "12345"
                                      << "ab@x.cn"
                                      << "123**"
                                      << "a***b@x.cn";
    QTest::newRow("empty, abc") << ""
                                << "abc@x.cn"
                                << ""
                                << "ab***c@x.cn";
    QTest::newRow("abcd") << "13912345678"
                          << "abcd@x.cn"
                          << "139****5678"
                          << "ab***cd@x.cn";
    QTest::newRow("abcdefg") << "13912345678"
                             << "abcdefg@x.cn"
                             << "139****5678"
                             << "ab***fg@x.cn";
    QTest::newRow("two @") << "13912345678"
                           << "ab@cd@x.cn"
                           << "139****5678"
                           << "";
    QTest::newRow("no @") << "13912345678"
                          << "abcd"
                          << "139****5678"
                          << "";
    QTest::newRow("empty address") << "13912345678"
                                   << ""
                                   << "139****5678"
                                   << "";
    QTest::newRow("empty local part") << "13912345678"
                                      << "@x.cn"
                                      << "139****5678"
                                      << "";
}

// Only the masked fields vary; the user name must match the account's Account field and the real
// name the value init seeded.
void tst_account_page::masks()
{
    QFETCH(QString, mobile);
    QFETCH(QString, email);
    demoAccount(*simulator).Mobile = mobile;
    demoAccount(*simulator).Email = email;
    ShownPage shown;
    QTEST(shown.text("phoneText"), "shownMobile");
    QTEST(shown.text("emailText"), "shownEmail");
    QCOMPARE(shown.text("userNameText"), demoAccount(*simulator).Account);
    QCOMPARE(shown.text("realNameText"), QStringLiteral("Lin Mei"));
}

void tst_account_page::birthday_data()
{
    // The test runs twelve hours west of UTC (see main): a birthday read as an instant would
    // show the day before.
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("shown");
    // Both the 19-character form and the 25-character form with a well-formed offset show the date
    // as written. For example, 23:30 at -10:00 is the next day in UTC, yet 1990-05-04 is shown.
    QTest::newRow("19 characters") << "1990-05-04T10:20:30"
                                   << "1990-05-04";
    QTest::newRow("19, just after midnight") << "1990-05-04T00:00:00"
                                             << "1990-05-04";
    QTest::newRow("25 with a zone east") << "1990-05-04T00:30:00+08:00"
                                         << "1990-05-04";
    QTest::newRow("25 with a zone west") << "1990-05-04T23:30:00-10:00"
                                         << "1990-05-04";
    QTest::newRow("25 with a zone that is none") << "1990-05-04T00:30:00+08:0x"
                                                 << "";
    QTest::newRow("first day of 1900") << "1900-01-01T00:00:00"
                                       << "1900-01-01";
    // 1900-01-01 is the earliest date shown; one second earlier gives an empty field, with or
    // without an offset.
    QTest::newRow("before 1900") << "1899-12-31T23:59:59"
                                 << "";
    QTest::newRow("before 1900, with a zone") << "1899-12-31T23:59:59+08:00"
                                              << "";
    QTest::newRow("no date") << "not a birthday at all"
                             << "";
    QTest::newRow("no such day") << "1990-02-30T00:00:00"
                                 << "";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_account_page::birthday()
{
    QFETCH(QString, server);
    demoAccount(*simulator).Birthday = server;
    ShownPage shown;
    QTEST(shown.text("birthdayText"), "shown");
}

// Any click flips both buttons, even a click on the one already checked. So from woman on: man
// click turns man on, a second man click turns it off and woman back on, and a woman click turns
// man on again. Exactly one stays checked throughout.
void tst_account_page::sexButtonsKeepExactlyOneOn()
{
    demoAccount(*simulator).Sex = 0;
    ShownPage shown;
    QVERIFY(!shown.isOn("manButton"));
    QVERIFY(shown.isOn("womanButton"));
    shown.click("manButton");
    QVERIFY(shown.isOn("manButton"));
    QVERIFY(!shown.isOn("womanButton"));
    shown.click("manButton");
    QVERIFY(!shown.isOn("manButton"));
    QVERIFY(shown.isOn("womanButton"));
    shown.click("womanButton");
    QVERIFY(shown.isOn("manButton"));
    QVERIFY(!shown.isOn("womanButton"));
}

// Unsaved edits are dropped when the page is shown again. The save afterwards proves the request
// carries the server's Sex of 1, not the 0 the woman click had set.
void tst_account_page::newShowAfterAnUnsavedClickFollowsTheServer()
{
    VLScriptedModalHost modal;
    demoAccount(*simulator).Sex = 1;
    ShownPage shown;
    QVERIFY(shown.isOn("manButton"));
    shown.click("womanButton");
    shown.get<QLineEdit>("realNameText")->setText(QStringLiteral("Not saved"));
    shown.showAgain();
    QVERIFY(shown.isOn("manButton"));
    QVERIFY(!shown.isOn("womanButton"));
    QCOMPARE(shown.text("realNameText"), QStringLiteral("Lin Mei"));
    shown.save(modal);
    QCOMPARE(simulator->sim().last(user, QStringLiteral("UpdateAccountInfo"))->params.value(u"Sex").toInt(), 1);
}

void tst_account_page::wordsLeftArePlainTextInTheLinkColour_data()
{
    QTest::addColumn<QString>("result");
    QTest::newRow("a number") << "100000";
    QTest::newRow("no number, as it came") << "plenty";
    QTest::newRow("markup stays text") << "<b>7</b> &amp;";
}

// The scripted result must sit between the fixed prefix and suffix as literal text, so the markup
// row must come out as its characters, not as bold text.
void tst_account_page::wordsLeftArePlainTextInTheLinkColour()
{
    QFETCH(QString, result);
    simulator->sim().script(user, QStringLiteral("GetTransWordsById"),
                            VLSimReply::ok({{QStringLiteral("Result"), result}}));
    ShownPage shown;
    auto *label = shown.get<QLabel>("serviceLabel");
    QVERIFY(vlWaitUntil([&] { return !label->text().isEmpty(); }));
    QTextDocument document;
    document.setHtml(label->text());
    const QString prefix = QStringLiteral("Words left: ");
    QCOMPARE(document.toPlainText(), prefix + result + QStringLiteral(" words"));
    // Every character of the number, and none of the texts around it, in the link colour.
    const QColor link = VLAccountViewController::linkColor();
    // Walks the fragments of the label's first block. A fragment counts as part of the number when
    // its start lies in the result's span; the prefix is 12 characters, so a 6-digit result covers
    // positions 12 to 17.
    for (QTextBlock::iterator it = document.begin().begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const bool inNumber =
            fragment.position() >= prefix.size() && fragment.position() < prefix.size() + result.size();
        QCOMPARE(fragment.charFormat().foreground().color().rgb() == link.rgb(), inNumber);
    }
    QCOMPARE(simulator->sim().last(user, QStringLiteral("GetTransWordsById"))->method, QStringLiteral("GET"));
}

// The page is first shown with good reads. Only then are both reads scripted to fail, and the
// re-show triggers them together.
void tst_account_page::failedReadsAlertAndKeepTheFields()
{
    VLScriptedModalHost modal;
    ShownPage shown;
    simulator->sim().script(user, QStringLiteral("GetAccount"), VLSimReply::fail(1300, QStringLiteral("no")));
    simulator->sim().script(user, QStringLiteral("GetTransWordsById"), VLSimReply::fail(1301, QStringLiteral("no")));
    shown.view->hide();
    shown.view->show();
    QVERIFY(vlWaitUntil([&] { return modal.alerts().size() == 2; }));
    QStringList keys = alertKeys(modal);
    // The two failing replies can arrive in either order, so the keys are sorted before comparing;
    // each alert is keyed by the reply's error code.
    keys.sort();
    QCOMPARE(keys, (QStringList{QStringLiteral("1300"), QStringLiteral("1301")}));
    QCOMPARE(shown.text("realNameText"), QStringLiteral("Lin Mei"));
    QCOMPARE(shown.text("phoneText"), QStringLiteral("139****5678"));
}

void tst_account_page::saveSendsWhatIsShown_data()
{
    QTest::addColumn<QString>("clickedSex");
    QTest::addColumn<QString>("birthday");
    QTest::addColumn<int>("sex");
    QTest::newRow("man, a birthday") << "manButton"
                                     << "1990-05-04T00:30:00+08:00" << 1;
    QTest::newRow("woman, no birthday") << "womanButton"
                                        << "" << 0;
}

void tst_account_page::saveSendsWhatIsShown()
{
    QFETCH(QString, clickedSex);
    QFETCH(QString, birthday);
    VLScriptedModalHost modal;
    // The account starts on the opposite sex, so the click is a real change. The man row starts at
    // 0 and must send 1; the woman row starts at 1 and must send 0.
    demoAccount(*simulator).Sex = clickedSex == u"manButton" ? 0 : 1;
    demoAccount(*simulator).Birthday = birthday;
    ShownPage shown;
    shown.click(qPrintable(clickedSex));
    shown.get<QLineEdit>("realNameText")->setText(QStringLiteral("Lin Mei-Hua"));
    const QString shownBirthday = shown.text("birthdayText");
    shown.save(modal);

    QCOMPARE(alertKeys(modal), QStringList{QStringLiteral("SaveSuccess")});
    const QJsonObject sent = simulator->sim().last(user, QStringLiteral("UpdateAccountInfo"))->params;
    QTEST(sent.value(u"Sex").toInt(), "sex");
    // The birthday is sent as the field shows it, only the date or empty, not the server's
    // original string with time and zone.
    QCOMPARE(sent.value(u"Birthday"), QJsonValue(shownBirthday));
    QCOMPARE(sent.value(u"RealName"), QJsonValue(QStringLiteral("Lin Mei-Hua")));
    QCOMPARE(sent.value(u"LoginName"), QJsonValue(demoAccount(*simulator).Account));
    QVERIFY(!overlayCovers(shown.view));
    // The user the model holds is not the profile.
    QCOMPARE(VLMainDataModel::shareModel()->currentUser()->RealName, std::optional<QString>());
}

void tst_account_page::refusedSaveShowsTheReplysAlert()
{
    VLScriptedModalHost modal;
    ShownPage shown;
    simulator->sim().script(user, QStringLiteral("UpdateAccountInfo"), VLSimReply::fail(1400, QStringLiteral("no")));
    shown.save(modal);
    QCOMPARE(alertKeys(modal), QStringList{QStringLiteral("1400")});
    QVERIFY(!overlayCovers(shown.view));

    // A successful HTTP reply whose JSON body is an array rather than an object ends in an alert
    // keyed -1.
    simulator->sim().script(user, QStringLiteral("UpdateAccountInfo"),
                            VLSimReply::raw(200, VLSimReply::jsonContentType(), "[]"));
    shown.save(modal);
    QCOMPARE(alertKeys(modal).constLast(), QStringLiteral("-1"));
}

void tst_account_page::overlayEndsWhenNoCompletionComes_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("passport expired") << 1202;
    QTest::newRow("maintenance") << 1101;
}

void tst_account_page::overlayEndsWhenNoCompletionComes()
{
    QFETCH(int, code);
    VLScriptedModalHost modal;
    ShownPage shown;
    simulator->sim().script(user, QStringLiteral("UpdateAccountInfo"), VLSimReply::fail(code, QString()));
    shown.click("saveButton");
    // Checked straight after the click, before the event loop runs, so the overlay must appear
    // synchronously when the save starts.
    QVERIFY(overlayCovers(shown.view));
    // For these codes no save completion arrives, yet the overlay must still go away on its own
    // and no success alert may appear.
    QVERIFY(vlWaitUntil([&] { return !overlayCovers(shown.view); }));
    QVERIFY(!alertKeys(modal).contains(QStringLiteral("SaveSuccess")));
}

void tst_account_page::overlayCoversTheHostsSettingsArea()
{
    VLScriptedModalHost modal;
    QWidget window;
    auto *area = new QWidget(&window);
    area->setGeometry(0, 0, 700, 560);
    VLAccountViewController page;
    page.view()->setParent(area);
    page.setSettingsArea(&window);
    window.resize(700, 560);
    window.show();
    // Exactly one read is expected: init cleared the journal and the page is shown once.
    QVERIFY(vlWaitUntil([&] {
        return requests("GetAccount") == 1 && !part<QLineEdit>(page.view(), "userNameText")->text().isEmpty();
    }));

    // The delay keeps the save in flight long enough to see the window covered. It is reset
    // afterwards because the simulator outlives this test.
    simulator->sim().setDelay(user, QStringLiteral("UpdateAccountInfo"), 100);
    QTest::mouseClick(part<QAbstractButton>(page.view(), "saveButton"), Qt::LeftButton);
    QVERIFY(overlayCovers(&window));
    QVERIFY(vlWaitUntil([&] { return !modal.alerts().isEmpty(); }));
    QVERIFY(!overlayCovers(&window));
    simulator->sim().setDelay(user, QStringLiteral("UpdateAccountInfo"), 0);

    // Unhosted, a page covers the view it sits in.
    page.setSettingsArea(nullptr);
    // With no settings area set, the page reports the widget its view was parented to.
    QCOMPARE(page.settingsArea(), area);
}

void tst_account_page::pickerBelowTheFieldClosesOnAPressOutside()
{
    demoAccount(*simulator).Birthday = QStringLiteral("1990-05-04T10:20:30");
    ShownPage shown;
    QCalendarWidget *picker = shown.page.datePicker();
    auto *field = shown.get<QLineEdit>("birthdayText");
    QVERIFY(!picker->isVisible());

    shown.pressOn(shown.get<QAbstractButton>("showPickerButton"));
    QVERIFY(picker->isVisible());
    QCOMPARE(picker->parentWidget(), shown.view);
    const QPoint fieldOrigin = field->mapTo(shown.view, QPoint(0, 0));
    // The picker opens as a child of the view, 10 pixels right of the field's left edge and
    // directly under the field.
    QCOMPARE(picker->x(), fieldOrigin.x() + 10);
    QCOMPARE(picker->y(), fieldOrigin.y() + field->height());
    QVERIFY(picker->width() >= 139);
    QCOMPARE(picker->selectedDate(), QDate(1990, 5, 4));
    QCOMPARE(field->text(), QStringLiteral("1990-05-04"));

    // A press inside keeps the picker; every change writes the field.
    shown.pressOn(picker);
    QVERIFY(picker->isVisible());
    picker->setSelectedDate(QDate(1991, 6, 7));
    QCOMPARE(field->text(), QStringLiteral("1991-06-07"));

    // A press outside closes it and still reaches what it hit.
    shown.view->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(shown.view));
    auto *realName = shown.get<QLineEdit>("realNameText");
    shown.pressOn(realName);
    QVERIFY(!picker->isVisible());
    QVERIFY(realName->hasFocus());
    QCOMPARE(field->text(), QStringLiteral("1991-06-07"));

    // Without a date it opens on today, and writes nothing until the user picks.
    field->clear();
    shown.pressOn(shown.get<QAbstractButton>("showPickerButton"));
    QVERIFY(picker->isVisible());
    QCOMPARE(picker->selectedDate(), QDate::currentDate());
    QCOMPARE(field->text(), QString());

    // Leaving the page closes it too.
    shown.showAgain();
    QVERIFY(!picker->isVisible());

    // And so does a logout.
    shown.pressOn(shown.get<QAbstractButton>("showPickerButton"));
    QVERIFY(picker->isVisible());
    // Ending the current session closes an open picker without any press.
    KRSession::endCurrent();
    QVERIFY(!picker->isVisible());
}

void tst_account_page::links()
{
    // Records the URLs the page asks the desktop to open, so no browser is launched.
    VLRecordingDesktop desktop;
    ShownPage shown;
    const QList<std::pair<const char *, const char *>> buttons{{"buyServiceButton", "/order/buy"},
                                                               {"changeEmailButton", "/User/UpdateEmail"},
                                                               {"changeTeleButton", "/User/UpdatePhone"}};
    for (const auto &[button, page] : buttons) {
        shown.click(button);
        QVERIFY2(desktop.lastUrlText().contains(QLatin1String(page)), button);
    }
    // Three clicks must give exactly three URLs, so no button opened more than one.
    QCOMPARE(desktop.urls.size(), 3);
    QCOMPARE(shown.get<QAbstractButton>("buyServiceButton")->text(), QStringLiteral("Buy a package"));
}

int main(int argc, char *argv[])
{
    // Twelve hours west of UTC, farther than any server zone.
    qputenv("TZ", "VLT+12");
    // tzset makes the C runtime take the new TZ now, before the application object exists, so all
    // date handling in the run uses it.
    tzset();
    QApplication application(argc, argv);
    tst_account_page test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_account_page.moc"
