// The widget's menu, the language picker's hand-back and the remaining-words notice.

#include "VLMainWindowController.h"

#include "api/managers/VLUserHTTPManager.h"
#include "app/services/VLDiskOperationService.h"
#include "app/services/VLTray.h"
#include "app/services/VLWebSiteService.h"
#include "app/state/VLMainDataModel.h"
#include "app/ui/VLAlert.h"
#include "app/ui/VLEmailSettingPrompt.h"
#include "app/ui/VLModalHost.h"
#include "app/ui/VLTextFit.h"
#include "app/ui/VLVersionWindowController.h"
#include "app/util/VLLogging.h"

#include <QApplication>
#include <QDir>

namespace {

// Each language submenu gets exactly this many items, built once in buildRightButtonMenu;
// settingLanguageWith hides the ones past the end of the selected list, and a selected list longer
// than twelve gets no items for the rest.
constexpr int commonLanguageCount = 12;

// Compare submenu positions and the codes they store.
constexpr qsizetype closeComparePosition = 9;
struct CompareChoice
{
    qsizetype position;
    qint64 code;
};
// Positions are indices into m_compareMenu->actions(), which counts headings and separators: 0
// source heading, 1 separator, 2 source sentence, 3 source paragraph, 4 separator, 5 web heading,
// 6 separator, 7 web sentence, 8 web paragraph, 9 close. Adding or reordering anything in the
// compare submenu shifts these numbers.
constexpr CompareChoice compareChoices[] = {{2, 1}, {3, 2}, {7, 3}, {8, 4}};

// Any position not in the table yields 0. This covers the close item (9) and a failed lookup (-1),
// so both store the code 0.
qint64 compareCodeAtPosition(qsizetype position)
{
    for (const CompareChoice &choice : compareChoices) {
        if (choice.position == position)
            return choice.code;
    }
    return 0;
}

// Code 0, or any code not in the table, maps to the close position. An unset or unknown compare
// setting therefore shows "Close" as the checked item.
qsizetype comparePositionOfCode(qint64 code)
{
    for (const CompareChoice &choice : compareChoices) {
        if (choice.code == code)
            return choice.position;
    }
    return closeComparePosition;
}

// A disabled, bold, untitled item used as a section title in the compare submenu. Its text is
// filled in later by onRightButtonMenuLocalizationSetting.
QAction *addHeading(QMenu *menu)
{
    QAction *heading = menu->addAction(QString());
    heading->setEnabled(false);
    QFont font = heading->font();
    font.setBold(true);
    heading->setFont(font);
    return heading;
}

// Choices are checkable but not grouped. Triggering one toggles its own mark first, so each
// handler re-marks the whole submenu from the stored setting afterwards.
QAction *addChoice(QMenu *menu)
{
    QAction *choice = menu->addAction(QString());
    choice->setCheckable(true);
    return choice;
}

// A window the user sees; menus, tooltips and the like are not hidden with the application.
bool isHideableWindow(const QWidget *widget)
{
    const Qt::WindowType type = widget->windowType();
    // Only visible windows, dialogs and tool windows qualify, so hideVelora later re-shows exactly
    // what the user could see.
    return widget->isVisible() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool);
}

} // namespace

