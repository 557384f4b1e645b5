/*
 * Tests the widget's right-click menu and what its items reach: language submenus, comparison
 * choices, web pages, folders, the home window, the tray, the remaining-words notice, keyboard use
 * and accessibility. Each test signs in through the shared simulator fixture, builds a
 * VLMainWindowController, asks for its window, then triggers actions and checks stored settings,
 * check marks, recorded alerts, opened URLs and folders. The simulator lives for the whole test
 * case; init resets the default translation service and clears scripted replies so that one test's
 * scripts cannot reach the next. Recording objects for alerts, the desktop, file panels, the tray
 * and the home window live only for the scope of each test.
 */
#include "translation/widget/VLDesktopView.h"
#include "translation/widget/VLMainWindowController.h"

#include "VLRecordingDesktop.h"
#include "VLRecordingTray.h"
#include "VLScriptedFilePanels.h"
#include "VLScriptedModalHost.h"
#include "VLSimFixture.h"
#include "VLWidgetFixture.h"

#include "app/VLHomeWindowHost.h"
#include "app/services/VLDiskOperationService.h"
#include "app/state/VLMainDataModel.h"
#include "app/ui/VLVersionWindowController.h"
#include "translation/service/VLTranslationService.h"
#include "VLUserInput.h"
#include "VLWaitUntil.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QTest>

using VLWidgetFixture::codeOf;
using VLWidgetFixture::commonLanguages;
using Items = VLMainWindowController::MenuItems;

namespace {

// Created once in initTestCase and destroyed in cleanupTestCase, so every test signs in against
// the same simulator and its account store.
std::unique_ptr<VLSimFixture> simulator;

// Returns the signed-in user's setting; tests change it directly and read it back after triggering
// items.
std::shared_ptr<VLUserSetting> signIn()
{
    return VLWidgetFixture::signIn(*simulator);
}

// The widget's menu items by outlet name, with their title keys.
struct NamedItem
{
    const char *name;
    QAction *Items::*item;
    const char *titleKey;
};

// The two sentence items share one key, and so do the two paragraph items.
const NamedItem namedItems[] = {
    {"srcLanguageItem", &Items::srcLanguageItem, "SrcLanguage"},
    {"tgtLanguageItem", &Items::tgtLanguageItem, "TgtLanguage"},
    {"commandItem", &Items::commandItem, "CommandLanguage"},
    {"compareItem", &Items::compareItem, "CompareSetting"},
    {"srcFormatItem", &Items::srcFormatItem, "SrcFormat"},
    {"ssentenceItem", &Items::ssentenceItem, "Sentence"},
    {"sparagraphItem", &Items::sparagraphItem, "Paragraph"},
    {"webFormatItem", &Items::webFormatItem, "WebFormat"},
    {"wsentenceItem", &Items::wsentenceItem, "Sentence"},
    {"wparagraphItem", &Items::wparagraphItem, "Paragraph"},
    {"closeItem", &Items::closeItem, "Close"},
    {"memoryItem", &Items::memoryItem, "PersonalMemory"},
    {"myFileItem", &Items::myFileItem, "MyFile"},
    {"waitTransItem", &Items::waitTransItem, "OpenWaittingFile"},
    {"translatedItem", &Items::translatedItem, "OpenTranslatedFile"},
    {"buyItem", &Items::buyItem, "BuyService"},
    {"settingItem", &Items::settingItem, "Setting"},
    {"emailItem", &Items::emailItem, "EmailSetting"},
    {"accountItem", &Items::accountItem, "Account Information"},
    {"changePwdItem", &Items::changePwdItem, "ChangePws"},
    {"feedbackItem", &Items::feedbackItem, "Feedback"},
    {"exchangeLanguageItem", &Items::exchangeLanguageItem, "ChangeShowLanguage"},
    {"chineseItem", &Items::chineseItem, "Simplified Chinese"},
    {"englishItem", &Items::englishItem, "English"},
    {"helpItem", &Items::helpItem, "Help"},
    {"versionItem", &Items::versionItem, "Version"},
    {"hideItem", &Items::hideItem, "Hide"},
    {"exitItem", &Items::exitItem, "Exit"},
};

// A linear search over the table; an unknown name aborts through qFatal, so a misspelt test row
// stops the run instead of yielding a null action.
QAction *itemNamed(const VLMainWindowController &widget, const QString &name)
{
    for (const NamedItem &named : namedItems) {
        if (name == QLatin1String(named.name))
            return widget.menuItems().*named.item;
    }
    qFatal("no menu item %s", qPrintable(name));
}

// A null holder or an action without a submenu gives an empty list, so size and position checks
// fail instead of crashing.
QList<QAction *> submenuItems(QAction *holder)
{
    return holder && holder->menu() ? holder->menu()->actions() : QList<QAction *>();
}

// Collects the indices of checked actions in order, e.g. unchecked, checked, unchecked gives {1};
// an empty result means nothing is marked.
QList<int> checkedPositions(const QList<QAction *> &items)
{
    QList<int> positions;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i)->isChecked())
            positions.append(int(i));
    }
    return positions;
}

