/*
 * Drives the home window controller through its public calls and simulated clicks, then asserts
 * which page it shows, which tab mark is visible, where the function menu sits and when it closes,
 * which URLs the menu rows hand to the desktop, and when the first-run guide mask appears. One
 * simulator fixture serves the whole run. Each test signs in again in init with no scripted
 * replies or faults left over, and cleanup runs deferred deletes so pages dropped by one test are
 * gone before the next. Tests that inspect page building keep a VLRecordingHomePages alive while
 * the window is made, and read its made, cleared and shownItems fields.
 */
#include "home/shell/VLFunctionMenuViewController.h"
#include "app/ui/VLPalette.h"
#include "home/shell/VLHomePromptMaskViewController.h"
#include "home/shell/VLHomeWindowController.h"

#include "VLHomeTestPages.h"
#include "VLRecordingDesktop.h"
#include "VLScriptedModalHost.h"
#include "VLSimFixture.h"
#include "VLWidgetFixture.h"

#include "app/services/KREventService.h"
#include "app/services/VLWebSiteService.h"
#include "app/state/VLMainDataModel.h"
#include "api/http/VLMessageCenter.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// One simulator for the whole run: created in initTestCase, dropped in cleanupTestCase, and reused
// by init to sign in before every test.
std::unique_ptr<VLSimFixture> simulator;

// Owns the controller for a single test. The mark helpers ask whether a selector image would show
// once the band view shows; isVisibleTo ignores whether the window itself is on screen. The right
// image pairs with my files and the left with personal memories, as the pageTypes rows set them.
struct Window
{
    std::unique_ptr<VLHomeWindowController> home = std::make_unique<VLHomeWindowController>();
    VLHomeTitlebarAccessoryViewController *band() const { return home->titlebarAccessoryViewController(); }
    bool myFileMark() const { return band()->selectorImageViewRight()->isVisibleTo(band()->view()); }
    bool memoryMark() const { return band()->selectorImageViewLeft()->isVisibleTo(band()->view()); }
};

// Destroys objects queued with deleteLater now instead of waiting for the event loop, so a
// QPointer to a dropped page reads null straight after the click that dropped it.
void deleteLaterNow()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Clicks the centre of the row's first cell in the menu's navigation table, then drains the event
// queue.
void clickMenuRow(VLFunctionMenuViewController *menu, int row)
{
    QTableWidget *table = menu->navigationController()->tableView();
    const QRect place = table->visualRect(table->model()->index(row, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, place.center());
    // The choice is acted on once the press is over.
    QCoreApplication::processEvents();
}

// A press (and release) through the window, as the event service and the widgets see one.
void clickThroughWindow(QWidget *target, QPoint at)
{
    // The point is mapped into top-level coordinates because the QWindow overloads take
    // window-relative positions, and the press goes to the window handle rather than straight to
    // the widget.
    QWidget *top = target->window();
    const QPoint place = target->mapTo(top, at);
    QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, place);
    QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, place);
}

// Returns whatever menu the controller holds after the click; the button case of menuCloses shows
// this can be a new object, so callers fetch it after each open.
VLFunctionMenuViewController *openMenu(Window &window)
{
    window.band()->userSettingButton()->click();
    return window.home->functionViewController();
}

} // namespace