// The order of the add calls fixes the menu layout the header documents: 0 source submenu, 1
// target submenu, 2 common languages, 3 compare submenu. Every item starts untitled, so
// onRightButtonMenuLocalizationSetting must run after this. Submenus are parented to the menu,
// which therefore owns them.
void VLMainWindowController::buildRightButtonMenu()
{
    QMenu *menu = m_rightButtonMenu.get();
    MenuItems &items = m_items;

    // Builds a holder action carrying a submenu of commonLanguageCount checkable items. Each item
    // calls the given member with itself, so the handler can find its position by indexOf in
    // languageItems.
    const auto languageSubmenu = [&](QList<QAction *> &languageItems, void (VLMainWindowController::*pick)(QAction *)) {
        QAction *holder = menu->addAction(QString());
        auto *submenu = new QMenu(menu);
        holder->setMenu(submenu);
        for (int i = 0; i < commonLanguageCount; ++i) {
            QAction *item = addChoice(submenu);
            connect(item, &QAction::triggered, this, [this, item, pick] { (this->*pick)(item); });
            languageItems.append(item);
        }
        return holder;
    };
    items.srcLanguageItem = languageSubmenu(m_sourceLanguageItems, &VLMainWindowController::selectSourceLanguage);
    items.tgtLanguageItem = languageSubmenu(m_destinationLanguageItems, &VLMainWindowController::selectDestineLanguage);
    items.commandItem = menu->addAction(QString(), this, &VLMainWindowController::openCommonLanguage);

    items.compareItem = menu->addAction(QString());
    m_compareMenu = new QMenu(menu);
    items.compareItem->setMenu(m_compareMenu);
    items.srcFormatItem = addHeading(m_compareMenu);
    m_compareMenu->addSeparator();
    items.ssentenceItem = addChoice(m_compareMenu);
    items.sparagraphItem = addChoice(m_compareMenu);
    m_compareMenu->addSeparator();
    items.webFormatItem = addHeading(m_compareMenu);
    m_compareMenu->addSeparator();
    items.wsentenceItem = addChoice(m_compareMenu);
    items.wparagraphItem = addChoice(m_compareMenu);
    items.closeItem = addChoice(m_compareMenu);
    // The close item takes the same path as the four real modes; the two headings are disabled and
    // get no handler.
    for (QAction *choice :
         {items.ssentenceItem, items.sparagraphItem, items.wsentenceItem, items.wparagraphItem, items.closeItem}) {
        connect(choice, &QAction::triggered, this, [this, choice] { compareModalSelect(choice); });
    }

    menu->addSeparator();
    items.myFileItem = menu->addAction(QString(), this, &VLMainWindowController::onMyFileMenuItemAction);
    items.memoryItem = menu->addAction(QString(), this, &VLMainWindowController::onPersonalMemoryStoreMenuItemAction);
    menu->addSeparator();
    items.waitTransItem = menu->addAction(QString(), this, &VLMainWindowController::openBeforeTranslateFinder);
    items.translatedItem = menu->addAction(QString(), this, &VLMainWindowController::openTranslatedFinder);
    menu->addSeparator();
    items.buyItem = menu->addAction(QString(), this, &VLMainWindowController::onOrderBuyMenuItemAction);
    items.settingItem = menu->addAction(QString());
    auto *settingMenu = new QMenu(menu);
    items.settingItem->setMenu(settingMenu);
    items.accountItem = settingMenu->addAction(QString(), this, &VLMainWindowController::onAccountInfoMenuItemAction);
    items.emailItem = settingMenu->addAction(QString(), this, &VLMainWindowController::onEmailSettingMenuItemAction);
    items.changePwdItem =
        settingMenu->addAction(QString(), this, &VLMainWindowController::onModifyPasswordMenuItemAction);
    items.feedbackItem = menu->addAction(QString(), this, &VLMainWindowController::onOpinionFeedbackMenuItemAction);
    items.exchangeLanguageItem = menu->addAction(QString());
    m_systemLanguageMenu = new QMenu(menu);
    items.exchangeLanguageItem->setMenu(m_systemLanguageMenu);
    items.chineseItem = addChoice(m_systemLanguageMenu);
    connect(items.chineseItem, &QAction::triggered, this, &VLMainWindowController::onSimpleChineseMenuItemAction);
    items.englishItem = addChoice(m_systemLanguageMenu);
    connect(items.englishItem, &QAction::triggered, this, &VLMainWindowController::onEnglishMenuItemAction);
    menu->addSeparator();
    items.helpItem = menu->addAction(QString(), this, &VLMainWindowController::helpAction);
    items.versionItem = menu->addAction(QString(), this, &VLMainWindowController::openVersionInfo);
    menu->addSeparator();
    items.hideItem = menu->addAction(QString(), this, &VLMainWindowController::hideVelora);
    items.exitItem = menu->addAction(QString(), this, &VLMainWindowController::exitVelora);

    // Availability is rechecked each time the menu opens, and once now so the items start in the
    // right state.
    connect(menu, &QMenu::aboutToShow, this, &VLMainWindowController::updateMenuAvailability);
    updateMenuAvailability();
}

// What the session offers can change while the widget lives: a tray may appear or go.
void VLMainWindowController::updateMenuAvailability()
{
    // My-file and personal-memory both open the home window, so they stay usable only while a
    // home-window factory is registered.
    const bool hasHomeWindow = VLHomeWindowHost::hasFactory();
    m_items.myFileItem->setEnabled(hasHomeWindow);
    m_items.memoryItem->setEnabled(hasHomeWindow);
    // Hiding needs a notification-area icon to come back through, so it is enabled only while the
    // tray is available.
    m_items.hideItem->setEnabled(VLTray::current()->isAvailable());
}