// The widget's question for the words left, sent under this passport.
std::optional<VLSimJournalEntry> ownRequest(const QString &passport)
{
    for (const VLSimJournalEntry &entry : simulator->sim().journal()) {
        if (entry.action == QLatin1String("GetTransWordsById") && entry.passport == passport)
            return entry;
    }
    return std::nullopt;
}

// A home window that records how it was asked.
struct HomeWindowLog
{
    QList<qint32> shownPages;
    int closed = 0;
    int destroyed = 0;
};

// Holds a reference to the log, so the log must outlive every window the factory creates; the
// tests declare it before the widgets' scopes.
class RecordingHomeWindow final : public VLHomeWindow
{
public:
    explicit RecordingHomeWindow(HomeWindowLog &log) : m_log(log) {}
    ~RecordingHomeWindow() override { ++m_log.destroyed; }
    // The sender is ignored; only the requested page type is recorded, in call order.
    void showWindow(QObject *, qint32 pageType) override { m_log.shownPages.append(pageType); }
    void closeHomeWindow() override { ++m_log.closed; }

private:
    HomeWindowLog &m_log;
};

} // namespace

class tst_widget_menu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { simulator = std::make_unique<VLSimFixture>(); }
    void cleanupTestCase() { simulator.reset(); }
    void init()
    {
        // Reset before each test so that no run state or busy flag from an earlier test carries
        // over.
        VLTranslationService::resetDefaultServiceForTesting();
        simulator->sim().clearScripts();
    }
    void layout();
    void interfaceLanguageRetitlesAtOnce();
    void webPages_data();
    void webPages();
    void emailSettingWithoutAddressAsksFirst_data();
    void emailSettingWithoutAddressAsksFirst();
    void sourceSubmenuPicks();
    void targetSubmenuPickOfTheSourceSwaps();
    void compareChoices_data();
    void compareChoices();
    void shortLanguageList();
    void commonLanguagePickerHandBack();
    void homeWindowItems();
    void menuByKeys_data();
    void menuByKeys();
    void discForAScreenReader();
    void foldersAndPanels();
    void helpVersionAndExit();
    void hideIntoTheTray();
    void remainingWordsNotice_data();
    void remainingWordsNotice();
    void remainingWordsAnswersAndFailure();
};

// Checks the menu's structure: the language items sit at positions 0 and 1 and the comparison item
// at 3, the language submenus have 12 entries and the comparison submenu 10, and the interface
// language menu holds Chinese then English.
void tst_widget_menu::layout()
{
    signIn();
    VLMainWindowController widget;
    // Asked for before the menu is read; the tests that follow do the same before touching any
    // item.
    widget.window();
    QMenu *menu = widget.rightButtonMenu();
    const Items &items = widget.menuItems();
    QCOMPARE(menu->actions().at(0), items.srcLanguageItem);
    QCOMPARE(menu->actions().at(1), items.tgtLanguageItem);
    QCOMPARE(menu->actions().at(3), items.compareItem);
    QCOMPARE(submenuItems(items.srcLanguageItem).size(), 12);
    QCOMPARE(submenuItems(items.tgtLanguageItem).size(), 12);
    QCOMPARE(submenuItems(items.compareItem).size(), 10);
    QCOMPARE(items.exchangeLanguageItem->menu(), widget.systemLanguageMenu());
    QCOMPARE(widget.systemLanguageMenu()->actions(), (QList<QAction *>{items.chineseItem, items.englishItem}));
    // Every entry of the table must exist and carry a non-empty title.
    for (const NamedItem &named : namedItems) {
        QAction *item = widget.menuItems().*named.item;
        QVERIFY2(item, named.name);
        QVERIFY2(!item->text().isEmpty(), named.name);
    }
    // The disc's secondary click opens this menu.
    QCOMPARE(widget.dragImageView()->menu(), menu);
}

// The default interface language is English, at position 1; Chinese stores code 1 and English code
// 2, and each switch retitles every item and submenu entry at once.
void tst_widget_menu::interfaceLanguageRetitlesAtOnce()
{
    signIn();
    VLMainWindowController widget;
    widget.window();
    const Items &items = widget.menuItems();
    QCOMPARE(checkedPositions(widget.systemLanguageMenu()->actions()), QList<int>{1});
    QCOMPARE(items.myFileItem->text(), QStringLiteral("My files"));
    QCOMPARE(submenuItems(items.srcLanguageItem).at(2)->text(), QStringLiteral("Japanese"));

    items.chineseItem->trigger();
    QCOMPARE(VLMainDataModel::shareModel()->appSetting()->systemLanguage(), qint64(1));
    QCOMPARE(checkedPositions(widget.systemLanguageMenu()->actions()), QList<int>{0});
    // After the switch every item's text equals the localized string for its table key.
    for (const NamedItem &named : namedItems) {
        QAction *item = widget.menuItems().*named.item;
        QCOMPARE(item->text(), widget.localizedStringForKey(QString::fromLatin1(named.titleKey)));
    }
    QCOMPARE(items.myFileItem->text(), QStringLiteral("我的文件"));
    QCOMPARE(submenuItems(items.srcLanguageItem).at(2)->text(), QStringLiteral("日语"));
    QCOMPARE(submenuItems(items.tgtLanguageItem).at(11)->text(), QStringLiteral("泰语"));
    // The check marks of the language submenus survive the retitling.
    QCOMPARE(checkedPositions(submenuItems(items.srcLanguageItem)), QList<int>{0});
    QCOMPARE(checkedPositions(submenuItems(items.tgtLanguageItem)), QList<int>{1});

    items.englishItem->trigger();
    QCOMPARE(VLMainDataModel::shareModel()->appSetting()->systemLanguage(), qint64(2));
    QCOMPARE(checkedPositions(widget.systemLanguageMenu()->actions()), QList<int>{1});
    QCOMPARE(items.myFileItem->text(), QStringLiteral("My files"));
    QCOMPARE(submenuItems(items.srcLanguageItem).at(2)->text(), QStringLiteral("Japanese"));
}