// Qt Test runs initTestCase once, then init, each slot (once per data row where a _data slot
// exists), cleanup, and finally cleanupTestCase.
class tst_home_window : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // closingBringsTheWidgetBack closes the home window; without this the application would
        // quit as its last window closed.
        QApplication::setQuitOnLastWindowClosed(false);
        simulator = std::make_unique<VLSimFixture>();
    }
    void cleanupTestCase() { simulator.reset(); }
    void init()
    {
        // Each test starts from a fresh sign-in and a simulator without scripted replies or
        // injected faults from an earlier test.
        VLWidgetFixture::signIn(*simulator);
        simulator->sim().clearScripts();
        simulator->sim().clearFaults();
    }
    // Pages and controllers queued for deletion by this test are destroyed before the next one
    // builds its window.
    void cleanup() { deleteLaterNow(); }

    void band();
    void pageTypes_data();
    void pageTypes();
    void emptySlotsSayNotThereYet();
    void moreFilesKeepsTheMark();
    void tabClickMakesANewPage();
    void pageSwitchEndsAnEdit();
    void closingBringsTheWidgetBack();
    void menuPlace_data();
    void menuPlace();
    void menuCloses_data();
    void menuCloses();
    void menuEntriesOpenTheirPages_data();
    void menuEntriesOpenTheirPages();
    void emailEntry_data();
    void emailEntry();
    void guideOncePerRun();
    void guideChoice_data();
    void guideChoice();
};

// Checks the titlebar band. It must be the main window's menu widget, show the demo user's name as
// plain white text and the two tab captions, and carry the accent colour near its bottom edge. A
// user with a passport but no name must read Unknown user.
void tst_home_window::band()
{
    VLRecordingHomePages pages;
    Window window;
    // Type 1 opens on my files, as the pageTypes rows show.
    window.home->showWindow(nullptr, 1);
    QVERIFY(window.home->window()->isVisible());
    auto *main = qobject_cast<QMainWindow *>(window.home->window());
    QCOMPARE(main->menuWidget(), window.band()->view());
    QCOMPARE(window.band()->userNameTextField()->text(), QStringLiteral("demo"));
    // Plain text keeps a user name that holds markup from being rendered as rich text.
    QCOMPARE(window.band()->userNameTextField()->textFormat(), Qt::PlainText);
    QCOMPARE(window.band()->myFileTextField()->text(), QStringLiteral("My files"));
    QCOMPARE(window.band()->personalMemoryStoreTextField()->text(), QStringLiteral("Personal memories"));
    QCOMPARE(window.band()->userNameTextField()->palette().color(QPalette::WindowText), QColor(Qt::white));
    // Sampled at mid-width, two pixels above the bottom edge.
    const QImage shot = window.band()->view()->grab().toImage();
    // The design's blue, darkened so that its white texts read 5:1.
    QCOMPARE(shot.pixelColor(shot.width() / 2, shot.height() - 2), VLPalette::accent());

    // A user without a name reads "Unknown".
    VLUserInfo nobody;
    // A non-empty passport with no name set, so the band has to fall back.
    nobody.passport = QStringLiteral("x");
    VLMainDataModel::shareModel()->updateCurrentUser(nobody);
    Window unnamed;
    // Only window() is called, without showWindow, before the band is read.
    unnamed.home->window();
    QCOMPARE(unnamed.band()->userNameTextField()->text(), QStringLiteral("Unknown user"));
}

// Each row maps a showWindow type to the expected page key, the two tab marks and the items the
// settings page is asked to show. Types 3, 4 and 5 ask for the item of the same number, while type
// 2 asks for item 0. Types 9 and -1 show no page and no mark.
void tst_home_window::pageTypes_data()
{
    QTest::addColumn<qint32>("type");
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("myFileMark");
    QTest::addColumn<bool>("memoryMark");
    QTest::addColumn<QList<qint32>>("settingItems");
    QTest::newRow("my file") << 1 << QStringLiteral("myFile") << true << false << QList<qint32>{};
    QTest::newRow("personal memory") << 0 << QStringLiteral("memory") << false << true << QList<qint32>{};
    QTest::newRow("e-mail setting") << 2 << QStringLiteral("setting") << false << false << QList<qint32>{0};
    QTest::newRow("account information") << 3 << QStringLiteral("setting") << false << false << QList<qint32>{3};
    QTest::newRow("change password") << 4 << QStringLiteral("setting") << false << false << QList<qint32>{4};
    QTest::newRow("feedback") << 5 << QStringLiteral("setting") << false << false << QList<qint32>{5};
    QTest::newRow("unknown") << 9 << QStringLiteral("") << false << false << QList<qint32>{};
    QTest::newRow("negative") << -1 << QStringLiteral("") << false << false << QList<qint32>{};
}