void VLMainWindowController::onRightButtonMenuLocalizationSetting()
{
    const MenuItems &items = m_items;
    items.srcLanguageItem->setText(localizedStringForKey(QStringLiteral("SrcLanguage")));
    items.tgtLanguageItem->setText(localizedStringForKey(QStringLiteral("TgtLanguage")));
    items.commandItem->setText(localizedStringForKey(QStringLiteral("CommandLanguage")));
    items.compareItem->setText(localizedStringForKey(QStringLiteral("CompareSetting")));
    items.srcFormatItem->setText(localizedStringForKey(QStringLiteral("SrcFormat")));
    items.ssentenceItem->setText(localizedStringForKey(QStringLiteral("Sentence")));
    items.sparagraphItem->setText(localizedStringForKey(QStringLiteral("Paragraph")));
    items.webFormatItem->setText(localizedStringForKey(QStringLiteral("WebFormat")));
    items.wsentenceItem->setText(localizedStringForKey(QStringLiteral("Sentence")));
    items.wparagraphItem->setText(localizedStringForKey(QStringLiteral("Paragraph")));
    items.closeItem->setText(localizedStringForKey(QStringLiteral("Close")));
    items.memoryItem->setText(localizedStringForKey(QStringLiteral("PersonalMemory")));
    items.myFileItem->setText(localizedStringForKey(QStringLiteral("MyFile")));
    items.waitTransItem->setText(localizedStringForKey(QStringLiteral("OpenWaittingFile")));
    items.translatedItem->setText(localizedStringForKey(QStringLiteral("OpenTranslatedFile")));
    items.buyItem->setText(localizedStringForKey(QStringLiteral("BuyService")));
    items.settingItem->setText(localizedStringForKey(QStringLiteral("Setting")));
    items.emailItem->setText(localizedStringForKey(QStringLiteral("EmailSetting")));
    items.accountItem->setText(localizedStringForKey(QStringLiteral("Account Information")));
    items.changePwdItem->setText(localizedStringForKey(QStringLiteral("ChangePws")));
    items.feedbackItem->setText(localizedStringForKey(QStringLiteral("Feedback")));
    items.exchangeLanguageItem->setText(localizedStringForKey(QStringLiteral("ChangeShowLanguage")));
    items.chineseItem->setText(localizedStringForKey(QStringLiteral("Simplified Chinese")));
    items.englishItem->setText(localizedStringForKey(QStringLiteral("English")));
    items.helpItem->setText(localizedStringForKey(QStringLiteral("Help")));
    items.versionItem->setText(localizedStringForKey(QStringLiteral("Version")));
    items.hideItem->setText(localizedStringForKey(QStringLiteral("Hide")));
    items.exitItem->setText(localizedStringForKey(QStringLiteral("Exit")));
    // The result button exists only after a finished run, so its tooltip is set only when the
    // pointer is live.
    if (m_openTranslatedFileButton)
        m_openTranslatedFileButton->setToolTip(localizedStringForKey(QStringLiteral("OpenTranslatedFileButton")));
}

void VLMainWindowController::updateLanguageMenu()
{
    // The values match the setters below: 1 is Simplified Chinese, 2 is English. Any other value
    // leaves both marks as they were.
    switch (mainDataModel()->appSetting()->systemLanguage()) {
    case 1:
        m_items.chineseItem->setChecked(true);
        m_items.englishItem->setChecked(false);
        break;
    case 2:
        m_items.chineseItem->setChecked(false);
        m_items.englishItem->setChecked(true);
        break;
    default: break;
    }
}

void VLMainWindowController::settingLanguageWith(qint64 type)
{
    // 0 selects the source submenu; any other value selects the target submenu.
    const QList<QAction *> &languageItems = type == 0 ? m_sourceLanguageItems : m_destinationLanguageItems;
    const std::shared_ptr<VLUserSetting> setting = mainDataModel()->userSetting();
    // Without a user setting the list is empty, so every item is hidden and unchecked.
    const QList<VLLanguage> selected = setting ? setting->selectedLanguageList() : QList<VLLanguage>();
    const VLLanguage current = !setting ? VLLanguage()
        : type == 0                     ? setting->sourceLanguage()
                                        : setting->destinationLanguage();
    for (qsizetype i = 0; i < languageItems.size(); ++i) {
        QAction *item = languageItems.at(i);
        // A service with fewer languages leaves the rest of the twelve items out of sight.
        const bool shown = i < selected.size();
        item->setVisible(shown);
        if (!shown) {
            item->setChecked(false);
            continue;
        }
        const VLLanguage &language = selected.at(i);
        const bool isCurrent = current == language;
        item->setChecked(isCurrent);
        // With an icon, most styles show the check only as a faint frame around it.
        QFont font = item->font();
        font.setBold(isCurrent);
        item->setFont(font);
        item->setIcon(language.icon().value<QIcon>());
        // A server's name: its "&" is shown, never a mnemonic.
        item->setText(VLTextFit::buttonTitle(language.localName()));
    }
}