// Each row names an item and the page path that the one opened URL must end with, after "url=".
void tst_widget_menu::webPages_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("page");
    QTest::newRow("buy") << QStringLiteral("buyItem") << QStringLiteral("/order/buy");
    QTest::newRow("account information") << QStringLiteral("accountItem") << QStringLiteral("/user/index");
    QTest::newRow("change password") << QStringLiteral("changePwdItem") << QStringLiteral("/user/editpwd");
    QTest::newRow("feedback") << QStringLiteral("feedbackItem") << QStringLiteral("/feedback/contactus");
    // The signed-in fixture user has an e-mail address, so this item opens its page directly; the
    // next test covers the user without one.
    QTest::newRow("e-mail with an address") << QStringLiteral("emailItem") << QStringLiteral("/user/mailing");
}

void tst_widget_menu::webPages()
{
    QFETCH(QString, item);
    QFETCH(QString, page);
    signIn();
    VLScriptedModalHost host;
    VLRecordingDesktop desktop;
    VLMainWindowController widget;
    widget.window();
    itemNamed(widget, item)->trigger();
    QCOMPARE(desktop.urls.size(), 1);
    QVERIFY2(desktop.lastUrlText().endsWith(QStringLiteral("url=") + page), qPrintable(desktop.lastUrlText()));
    // None of these items may raise an alert before opening its page.
    QVERIFY(host.alerts().isEmpty());
}

// The alert's buttons are Cancel then Confirm, so SecondButton is Confirm and leads to the account
// information page; an empty page means no URL may open.
void tst_widget_menu::emailSettingWithoutAddressAsksFirst_data()
{
    QTest::addColumn<qint64>("answer");
    QTest::addColumn<QString>("page"); // "" for none
    QTest::newRow("confirm leads to account information")
        << VLModalResponse::SecondButton << QStringLiteral("/user/index");
    QTest::newRow("cancel") << VLModalResponse::FirstButton << QString();
    // Escape and a window close are the Cancel, never the Confirm.
    QTest::newRow("escape") << VLScriptedModalHost::PressEscape << QString();
    QTest::newRow("window closed") << VLScriptedModalHost::CloseWindow << QString();
}