void tst_home_window::pageTypes()
{
    QFETCH(qint32, type);
    QFETCH(QString, page);
    QFETCH(bool, myFileMark);
    QFETCH(bool, memoryMark);
    QFETCH(QList<qint32>, settingItems);
    VLRecordingHomePages pages;
    Window window;
    window.home->showWindow(nullptr, type);
    QVERIFY(window.home->window()->isVisible());
    VLHomePageViewController *shown = window.home->displayingViewController();
    const QMap<QString, VLHomePageViewController *> expected{
        {QStringLiteral("myFile"), window.home->myFileViewController()},
        {QStringLiteral("memory"), window.home->personalMemoryViewController()},
        {QStringLiteral("setting"), window.home->settingViewController()},
    };
    // QMap::value gives a null pointer for an absent key, so the empty key of the unknown and
    // negative rows expects no displayed page.
    QCOMPARE(shown, expected.value(page));
    // The shown page's view must sit directly in the content view; this is skipped when no page is
    // shown.
    if (shown)
        QCOMPARE(shown->view()->parentWidget(), window.home->contentView());
    QCOMPARE(window.myFileMark(), myFileMark);
    QCOMPARE(window.memoryMark(), memoryMark);
    QCOMPARE(pages.setting.shownItems, settingItems);
    // For my files, the page's delegate must be the controller itself, the object whose
    // myFileViewControllerDidSelectMoreFile the other tests call.
    if (page == QLatin1String("myFile")) {
        auto *myFile = static_cast<VLRecordingHomePage<VLMyFilePage> *>(window.home->myFileViewController());
        QCOMPARE(myFile->myFileDelegate(), window.home.get());
    }
}

// Runs without VLRecordingHomePages, unlike the tests around it. It expects the personal-memory
// page to hold a label named placeholderText with the not-available text, and more files and
// settings to still switch the displayed page.
void tst_home_window::emptySlotsSayNotThereYet()
{
    Window window;
    window.home->showWindow(nullptr, 0);
    auto *text =
        window.home->displayingViewController()->view()->findChild<QLabel *>(QStringLiteral("placeholderText"));
    QVERIFY(text);
    QCOMPARE(text->text(), QStringLiteral("The Personal memories page is not available in this version yet."));
    window.home->showWindow(nullptr, 1);
    window.home->myFileViewControllerDidSelectMoreFile(window.home->myFileViewController());
    QCOMPARE(window.home->displayingViewController(), window.home->moreViewController());
    window.home->showSettingViewWithOperation(3);
    QCOMPARE(window.home->displayingViewController(), window.home->settingViewController());
}

// More files is reached from the my-files page and keeps the my-files mark. Switching to personal
// memory clears the more-files page once but keeps its controller, and opening settings hides both
// marks.
void tst_home_window::moreFilesKeepsTheMark()
{
    VLRecordingHomePages pages;
    Window window;
    window.home->showWindow(nullptr, 1);
    window.home->myFileViewControllerDidSelectMoreFile(window.home->myFileViewController());
    QCOMPARE(window.home->displayingViewController(), window.home->moreViewController());
    QVERIFY(window.myFileMark());
    QVERIFY(!window.memoryMark());
    // The pages laid over more files and personal memory go at every switch.
    const int cleared = pages.moreFile.cleared;
    window.band()->personalMemoryStoreButton()->click();
    // Comparing against the count read just before the click keeps earlier clears out of the
    // check.
    QCOMPARE(pages.moreFile.cleared, cleared + 1);
    QCOMPARE(window.home->displayingViewController(), window.home->personalMemoryViewController());
    QVERIFY(window.memoryMark());
    QVERIFY(!window.myFileMark());
    // The more-files page stays kept, without its view in the window.
    QVERIFY(window.home->moreViewController());
    QVERIFY(!window.home->moreViewController()->isShowUpInCurrentView());
    // The settings container hides both marks.
    window.home->showSettingViewWithOperation(5);
    QVERIFY(!window.memoryMark());
    QVERIFY(!window.myFileMark());
    QCOMPARE(pages.setting.shownItems, QList<qint32>{5});
}