void VLMainWindowController::updateMenuSettingLanguage()
{
    settingLanguageWith(0);
    settingLanguageWith(1);
}

// When the setting is missing the selected list is empty, so the range check returns early. Past
// that check, setting is never null.
void VLMainWindowController::selectSourceLanguage(QAction *item)
{
    const std::shared_ptr<VLUserSetting> setting = mainDataModel()->userSetting();
    const QList<VLLanguage> selected = setting ? setting->selectedLanguageList() : QList<VLLanguage>();
    const qsizetype position = m_sourceLanguageItems.indexOf(item);
    // The item is not one of the source items, or lies past the current list. Refreshing the
    // submenu undoes the toggle the click made.
    if (position < 0 || position >= selected.size()) {
        settingLanguageWith(0);
        return;
    }
    // Choosing the position the target holds swaps the pair, checked against the cached target
    // index. For example, with source at 0 and target at 2, picking source 2 sets the target to
    // the old source language and the target index to 0, then the source becomes position 2.
    if (onJudgeSrcAndTgtLanguageSameIndexWith(position, m_tgtLanguageIndex)) {
        setting->setDestinationLanguage(setting->sourceLanguage());
        m_tgtLanguageIndex = m_srcLanguageIndex;
        settingLanguageWith(1);
    }
    m_srcLanguageIndex = position;
    setting->setSourceLanguage(selected.at(position));
    settingLanguageWith(0);
    // The ring reads these indices, so it is reloaded to show the new pair.
    if (m_desktopView)
        m_desktopView->reloadData();
}

void VLMainWindowController::selectDestineLanguage(QAction *item)
{
    const std::shared_ptr<VLUserSetting> setting = mainDataModel()->userSetting();
    const QList<VLLanguage> selected = setting ? setting->selectedLanguageList() : QList<VLLanguage>();
    const qsizetype position = m_destinationLanguageItems.indexOf(item);
    if (position < 0 || position >= selected.size()) {
        settingLanguageWith(1);
        return;
    }
    // Mirrors selectSourceLanguage: picking the source's position moves the old target into the
    // source before the target changes.
    if (onJudgeSrcAndTgtLanguageSameIndexWith(m_srcLanguageIndex, position)) {
        setting->setSourceLanguage(setting->destinationLanguage());
        m_srcLanguageIndex = m_tgtLanguageIndex;
        settingLanguageWith(0);
    }
    m_tgtLanguageIndex = position;
    setting->setDestinationLanguage(selected.at(position));
    settingLanguageWith(1);
    if (m_desktopView)
        m_desktopView->reloadData();
}

void VLMainWindowController::compareModalSelect(QAction *item)
{
    // The lookup counts separators and headings, matching compareChoices; a destroyed menu gives
    // -1, which stores code 0.
    const qsizetype position = m_compareMenu ? m_compareMenu->actions().indexOf(item) : -1;
    // Closing compare shows a tip first, and code 0 is still stored after it.
    if (position == closeComparePosition) {
        VLAlert::showAlertWithTips(localizedStringForKey(QStringLiteral("CloseCompare")),
                                   QStringLiteral("CloseCompare"));
    }
    if (const std::shared_ptr<VLUserSetting> setting = mainDataModel()->userSetting())
        setting->setCompareSetting(compareCodeAtPosition(position));
    // Re-marks the submenu from the stored code, clearing the mark the clicked item toggled on
    // itself.
    compareModalSetting();
}

void VLMainWindowController::compareModalSetting()
{
    if (!m_compareMenu)
        return;
    const std::shared_ptr<VLUserSetting> setting = mainDataModel()->userSetting();
    // Exactly one position is marked. setChecked on the headings and separators has no effect
    // because they are not checkable.
    const qsizetype marked = comparePositionOfCode(setting ? setting->compareSetting() : 0);
    const QList<QAction *> choices = m_compareMenu->actions();
    for (qsizetype i = 0; i < choices.size(); ++i)
        choices.at(i)->setChecked(i == marked);
}