void tst_widget_menu::emailSettingWithoutAddressAsksFirst()
{
    QFETCH(qint64, answer);
    QFETCH(QString, page);
    signIn();
    VLMainDataModel *model = VLMainDataModel::shareModel();
    // The user is copied, stripped of its address and written back before the widget is built.
    VLUserInfo user = *model->currentUser();
    user.Email = QString();
    model->updateCurrentUser(user);
    VLScriptedModalHost host;
    // The answer is scripted before the trigger and is given to the alert with this key.
    host.answerAlert(QStringLiteral("SetupEmailPromptMessage"), answer);
    VLRecordingDesktop desktop;
    VLMainWindowController widget;
    widget.window();
    widget.menuItems().emailItem->trigger();
    QCOMPARE(host.alerts().size(), 1);
    QCOMPARE(host.lastAlert().request.buttons, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Confirm")}));
    // The stop response is the first button, which is why escape and a closed window act as
    // Cancel.
    QCOMPARE(host.lastAlert().request.stopResponse(), std::optional<qint64>(VLModalResponse::FirstButton));
    QCOMPARE(host.lastAlert().request.messageText,
             QStringLiteral("Your account has no e-mail address yet. Add one in your account information first."));
    if (page.isEmpty()) {
        QVERIFY(desktop.urls.isEmpty());
    } else {
        QCOMPARE(desktop.urls.size(), 1);
        QVERIFY(desktop.lastUrlText().endsWith(QStringLiteral("url=") + page));
    }
}

// The initial pair is Chinese at 0 as source and English at 1 as target; French sits at 4 and
// carries an icon.
void tst_widget_menu::sourceSubmenuPicks()
{
    std::shared_ptr<VLUserSetting> setting = signIn();
    VLMainWindowController widget;
    widget.window();
    const QList<QAction *> sources = submenuItems(widget.menuItems().srcLanguageItem);
    const QList<QAction *> targets = submenuItems(widget.menuItems().tgtLanguageItem);
    QCOMPARE(checkedPositions(sources), QList<int>{0});
    QCOMPARE(checkedPositions(targets), QList<int>{1});
    QVERIFY(!sources.at(4)->icon().isNull());

    // A new source.
    sources.at(4)->trigger(); // French
    QCOMPARE(codeOf(setting->sourceLanguage()), QStringLiteral("fr"));
    QCOMPARE(codeOf(setting->destinationLanguage()), QStringLiteral("en"));
    QCOMPARE(widget.srcLanguageIndex(), qint64(4));
    QCOMPARE(checkedPositions(sources), QList<int>{4});
    QCOMPARE(checkedPositions(targets), QList<int>{1});

    // The current source again: nothing changes, the check mark stays.
    sources.at(4)->trigger();
    QCOMPARE(checkedPositions(sources), QList<int>{4});
    QCOMPARE(codeOf(setting->sourceLanguage()), QStringLiteral("fr"));

    // The current target: the two swap, in the submenus and in the ring's tooltips.
    sources.at(1)->trigger();
    QCOMPARE(codeOf(setting->sourceLanguage()), QStringLiteral("en"));
    QCOMPARE(codeOf(setting->destinationLanguage()), QStringLiteral("fr"));
    QCOMPARE(widget.srcLanguageIndex(), qint64(1));
    QCOMPARE(widget.tgtLanguageIndex(), qint64(4));
    QCOMPARE(checkedPositions(sources), QList<int>{1});
    QCOMPARE(checkedPositions(targets), QList<int>{4});
    VLDesktopView *ring = widget.desktopView();
    QCOMPARE(widget.desktopViewTooltipsAtRegionIndex(ring, 1), QStringLiteral("Source language: English"));
    QCOMPARE(widget.desktopViewTooltipsAtRegionIndex(ring, 3), QStringLiteral("Target language: French"));
}

// Picking Chinese, the current source, as target swaps the pair in the same way.
void tst_widget_menu::targetSubmenuPickOfTheSourceSwaps()
{
    std::shared_ptr<VLUserSetting> setting = signIn();
    VLMainWindowController widget;
    widget.window();
    const QList<QAction *> sources = submenuItems(widget.menuItems().srcLanguageItem);
    const QList<QAction *> targets = submenuItems(widget.menuItems().tgtLanguageItem);
    targets.at(0)->trigger(); // Chinese, the source
    QCOMPARE(codeOf(setting->sourceLanguage()), QStringLiteral("en"));
    QCOMPARE(codeOf(setting->destinationLanguage()), QStringLiteral("zh-cn"));
    QCOMPARE(checkedPositions(sources), QList<int>{1});
    QCOMPARE(checkedPositions(targets), QList<int>{0});
    // A swap done on the ring shows in the submenus too.
    widget.desktopViewDidSelectRegionWithIndex(widget.desktopView(), 0);
    QCOMPARE(checkedPositions(sources), QList<int>{0});
    QCOMPARE(checkedPositions(targets), QList<int>{1});
    // Index 7 is Russian; an ordinary target pick moves only the target mark.
    targets.at(7)->trigger();
    QCOMPARE(codeOf(setting->destinationLanguage()), QStringLiteral("ru"));
    QCOMPARE(widget.tgtLanguageIndex(), qint64(7));
    QCOMPARE(checkedPositions(targets), QList<int>{7});
}

// Each row gives the item, the code it stores, the submenu position then marked and whether an
// alert comes first; e.g. code 3 marks position 7, and closing stores 0 and marks 9.
void tst_widget_menu::compareChoices_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<qint64>("code");
    QTest::addColumn<int>("marked");
    QTest::addColumn<bool>("alerts");
    QTest::newRow("source format, sentences") << QStringLiteral("ssentenceItem") << qint64(1) << 2 << false;
    QTest::newRow("source format, paragraphs") << QStringLiteral("sparagraphItem") << qint64(2) << 3 << false;
    QTest::newRow("web format, sentences") << QStringLiteral("wsentenceItem") << qint64(3) << 7 << false;
    QTest::newRow("web format, paragraphs") << QStringLiteral("wparagraphItem") << qint64(4) << 8 << false;
    QTest::newRow("close, after its alert") << QStringLiteral("closeItem") << qint64(0) << 9 << true;
}

void tst_widget_menu::compareChoices()
{
    QFETCH(QString, item);
    QFETCH(qint64, code);
    QFETCH(int, marked);
    QFETCH(bool, alerts);
    std::shared_ptr<VLUserSetting> setting = signIn();
    // Stored code 2 marks position 3 before any trigger.
    setting->setCompareSetting(2);
    VLScriptedModalHost host;
    VLMainWindowController widget;
    widget.window();
    const QList<QAction *> choices = submenuItems(widget.menuItems().compareItem);
    QCOMPARE(checkedPositions(choices), QList<int>{3});
    itemNamed(widget, item)->trigger();
    QCOMPARE(setting->compareSetting(), code);
    QCOMPARE(checkedPositions(choices), QList<int>{marked});
    QCOMPARE(host.alerts().size(), alerts ? 1 : 0);
    if (alerts)
        QCOMPARE(host.lastAlert().request.scriptKey(), QStringLiteral("CloseCompare"));
    // A stored code the menu does not know marks "off".
    setting->setCompareSetting(7);
    widget.compareModalSetting();
    QCOMPARE(checkedPositions(choices), QList<int>{9});
    // Headings are not choices.
    QVERIFY(!widget.menuItems().srcFormatItem->isEnabled());
    QVERIFY(!widget.menuItems().webFormatItem->isEnabled());
}