// Clicking the tab of the page already shown replaces that page, for my files and for personal
// memory alike. The old page is deleted, so its QPointer goes null, and the recorder counts a
// second page made.
void tst_home_window::tabClickMakesANewPage()
{
    VLRecordingHomePages pages;
    Window window;
    window.home->showWindow(nullptr, 1);
    QPointer<VLMyFilePage> first = window.home->myFileViewController();
    window.band()->myFileButton()->click();
    // The replaced page goes through deferred delete, so those deletes must run before the
    // QPointer can read null.
    deleteLaterNow();
    QVERIFY(!first);
    QCOMPARE(pages.myFile.made.size(), 2);
    QCOMPARE(window.home->displayingViewController(), window.home->myFileViewController());
    QVERIFY(window.myFileMark());
    QPointer<VLPersonalMemoryPage> memory;
    window.band()->personalMemoryStoreButton()->click();
    // Taken after the first memory click, so the second click on the same tab is the one that must
    // replace it.
    memory = window.home->personalMemoryViewController();
    window.band()->personalMemoryStoreButton()->click();
    deleteLaterNow();
    QVERIFY(!memory);
    QCOMPARE(pages.memory.made.size(), 2);
    // One page view at a time.
    QCOMPARE(window.home->contentView()->layout()->count(), 1);
}

// A focused line edit on the my-files page must emit editingFinished exactly once when the user
// switches to personal memory, while its window is still visible, and it must not keep focus
// afterwards.
void tst_home_window::pageSwitchEndsAnEdit()
{
    VLRecordingHomePages pages;
    Window window;
    window.home->showWindow(nullptr, 1);
    // The window must be active for setFocus to give the editor focus.
    QApplication::setActiveWindow(window.home->window());
    auto *myFile = static_cast<VLRecordingHomePage<VLMyFilePage> *>(window.home->myFileViewController());
    QPointer<QLineEdit> editor = myFile->editor();
    editor->setFocus();
    QVERIFY(editor->hasFocus());
    editor->setText(QStringLiteral("typed"));
    int finished = 0;
    // QVERIFY inside the lambda returns from the lambda only, so a failure there leaves finished
    // at zero and the count check after the click reports it too.
    connect(editor, &QLineEdit::editingFinished, this, [&finished, editor] {
        // Ended while still on its page.
        QVERIFY(editor->window()->isVisible());
        ++finished;
    });
    window.band()->personalMemoryStoreButton()->click();
    QCOMPARE(finished, 1);
    QVERIFY(!editor->hasFocus());
}

// Closing the home window must call showMainWindow on message-center receivers exactly once.
void tst_home_window::closingBringsTheWidgetBack()
{
    // A receiver on the stack that only counts showMainWindow calls.
    struct Receiver final : VLMessageProtocol
    {
        void showMainWindow() override { ++shown; }
        int shown = 0;
    } receiver;
    VLMessageCenter::sharedCenter()->addReceiver(&receiver);
    Window window;
    window.home->showWindow(nullptr, 1);
    window.home->window()->close();
    QCOMPARE(receiver.shown, 1);
    VLMessageCenter::sharedCenter()->removeReceiver(&receiver);
}

// Language 2 (English) expects a menu 150 pixels wide and language 1 (Chinese) one 100 pixels
// wide.
void tst_home_window::menuPlace_data()
{
    QTest::addColumn<qint64>("language");
    QTest::addColumn<int>("width");
    QTest::newRow("English") << qint64(2) << 150;
    QTest::newRow("Chinese") << qint64(1) << 100;
}