void VLMainWindowController::onSimpleChineseMenuItemAction()
{
    // The setting is stored first; then the marks, every menu text and both language submenus are
    // refreshed in place.
    mainDataModel()->appSetting()->setSystemLanguage(1);
    updateLanguageMenu();
    onRightButtonMenuLocalizationSetting();
    updateMenuSettingLanguage();
}

void VLMainWindowController::onEnglishMenuItemAction()
{
    // Same sequence as the Chinese item, with value 2.
    mainDataModel()->appSetting()->setSystemLanguage(2);
    updateLanguageMenu();
    onRightButtonMenuLocalizationSetting();
    updateMenuSettingLanguage();
}

void VLMainWindowController::onMyFileMenuItemAction()
{
    showHomeWindowWithPageType(VLHomeWindow::MyFilePage);
}

void VLMainWindowController::onPersonalMemoryStoreMenuItemAction()
{
    showHomeWindowWithPageType(VLHomeWindow::PersonalMemoryPage);
}

// The host returns null when no home window can be made; nothing changes then, and the widget
// stays open.
void VLMainWindowController::showHomeWindowWithPageType(qint32 pageType)
{
    std::unique_ptr<VLHomeWindow> homeWindow = VLHomeWindowHost::createHomeWindow();
    if (!homeWindow)
        return;
    // Only one home window is kept. The one it replaces is closed, and if it is a QObject it
    // leaves the unique_ptr and is deleted later rather than at once. Otherwise the unique_ptr
    // destroys it when this block ends.
    if (std::unique_ptr<VLHomeWindow> previous = std::exchange(m_homeWindowController, std::move(homeWindow))) {
        previous->closeHomeWindow();
        // It may still be on the call stack of a modal it ran.
        if (auto *object = dynamic_cast<QObject *>(previous.get())) {
            previous.release();
            object->deleteLater();
        }
    }
    // After showing the requested page, the ring is hidden and the widget closed, handing the
    // screen over to the home window.
    m_homeWindowController->showWindow(nullptr, pageType);
    hideDesktopView();
    close();
}

void VLMainWindowController::onOrderBuyMenuItemAction()
{
    VLWebSiteService::sharedService()->openWebSiteForBuyOrder();
}

void VLMainWindowController::onAccountInfoMenuItemAction()
{
    VLWebSiteService::sharedService()->openWebSiteForAccountInfo();
}

void VLMainWindowController::onModifyPasswordMenuItemAction()
{
    VLWebSiteService::sharedService()->openWebSiteForModifyPassword();
}

void VLMainWindowController::onOpinionFeedbackMenuItemAction()
{
    VLWebSiteService::sharedService()->openWebSiteForOpinionFeedback();
}

void VLMainWindowController::onEmailSettingMenuItemAction()
{
    VLEmailSettingPrompt::openEmailSetting();
}

void VLMainWindowController::openTranslatedFinder()
{
    // A missing folder is created and the outcome logged; the folder is opened whether or not
    // creation succeeded.
    const QString directory = VLDiskOperationService::sharedService()->appLocalFileDirectory();
    if (!QFileInfo(directory).isDir())
        qCInfo(vlAppLog) << (QDir().mkpath(directory) ? "success" : "fail");
    VLDiskOperationService::sharedService()->openDirectoryWithPath(directory);
}

void VLMainWindowController::openCommonLanguage()
{
    // Only one picker at a time: an open one is closed and deleted later, then replaced by a new
    // picker parented to this controller that reports back through the delegate.
    if (m_languageWindowController) {
        m_languageWindowController->close();
        m_languageWindowController->deleteLater();
    }
    m_languageWindowController = new VLCommonLanguageWindowController(this);
    m_languageWindowController->setDelegate(this);
    m_languageWindowController->showWindow();
}

void VLMainWindowController::updateCommonLanguageWith(VLCommonLanguageWindowController *)
{
    // The picker has changed the selected list. Both ring lists take the same copy, and the cached
    // indices are recomputed only after both lists are replaced, then the ring reloads.
    updateMenuSettingLanguage();
    const std::shared_ptr<VLUserSetting> setting = mainDataModel()->userSetting();
    m_sourceLanguageList = setting ? setting->selectedLanguageList() : QList<VLLanguage>();
    m_destinationLanguageList = m_sourceLanguageList;
    updateLanguageIndexes();
    if (m_desktopView)
        m_desktopView->reloadData();
}

void VLMainWindowController::showVersionInfo()
{
    VLVersionWindowController::showVersionWindow();
}