// A common list of three languages keeps all 12 submenu entries but shows only the first three.
void tst_widget_menu::shortLanguageList()
{
    std::shared_ptr<VLUserSetting> setting = signIn();
    setting->setSelectedLanguageList(commonLanguages().mid(0, 3));
    VLMainWindowController widget;
    widget.window();
    const QList<QAction *> sources = submenuItems(widget.menuItems().srcLanguageItem);
    QCOMPARE(sources.size(), 12);
    for (qsizetype i = 0; i < sources.size(); ++i)
        QCOMPARE(sources.at(i)->isVisible(), i < 3);
    // An item out of sight changes nothing, should it be triggered anyway.
    sources.at(8)->trigger();
    QCOMPARE(codeOf(setting->sourceLanguage()), QStringLiteral("zh-cn"));
    QCOMPARE(checkedPositions(sources), QList<int>{0});
    sources.at(2)->trigger();
    QCOMPARE(codeOf(setting->sourceLanguage()), QStringLiteral("ja"));

    // No common languages at all.
    setting->setSelectedLanguageList({});
    widget.updateMenuSettingLanguage();
    for (QAction *item : sources)
        QVERIFY(!item->isVisible() && !item->isChecked());
    submenuItems(widget.menuItems().tgtLanguageItem).at(0)->trigger();
    QCOMPARE(codeOf(setting->destinationLanguage()), QStringLiteral("en"));
}

void tst_widget_menu::commonLanguagePickerHandBack()
{
    std::shared_ptr<VLUserSetting> setting = signIn();
    VLMainWindowController widget;
    widget.window();
    // The picker opens with the widget as its delegate; each trigger makes a new controller.
    widget.menuItems().commandItem->trigger();
    QPointer<VLCommonLanguageWindowController> first = widget.languageWindowController();
    QVERIFY(first);
    QCOMPARE(first->delegate(), static_cast<VLCommonLanguageWindowControllerDelegate *>(&widget));
    QVERIFY(first->window()->isVisible());
    // Each opening is a fresh picker.
    widget.menuItems().commandItem->trigger();
    QVERIFY(widget.languageWindowController() != first);

    // The picker stored a list without the current target (English).
    QList<VLLanguage> list = commonLanguages();
    list.removeAt(1);
    list.append(VLWidgetFixture::language(QStringLiteral("vi"), QStringLiteral("Vietnamese")));
    setting->setSelectedLanguageList(list);
    widget.updateCommonLanguageWith(widget.languageWindowController());
    const QList<QAction *> sources = submenuItems(widget.menuItems().srcLanguageItem);
    const QList<QAction *> targets = submenuItems(widget.menuItems().tgtLanguageItem);
    QCOMPARE(sources.at(11)->text(), QStringLiteral("Vietnamese"));
    QCOMPARE(checkedPositions(sources), QList<int>{0});
    // The target is no longer in the list: no target mark and index -1, while the stored
    // destination stays English.
    QCOMPARE(checkedPositions(targets), QList<int>{});
    QCOMPARE(codeOf(setting->destinationLanguage()), QStringLiteral("en"));
    QCOMPARE(widget.tgtLanguageIndex(), qint64(-1));
    QCOMPARE(widget.sourceLanguageList(), list);
    QCOMPARE(widget.destinationLanguageList(), list);
}

// With no factory registered both home window items are disabled when the menu is about to show.
void tst_widget_menu::homeWindowItems()
{
    signIn();
    {
        VLHomeWindowHost::registerFactory({});
        VLMainWindowController widget;
        widget.window();
        // Emitting aboutToShow by hand runs the menu's enable refresh without opening the menu.
        Q_EMIT widget.rightButtonMenu()->aboutToShow();
        QVERIFY(!widget.menuItems().myFileItem->isEnabled());
        QVERIFY(!widget.menuItems().memoryItem->isEnabled());
    }
    HomeWindowLog log;
    VLHomeWindowHost::registerFactory([&log] { return std::make_unique<RecordingHomeWindow>(log); });
    {
        VLMainWindowController widget;
        widget.showWidget();
        Q_EMIT widget.rightButtonMenu()->aboutToShow();
        QVERIFY(widget.menuItems().myFileItem->isEnabled());
        // My files asks for page 1 and hides the widget; personal memory then asks for page 0.
        widget.menuItems().myFileItem->trigger();
        QCOMPARE(log.shownPages, QList<qint32>{1});
        QVERIFY(!widget.window()->isVisible());
        QVERIFY(widget.homeWindowController());
        // The home window brings the widget back by the message center; the widget reopens.
        widget.showWidget();
        widget.menuItems().memoryItem->trigger();
        QCOMPARE(log.shownPages, (QList<qint32>{1, 0}));
        // The second request closed and destroyed the first home window, so at most one is alive.
        QCOMPARE(log.closed, 1);
        QCOMPARE(log.destroyed, 1);
        // Closing the widget at logout closes its home window.
        widget.closeWidget();
        QCOMPARE(log.closed, 2);
    }
    QCOMPARE(log.destroyed, 2);
    // Cleared so that later tests see no home window factory.
    VLHomeWindowHost::registerFactory({});
}