// The menu must be a child widget of the content view, not a popup window, placed at (50, 5) with
// the language's width and 312 high. Its table must hold seven rows and report isTracking.
void tst_home_window::menuPlace()
{
    QFETCH(qint64, language);
    QFETCH(int, width);
    VLMainDataModel::shareModel()->appSetting()->setSystemLanguage(language);
    Window window;
    window.home->showWindow(nullptr, 1);
    VLFunctionMenuViewController *menu = openMenu(window);
    QVERIFY(menu && menu->isOpen());
    QCOMPARE(menu->view()->parentWidget(), window.home->contentView());
    QCOMPARE(menu->view()->geometry(), QRect(50, 5, width, 312));
    QVERIFY(menu->view()->isVisible());
    QCOMPARE(menu->navigationController()->tableView()->rowCount(), 7);
    QVERIFY(menu->navigationController()->isTracking());
    QVERIFY(!(menu->view()->windowFlags() & Qt::Popup));
    // The rows show in full.
    QVERIFY(menu->navigationController()->tableView()->viewport()->height() >= 7 * 40);
}

void tst_home_window::menuCloses_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("a choice") << QStringLiteral("choice");
    QTest::newRow("a press elsewhere") << QStringLiteral("press");
    QTest::newRow("deactivation") << QStringLiteral("deactivation");
    QTest::newRow("the user-setting button again") << QStringLiteral("button");
}

// Each row closes the open menu a different way and then expects it closed or deleted. A fresh
// menu is opened afterwards to check that a press inside it leaves it open.
void tst_home_window::menuCloses()
{
    QFETCH(QString, how);
    VLRecordingDesktop desktop;
    VLRecordingHomePages pages;
    Window window;
    window.home->showWindow(nullptr, 1);
    QPointer<VLFunctionMenuViewController> menu = openMenu(window);
    QVERIFY(menu->isOpen());
    if (how == QLatin1String("choice")) {
        // Row 3 is account information in menuEntriesOpenTheirPages, so exactly one URL must reach
        // the recording desktop.
        clickMenuRow(menu, 3);
        QCOMPARE(desktop.urls.size(), 1);
    } else if (how == QLatin1String("press")) {
        QWidget *page = window.home->displayingViewController()->view();
        // A point near the page's bottom-right corner, away from the menu at the top left.
        clickThroughWindow(page, QPoint(page->width() - 10, page->height() - 10));
    } else if (how == QLatin1String("deactivation")) {
        // Emits QGuiApplication::applicationStateChanged with Inactive through the meta-object
        // system, as the application does when it stops being active.
        QMetaObject::invokeMethod(qApp, "applicationStateChanged",
                                  Q_ARG(Qt::ApplicationState, Qt::ApplicationInactive));
    } else {
        QPushButton *button = window.band()->userSettingButton();
        clickThroughWindow(button, button->rect().center());
        // A second click on the button must leave a new, open menu in the controller.
        QVERIFY(window.home->functionViewController() != menu);
        QVERIFY(window.home->functionViewController()->isOpen());
    }
    // The QPointer lets the test pass whether the old menu was deleted or only closed.
    QVERIFY(!menu || !menu->isOpen());
    // A press inside an open menu leaves it open.
    VLFunctionMenuViewController *again = openMenu(window);
    // (20, 5) lies inside the menu view, in its own coordinates.
    clickThroughWindow(again->view(), QPoint(20, 5));
    QVERIFY(again->isOpen());
}

// Pairs each menu row with the web site service call that opens the page the row must open.
void tst_home_window::menuEntriesOpenTheirPages_data()
{
    using Open = void (VLWebSiteService::*)() const;
    QTest::addColumn<int>("row");
    QTest::addColumn<Open>("open");
    QTest::newRow("e-mail setting") << 0 << Open(&VLWebSiteService::openWebSiteForEmailSetting);
    QTest::newRow("buy order") << 1 << Open(&VLWebSiteService::openWebSiteForBuyOrder);
    QTest::newRow("my orders") << 2 << Open(&VLWebSiteService::openWebSiteForOrderList);
    QTest::newRow("account information") << 3 << Open(&VLWebSiteService::openWebSiteForAccountInfo);
    QTest::newRow("change password") << 4 << Open(&VLWebSiteService::openWebSiteForModifyPassword);
    QTest::newRow("feedback") << 5 << Open(&VLWebSiteService::openWebSiteForOpinionFeedback);
}