void VLMainWindowController::hideVelora()
{
    VLTray *tray = VLTray::current();
    // Does nothing if already hidden or if no tray is present.
    if (m_hiddenInTray || !tray->isAvailable())
        return;
    QList<QPointer<QWidget>> hidden;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (isHideableWindow(window))
            hidden.append(window);
    }
    QPointer<VLMainWindowController> self(this);
    // The click callback holds a QPointer, so it does nothing once the controller is gone. If the
    // icon cannot be shown, nothing is hidden and the user keeps a way back.
    if (!tray->showIcon([self] {
            if (self)
                self->showFromTray();
        }))
        return;
    hideDesktopView();
    for (const QPointer<QWidget> &window : std::as_const(hidden))
        window->hide();
    // Only what this call hid is remembered, so showFromTray restores exactly those windows.
    m_windowsHiddenInTray = hidden;
    m_hiddenInTray = true;
}

void VLMainWindowController::showFromTray()
{
    if (!m_hiddenInTray)
        return;
    m_hiddenInTray = false;
    VLTray::current()->removeIcon();
    // Taking the list empties it; windows destroyed while hidden are null and skipped.
    const QList<QPointer<QWidget>> windows = std::exchange(m_windowsHiddenInTray, {});
    for (const QPointer<QWidget> &window : windows) {
        if (window)
            window->show();
    }
    // The canvas is raised and activated last so the widget comes back in front of the restored
    // windows.
    if (m_canvas) {
        m_canvas->raise();
        m_canvas->activateWindow();
    }
}

void VLMainWindowController::exitVelora()
{
    // The widget is closed before the application is asked to terminate.
    close();
    VLModalHost::current()->terminateApplication();
}

// The remaining-words notice.

void VLMainWindowController::checkUserTransWords()
{
    const std::optional<VLUserInfo> user = mainDataModel()->currentUser();
    VLUserGetTransWordsByIdHTTPRequest request;
    // With no current user the request goes out without an id.
    request.userId = user ? user->Id : std::nullopt;
    QPointer<VLMainWindowController> self(this);
    VLUserHTTPManager().GetTransWordsByIdWithRequest(
        request, [self](const VLUserGetTransWordsByIdHTTPResponse &reply, const KRError &) {
            // The reply may arrive after the controller is destroyed; the QPointer turns it into a
            // no-op.
            if (!self)
                return;
            // A non-zero service code is reported to the user, and no notice follows.
            if (reply.ServiceCode != 0) {
                VLAlert::showAlertWithReplyText(reply);
                return;
            }
            const std::shared_ptr<VLUserSetting> setting = self->mainDataModel()->userSetting();
            // The "never hint" choice in the notice sets this flag, which silences every later
            // check.
            if (!setting || setting->needNotTransWordsPrompt())
                return;
            bool isNumber = false;
            // Surrounding spaces are trimmed: " 120 " gives 120 and a notice, while "abc" or
            // "20000" give none. A missing result is read as an empty string, which does not
            // parse.
            const qint64 words = reply.Result.value_or(QString()).trimmed().toLongLong(&isNumber);
            // A balance the reply does not state is not reported as none left.
            if (!isNumber || words > 9999)
                return;
            self->showRemainingWordsNotice(words);
        });
}

// The text is RemainingWord1 + the count + RemainingWord2. runModal blocks until the user chooses.
void VLMainWindowController::showRemainingWordsNotice(qint64 words)
{
    VLAlert alert;
    alert.setMessageKey(QStringLiteral("RemainingWord"));
    alert.setMessageText(localizedStringForKey(QStringLiteral("RemainingWord1")) + QString::number(words)
                         + localizedStringForKey(QStringLiteral("RemainingWord2")));
    alert.addButtonWithTitle(localizedStringForKey(QStringLiteral("NeverHint")));
    alert.addButtonWithTitle(localizedStringForKey(QStringLiteral("PackagePurchase")));
    alert.showCloseButton();
    switch (alert.runModal()) {
    // The first button is "never hint": it stores the flag that checkUserTransWords tests. The
    // second opens the purchase page. The close button and any other response do nothing.
    case VLModalResponse::FirstButton:
        if (const std::shared_ptr<VLUserSetting> setting = mainDataModel()->userSetting())
            setting->setNeedNotTransWordsPrompt(true);
        break;
    case VLModalResponse::SecondButton: VLWebSiteService::sharedService()->openWebSiteForBuyOrder(); break;
    default: break;
    }
}