// Each row is one key combination that must open the menu.
void tst_widget_menu::menuByKeys_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Shift+F10") << Qt::Key_F10 << Qt::KeyboardModifiers(Qt::ShiftModifier);
    QTest::newRow("Menu") << Qt::Key_Menu << Qt::KeyboardModifiers();
    QTest::newRow("Space") << Qt::Key_Space << Qt::KeyboardModifiers();
    QTest::newRow("Return") << Qt::Key_Return << Qt::KeyboardModifiers();
}

// The activated widget has the focus; the key opens its menu with the first item highlighted
// and its submenu closed, and the menu's own keys then choose. Keys go where a keyboard's go: to
// the topmost open pop-up. Down to "My files", Return opens the home window there and the
// source language stays; Right and Return open a submenu on its first item.
void tst_widget_menu::menuByKeys()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    std::shared_ptr<VLUserSetting> setting = signIn();
    HomeWindowLog log;
    VLHomeWindowHost::registerFactory([&log] { return std::make_unique<RecordingHomeWindow>(log); });
    // Sends the key to the topmost open pop-up, as a keyboard would; a failed QVERIFY here returns
    // from the lambda only but still marks the test failed.
    const auto popupKey = [](Qt::Key k) {
        QWidget *popup = QApplication::activePopupWidget();
        QVERIFY(popup);
        QTest::keyClick(popup, k);
    };
    {
        VLMainWindowController widget;
        widget.showWidget();
        QVERIFY(VLUserInput::showWindow(widget.window()));
        QCOMPARE(QApplication::focusWidget(), widget.window());
        // An unrelated key must leave the menu closed.
        VLUserInput::key(Qt::Key_A);
        QVERIFY(!widget.rightButtonMenu()->isVisible());
        VLUserInput::key(key, modifiers);
        QMenu *menu = widget.rightButtonMenu();
        QMenu *sourceMenu = widget.menuItems().srcLanguageItem->menu();
        QVERIFY(sourceMenu);
        QVERIFY(vlWaitUntil([menu] { return menu->isVisible(); }));
        QCOMPARE(menu->activeAction(), menu->actions().constFirst());
        // A short wait shows that the submenu does not open by itself once the menu is up.
        QTest::qWait(50);
        QVERIFY(!sourceMenu->isVisible());
        QCOMPARE(QApplication::activePopupWidget(), menu);
        // Right opens the submenu on its first item; Left closes it again.
        popupKey(Qt::Key_Right);
        QVERIFY(vlWaitUntil([sourceMenu] { return sourceMenu->isVisible(); }));
        QCOMPARE(QApplication::activePopupWidget(), sourceMenu);
        QCOMPARE(sourceMenu->activeAction(), sourceMenu->actions().constFirst());
        popupKey(Qt::Key_Left);
        QVERIFY(vlWaitUntil([sourceMenu] { return !sourceMenu->isVisible(); }));
        // Return on the source item opens its submenu, like Right.
        popupKey(Qt::Key_Return);
        QVERIFY(vlWaitUntil([sourceMenu] { return sourceMenu->isVisible(); }));
        popupKey(Qt::Key_Escape);
        QVERIFY(vlWaitUntil([sourceMenu] { return !sourceMenu->isVisible(); }));
        popupKey(Qt::Key_Escape);
        QVERIFY(vlWaitUntil([menu] { return !menu->isVisible(); }));

        const QString sourceBefore = codeOf(setting->sourceLanguage());
        VLUserInput::key(key, modifiers);
        QVERIFY(vlWaitUntil([menu] { return menu->isVisible(); }));
        // Down the menu's items to "My files", as a keyboard does.
        for (int i = 0; i < 40 && menu->activeAction() != widget.menuItems().myFileItem; ++i)
            popupKey(Qt::Key_Down);
        QCOMPARE(menu->activeAction(), widget.menuItems().myFileItem);
        popupKey(Qt::Key_Return);
        // Return on My files opens the home window on page 1 without touching the source language.
        QVERIFY(vlWaitUntil([&log] { return log.shownPages == QList<qint32>{1}; }));
        QCOMPARE(codeOf(setting->sourceLanguage()), sourceBefore);
        widget.closeWidget();
    }
    VLHomeWindowHost::registerFactory({});
}