// Each row must open the same URL the service builds on its own, and raise no alert.
void tst_home_window::menuEntriesOpenTheirPages()
{
    using Open = void (VLWebSiteService::*)() const;
    QFETCH(int, row);
    QFETCH(Open, open);
    VLScriptedModalHost host;
    VLRecordingDesktop desktop;
    (VLWebSiteService::sharedService()->*open)();
    QCOMPARE(desktop.urls.size(), 1);
    const QUrl expected = desktop.urls.takeFirst();
    Window window;
    window.home->showWindow(nullptr, 1);
    clickMenuRow(openMenu(window), row);
    QCOMPARE(desktop.urls, QList<QUrl>{expected});
    QVERIFY(host.alerts().isEmpty());
}

// The first button is Cancel and the second Confirm. Only Confirm opens the account page, and an
// aborted alert opens nothing.
void tst_home_window::emailEntry_data()
{
    QTest::addColumn<qint64>("answer");
    QTest::addColumn<bool>("opensAccount");
    QTest::newRow("Cancel") << VLModalResponse::FirstButton << false;
    QTest::newRow("Confirm") << VLModalResponse::SecondButton << true;
    QTest::newRow("closed") << VLModalResponse::Abort << false;
}

// With the user's e-mail cleared, the e-mail row must raise one Cancel/Confirm alert and, on
// Confirm, open the account-information page.
void tst_home_window::emailEntry()
{
    QFETCH(qint64, answer);
    QFETCH(bool, opensAccount);
    VLScriptedModalHost host;
    VLRecordingDesktop desktop;
    // Records the account-information URL for the comparison at the end, then empties the desktop
    // log.
    VLWebSiteService::sharedService()->openWebSiteForAccountInfo();
    const QList<QUrl> accountPage = desktop.urls;
    desktop.urls.clear();
    std::optional<VLUserInfo> user = VLMainDataModel::shareModel()->currentUser();
    // Clearing Email on a copy of the user and writing it back is what makes row 0 prompt.
    user->Email = QString();
    VLMainDataModel::shareModel()->updateCurrentUser(*user);
    // The answer is registered before the click, for the alert keyed SetupEmailPromptMessage.
    host.answerAlert(QStringLiteral("SetupEmailPromptMessage"), answer);
    Window window;
    window.home->showWindow(nullptr, 1);
    clickMenuRow(openMenu(window), 0);
    QCOMPARE(host.alerts().size(), 1);
    QCOMPARE(host.alerts().constFirst().request.buttons,
             (QStringList{QStringLiteral("Cancel"), QStringLiteral("Confirm")}));
    QCOMPARE(desktop.urls, opensAccount ? accountPage : QList<QUrl>{});
}