// The disc and the ring's controls are in the accessible tree with their names; pressing the
// disc there opens the menu.
void tst_widget_menu::discForAScreenReader()
{
    signIn();
    VLMainWindowController widget;
    widget.showWidget();
    QVERIFY(VLUserInput::showWindow(widget.window()));
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(widget.window());
    QVERIFY(window);
    // Lists the names of visible children only, so the hidden ring adds none.
    const auto childNames = [window] {
        QStringList names;
        for (int i = 0; i < window->childCount(); ++i) {
            if (QAccessibleInterface *child = window->child(i); child && !child->state().invisible)
                names.append(child->text(QAccessible::Name));
        }
        return names;
    };
    const QString disc = widget.dragImageView()->localizedStringForKey(QStringLiteral("DropDocumentsHere"));
    QCOMPARE(disc, QStringLiteral("Drop documents here to translate them"));
    // Before the ring is shown the disc is the only visible accessible child.
    QCOMPARE(childNames(), QStringList{disc});

    // The ring, once shown, adds its four controls, named as their tooltips.
    widget.showDesktopView();
    const QStringList withRing = childNames();
    // The disc plus four ring controls, each named by the tooltip of its region.
    QCOMPARE(withRing.size(), 5);
    for (qint64 region = 0; region < 4; ++region)
        QVERIFY(withRing.contains(widget.desktopViewTooltipsAtRegionIndex(widget.desktopView(), region)));
    widget.hideDesktopView();

    // Child 0 is the disc, a button whose area lies on the widget's frame; its press action opens
    // the menu.
    QAccessibleInterface *discElement = window->child(0);
    QCOMPARE(discElement->role(), QAccessible::Button);
    QVERIFY(discElement->rect().intersects(widget.window()->frameGeometry()));
    discElement->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(vlWaitUntil([&widget] { return widget.rightButtonMenu()->isVisible(); }));
    widget.rightButtonMenu()->close();
    widget.closeWidget();
}

void tst_widget_menu::foldersAndPanels()
{
    signIn();
    VLScriptedModalHost host;
    VLRecordingDesktop desktop;
    VLScriptedFilePanels panels;
    VLMainWindowController widget;
    widget.window();
    // Waiting files opens one open panel that allows a single file only.
    widget.menuItems().waitTransItem->trigger();
    QTRY_COMPARE(panels.openRequests.size(), 1);
    QVERIFY(!panels.openRequests.constFirst().allowsMultipleSelection);

    const QString folder = VLDiskOperationService::sharedService()->appLocalFileDirectory();
    QVERIFY(folder.endsWith(QStringLiteral("/Velora")));
    // The folder must be absent here; the first trigger creates it and opens it on the desktop.
    QVERIFY(!QFileInfo::exists(folder));
    widget.menuItems().translatedItem->trigger();
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(desktop.directories, QStringList{folder});
    // Again, with the folder there.
    widget.menuItems().translatedItem->trigger();
    // A second trigger opens the existing folder again.
    QCOMPARE(desktop.directories, (QStringList{folder, folder}));
    // Removed so that the next run again starts without the folder.
    QVERIFY(QDir(folder).removeRecursively());
}

void tst_widget_menu::helpVersionAndExit()
{
    signIn();
    VLScriptedModalHost host;
    VLMainWindowController widget;
    widget.showWidget();
    widget.menuItems().helpItem->trigger();
    QVERIFY(widget.helpCenterWindowController());
    widget.menuItems().versionItem->trigger();
    QVERIFY(VLVersionWindowController::currentVersionWindow());
    // Exit hides the widget and asks the modal host to terminate exactly once.
    QCOMPARE(host.terminations(), 0);
    widget.menuItems().exitItem->trigger();
    QVERIFY(!widget.window()->isVisible());
    QCOMPARE(host.terminations(), 1);
}

void tst_widget_menu::hideIntoTheTray()
{
    signIn();
    VLRecordingTray tray;
    // Without a tray the hide item is disabled and hiding leaves the widget visible.
    tray.available = false;
    VLMainWindowController widget;
    widget.showWidget();
    Q_EMIT widget.rightButtonMenu()->aboutToShow();
    QVERIFY(!widget.menuItems().hideItem->isEnabled());
    widget.hideVelora();
    QVERIFY(widget.window()->isVisible());

    tray.available = true;
    Q_EMIT widget.rightButtonMenu()->aboutToShow();
    QVERIFY(widget.menuItems().hideItem->isEnabled());
    widget.menuItems().helpItem->trigger();
    QWidget *help = widget.helpCenterWindowController()->window();
    QVERIFY(help->isVisible());
    // Hiding into the tray shows its icon and hides both the widget and the help window; a tray
    // click restores both and removes the icon.
    widget.menuItems().hideItem->trigger();
    QVERIFY(tray.iconShown);
    QVERIFY(widget.isHiddenInTray());
    QVERIFY(!widget.window()->isVisible());
    QVERIFY(!help->isVisible());
    tray.click();
    QVERIFY(!tray.iconShown);
    QVERIFY(widget.window()->isVisible());
    QVERIFY(help->isVisible());

    // Closed while hidden (a logout): the icon goes with it.
    widget.hideVelora();
    QVERIFY(tray.iconShown);
    widget.closeWidget();
    QVERIFY(!tray.iconShown);
    QVERIFY(!widget.isHiddenInTray());
}

// The notice appears below 10,000 words left, e.g. at 9,999, and never once "never again" is set;
// every scripted answer closes it without acting.
void tst_widget_menu::remainingWordsNotice_data()
{
    QTest::addColumn<qint64>("wordsLeft");
    QTest::addColumn<bool>("neverAgain");
    QTest::addColumn<bool>("shows");
    QTest::addColumn<qint64>("answer"); // each closing the notice without acting
    QTest::newRow("10,000 words: nothing") << qint64(10000) << false << false << VLModalResponse::Stop;
    QTest::newRow("9,999 words, title-bar close") << qint64(9999) << false << true << VLModalResponse::Stop;
    QTest::newRow("none left, escape") << qint64(0) << false << true << VLScriptedModalHost::PressEscape;
    QTest::newRow("none left, window closed") << qint64(0) << false << true << VLScriptedModalHost::CloseWindow;
    QTest::newRow("none left, never again chosen") << qint64(0) << true << false << VLModalResponse::Stop;
}

void tst_widget_menu::remainingWordsNotice()
{
    QFETCH(qint64, wordsLeft);
    QFETCH(bool, neverAgain);
    QFETCH(bool, shows);
    QFETCH(qint64, answer);
    std::shared_ptr<VLUserSetting> setting = signIn();
    setting->setNeedNotTransWordsPrompt(neverAgain);
    // The account is changed in the simulator's store and restored at the end so that later tests
    // see its original count.
    VLSimAccount *account = simulator->store().findAccount(simulator->sim().options().demoAccount);
    const qint64 saved = account->WordsLeft;
    account->WordsLeft = wordsLeft;
    VLScriptedModalHost host;
    host.answerAlert(QStringLiteral("RemainingWord"), answer);
    VLRecordingDesktop desktop;
    {
        VLMainWindowController widget;
        widget.window();
        // Earlier widgets' requests may still be on their way, under older passports.
        std::optional<VLSimJournalEntry> request;
        // Polled until this widget's own request, under the current passport, reaches the journal;
        // the request carries the account id.
        QTRY_VERIFY((request = ownRequest(account->Passport)));
        QCOMPARE(request->params.value(QStringLiteral("userId")).toString(), account->Id);
        if (shows) {
            QTRY_COMPARE(host.alerts().size(), 1);
            const VLAlertRequest &notice = host.lastAlert().request;
            QCOMPARE(notice.messageText,
                     widget.localizedStringForKey(QStringLiteral("RemainingWord1")) + QString::number(wordsLeft)
                         + widget.localizedStringForKey(QStringLiteral("RemainingWord2")));
            QCOMPARE(notice.buttons,
                     (QStringList{QStringLiteral("Don't remind me again"), QStringLiteral("Buy a package")}));
            QVERIFY(notice.showsCloseButton);
            // Escape and a closed window are reported as Stop, like the title-bar close.
            QCOMPARE(host.lastAlert().answer.response, VLModalResponse::Stop);
        } else {
            // Nothing arrives however long the reply is awaited.
            QTest::qWait(vlScaledTimeout(100));
            QVERIFY(host.alerts().isEmpty());
        }
    }
    account->WordsLeft = saved;
    // Closing the notice must open no page and leave the "never again" flag as it was.
    QVERIFY(desktop.urls.isEmpty());
    QCOMPARE(setting->needNotTransWordsPrompt(), neverAgain);
}

void tst_widget_menu::remainingWordsAnswersAndFailure()
{
    std::shared_ptr<VLUserSetting> setting = signIn();
    VLSimAccount *account = simulator->store().findAccount(simulator->sim().options().demoAccount);
    const qint64 saved = account->WordsLeft;
    // Ten words left makes the notice appear for each new widget.
    account->WordsLeft = 10;
    VLScriptedModalHost host;
    VLRecordingDesktop desktop;
    // "Never again" first, then "buy".
    host.answerAlert(QStringLiteral("RemainingWord"), VLModalResponse::FirstButton);
    host.answerAlert(QStringLiteral("RemainingWord"), VLModalResponse::SecondButton);
    {
        VLMainWindowController widget;
        widget.window();
        QTRY_COMPARE(host.alerts().size(), 1);
    }
    QVERIFY(setting->needNotTransWordsPrompt());
    setting->setNeedNotTransWordsPrompt(false);
    {
        VLMainWindowController widget;
        widget.window();
        QTRY_COMPARE(host.alerts().size(), 2);
    }
    QCOMPARE(desktop.urls.size(), 1);
    QVERIFY(desktop.lastUrlText().endsWith(QStringLiteral("url=/order/buy")));
    QVERIFY(!setting->needNotTransWordsPrompt());
    // A refused request shows the server's words, also to a user who chose "never again".
    setting->setNeedNotTransWordsPrompt(true);
    simulator->sim().script(QStringLiteral("api/User"), QStringLiteral("GetTransWordsById"),
                            VLSimReply::fail(4100, QStringLiteral("Account locked")));
    {
        VLMainWindowController widget;
        widget.window();
        QTRY_COMPARE(host.alerts().size(), 3);
        QCOMPARE(host.lastAlert().request.messageText, QStringLiteral("Account locked"));
    }
    // A reply that never came has no words of the server's: the code's own alert, never a blank.
    simulator->sim().injectFault(QStringLiteral("api/User"), QStringLiteral("GetTransWordsById"), VLSimFault::Http500);
    {
        VLMainWindowController widget;
        widget.window();
        QTRY_COMPARE(host.alerts().size(), 4);
        QVERIFY2(host.lastAlert().request.messageText.contains(QStringLiteral("[ErrorCode:")),
                 qPrintable(host.lastAlert().request.messageText));
    }
    // Restores the account's count for later tests.
    account->WordsLeft = saved;
}

QTEST_MAIN(tst_widget_menu)
#include "tst_widget_menu.moc"