// The guide mask is shown at most once per run. It covers a 1000x650 widget and follows its later
// size, and it does not show again after a new sign-in. After a reset with the never-again setting
// on, the run's chance is spent without showing, and turning the setting off does not bring the
// mask back.
void tst_home_window::guideOncePerRun()
{
    // Clears the run-wide state, so this is the run's first showPromptInView.
    VLHomePromptMaskViewController::resetForTesting();
    QWidget first;
    first.resize(1000, 650);
    first.show();
    VLHomePromptMaskViewController::showPromptInView(&first);
    VLHomePromptMaskViewController *mask = VLHomePromptMaskViewController::sharedMask();
    QVERIFY(mask && mask->isShown());
    QCOMPARE(mask->view()->parentWidget(), &first);
    QCOMPARE(mask->view()->geometry(), first.rect());
    // Resized after showing: the mask's view must follow the host's new rect.
    first.resize(1200, 700);
    QCOMPARE(mask->view()->geometry(), first.rect());
    mask->confirmButton()->click();
    QVERIFY(!mask->isShown());

    // A new login in the same run: not again.
    VLWidgetFixture::signIn(*simulator);
    QWidget second;
    second.show();
    VLHomePromptMaskViewController::showPromptInView(&second);
    // The second widget must get no child named homePromptMask.
    QVERIFY(second.findChildren<QWidget *>(QStringLiteral("homePromptMask")).isEmpty());

    // A setting that says never: the run's one chance is used up, nothing shows.
    VLHomePromptMaskViewController::resetForTesting();
    VLMainDataModel::shareModel()->userSetting()->setNeedNotAppGuidePage(true);
    VLHomePromptMaskViewController::showPromptInView(&second);
    QVERIFY(VLHomePromptMaskViewController::sharedMask());
    QVERIFY(!VLHomePromptMaskViewController::sharedMask()->isShown());
    VLMainDataModel::shareModel()->userSetting()->setNeedNotAppGuidePage(false);
    VLHomePromptMaskViewController::showPromptInView(&second);
    QVERIFY(!VLHomePromptMaskViewController::sharedMask()->isShown());
    // Reset once more, so tests after this one do not inherit this run state.
    VLHomePromptMaskViewController::resetForTesting();
}

// Each click on the never-again button toggles it. Zero or two clicks leave it off, showing the
// deselected image and storing nothing, while one click turns it on and stores it. The button sits
// 102 pixels from the left in Chinese and 75 in English, and the image names differ by language.
void tst_home_window::guideChoice_data()
{
    QTest::addColumn<qint64>("language");
    QTest::addColumn<int>("toggles");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("image");
    QTest::addColumn<int>("left");
    QTest::newRow("Chinese, untouched") << qint64(1) << 0 << false << QStringLiteral("historyView_manDeselectedMask")
                                        << 102;
    QTest::newRow("Chinese, once") << qint64(1) << 1 << true << QStringLiteral("historyView_manSelectedMask") << 102;
    QTest::newRow("English, twice") << qint64(2) << 2 << false << QStringLiteral("historyView_deselectedMask_en") << 75;
    QTest::newRow("English, once") << qint64(2) << 1 << true << QStringLiteral("historyView_selectedMask_en") << 75;
}

// Uses mask instances of its own rather than the shared one, shown directly with showInView.
void tst_home_window::guideChoice()
{
    QFETCH(qint64, language);
    QFETCH(int, toggles);
    QFETCH(bool, stored);
    QFETCH(QString, image);
    QFETCH(int, left);
    VLMainDataModel::shareModel()->appSetting()->setSystemLanguage(language);
    VLHomePromptMaskViewController mask;
    QWidget host;
    host.resize(1000, 650);
    host.show();
    mask.showInView(&host);
    QVERIFY(mask.isShown());
    QCOMPARE(mask.needNotPromptAgainButton()->x(), left);
    QCOMPARE(mask.needNotPromptAgainButtonLeft(), left);
    for (int i = 0; i < toggles; ++i)
        QTest::mouseClick(mask.needNotPromptAgainButton(), Qt::LeftButton);
    // The displayed image is read by index from the mask's list of image names.
    QCOMPARE(mask.maskImageNames().at(mask.displayedImageIndex()), image);
    QTest::mouseClick(mask.confirmButton(), Qt::LeftButton);
    QVERIFY(!mask.isShown());
    QCOMPARE(VLMainDataModel::shareModel()->userSetting()->needNotAppGuidePage(), stored);
    // Once stored, never shown again for this login name.
    VLHomePromptMaskViewController later;
    later.showInView(&host);
    QCOMPARE(later.isShown(), !stored);
}

// QTEST_MAIN makes the QApplication that the widgets need, then runs the slots of this class.
QTEST_MAIN(tst_home_window)
#include "tst_home_window.moc"
