/*
 * Builds the named scenes the layout checks look at, each a function that takes a Context with a
 * simulated server, drives the application's windows with clicks, hovers and waits, and returns
 * the window to inspect, or null as soon as a step does not happen. prepare signs in and seeds the
 * simulator with long-named stores, pairs and projects, and registerPages installs the page
 * factories the home window uses; both come before any scene. Most home scenes start from openHome
 * and settled, and the deeper ones build on memoryList, myFile or moreFiles. The Context owns
 * every window and double a scene makes, and picture turns the shown windows into one image.
 */
#include "VLLayoutScenes.h"

#include "VLLayoutCheck.h"
#include "VLMemoryTestSupport.h"
#include "VLPairTestSupport.h"
#include "VLProjectSeed.h"
#include "VLScriptedFilePanels.h"
#include "VLScriptedModalHost.h"
#include "VLUserInput.h"
#include "VLWaitUntil.h"

#include "app/services/KREventService.h"
#include "app/ui/ProgressOverlay.h"
#include "app/ui/VLOnlyPopulateTableView.h"
#include "app/ui/VLAlert.h"
#include "app/ui/VLAlertDialog.h"
#include "app/ui/VLHelpCenterWindowController.h"
#include "app/ui/VLLoginWindowController.h"
#include "app/ui/VLSystemPromptWindowController.h"
#include "app/ui/VLVersionWindowController.h"
#include "editor/VLEditTaskViewController.h"
#include "editor/VLMemoryStoreQueryViewController.h"
#include "editor/VLSentenceEditCellView.h"
#include "editor/VLTaskDetailTableViewController.h"
#include "editor/VLTextView.h"
#include "files/VLMoreFileTableController.h"
#include "files/VLMoreFileViewController.h"
#include "files/VLOperationCellView.h"
#include "files/VLMyFileViewController.h"
#include "home/VLDownloadTaskWindowController.h"
#include "home/VLHistoryRecordViewController.h"
#include "home/VLProjectCellView.h"
#include "home/VLTaskCellView.h"
#include "home/shell/VLFunctionMenuViewController.h"
#include "home/shell/VLHomeTitlebarAccessoryViewController.h"
#include "home/shell/VLHomePromptMaskViewController.h"
#include "home/shell/VLHomeWindowController.h"
#include "memory/VLAddCorpusOneByOneWindowController.h"
#include "memory/VLCreateMemoryWindowController.h"
#include "memory/VLDeleteMemoryWindowController.h"
#include "memory/VLEditMemoryWindowController.h"
#include "memory/VLMemoryDetailEditWindowController.h"
#include "memory/VLPersonalMemoryDetailViewController.h"
#include "memory/VLPersonalMemoryStoreNormalTableCellView.h"
#include "memory/VLPersonalMemoryStoreOperationTableCellView.h"
#include "memory/VLPersonalMemoryViewController.h"
#include "settings/VLSettingViewController.h"
#include "translation/widget/VLMainWindowController.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace VLMemoryTest;

namespace VLLayoutScenes {

// The home window is owned by the context and the returned pointer stays valid until the next
// call. Assigning to home destroys any home window from an earlier call before the new one is
// kept.
VLHomeWindowController *Context::openHome(qint32 pageType)
{
    home = std::make_unique<VLHomeWindowController>();
    home->showWindow(nullptr, pageType);
    QWidget *window = home->window();
    // A default, invalid size leaves the window at whatever size showWindow gave it.
    if (size.isValid())
        window->resize(size);
    return home.get();
}

namespace {

// Server texts as long as users make them, each holding the markup marker.
QString longName(const QString &start)
{
    // For example, longName("Legal contracts") gives "Legal contracts for the quarterly review of
    // the European market ", then the marker, then " department 2024".
    return start + u" for the quarterly review of the European market "_s + VLLayoutCheck::serverMarker()
        + u" department 2024"_s;
}

// True when no ProgressOverlay below the window reports that it is covering; a window with no
// overlays at all counts as uncovered.
bool uncovered(QWidget *window)
{
    const QList<ProgressOverlay *> overlays = window->findChildren<ProgressOverlay *>();
    return std::none_of(overlays.begin(), overlays.end(), [](ProgressOverlay *o) { return o->isCovering(); });
}

// Every request the simulator got has been answered and nothing is covered.
bool settled(VLSimFixture &sim, QWidget *window)
{
    // The journal is read afresh on each poll, so requests sent in reply to earlier answers are
    // waited for too. An entry whose httpStatus is still 0 counts as unanswered. The result is
    // false when vlWaitUntil gives up.
    return vlWaitUntil([&] {
        for (const VLSimJournalEntry &entry : sim.sim().journal()) {
            if (entry.httpStatus == 0)
                return false;
        }
        return uncovered(window);
    });
}

// The memory list counts as loaded once it holds at least three entries, the number of stores seed
// adds, and the cell at row 2, column 6 exists.
QWidget *memoryList(Context &c)
{
    VLHomeWindowController *home = c.openHome(VLHomeWindowController::PersonalMemory);
    auto *page = qobject_cast<VLPersonalMemoryViewController *>(home->personalMemoryViewController());
    // The cast is checked before anything waits, so a wrong page type fails at once.
    if (!page || !settled(*c.sim, home->window())
        || !vlWaitUntil([&] { return page->memoryLangList().size() >= 3 && page->cellAt(2, 6); }))
        return nullptr;
    return home->window();
}

// Opens the detail page of the first memory by pressing the title button of its first row, then
// waits for the page's first response and for the simulator to settle.
QWidget *pairPage(Context &c)
{
    QWidget *window = memoryList(c);
    if (!window)
        return nullptr;
    // No null check is needed here, because memoryList returns a window only after this same cast
    // has succeeded.
    auto *page = qobject_cast<VLPersonalMemoryViewController *>(c.home->personalMemoryViewController());
    auto *cell = qobject_cast<VLPersonalMemoryStoreNormalTableCellView *>(page->cellAt(0, 0));
    if (!cell)
        return nullptr;
    VLUserInput::click(cell->titleButton());
    if (!vlWaitUntil([&] { return page->personalMemoryDetailViewController() != nullptr; }))
        return nullptr;
    auto *detail = qobject_cast<VLPersonalMemoryDetailViewController *>(page->personalMemoryDetailViewController());
    if (!detail || !vlWaitUntil([&] { return detail->lastResponse().has_value(); }) || !settled(*c.sim, window))
        return nullptr;
    return window;
}

// Opens project row 0 and then the task row below it, waits for the sentence page, and with
// withPanel also opens the memory search panel through the related-search button.
QWidget *myFile(Context &c, bool withPanel)
{
    VLHomeWindowController *home = c.openHome(VLHomeWindowController::MyFile);
    auto *page = qobject_cast<VLMyFileViewController *>(home->myFileViewController());
    if (!page || !settled(*c.sim, home->window()))
        return nullptr;
    VLCellTableView *rows = page->historyRecordViewController()->tableView();
    auto *project = qobject_cast<VLProjectCellView *>(rows->viewAtRow(0));
    if (!project)
        return nullptr;
    // Only a closed project gets cellAction; afterwards row 1 is expected to hold its first task.
    if (!project->isOpen())
        project->cellAction();
    if (!vlWaitUntil([&] { return qobject_cast<VLTaskCellView *>(rows->viewAtRow(1)) != nullptr; }))
        return nullptr;
    // The row is looked up again after the wait; the wait has just seen a task cell in that row.
    qobject_cast<VLTaskCellView *>(rows->viewAtRow(1))->cellAction();
    if (!vlWaitUntil([&] { return page->sentencePage() != nullptr; }) || !settled(*c.sim, home->window()))
        return nullptr;
    if (withPanel) {
        VLUserInput::click(page->relatedSearchButton());
        if (!vlWaitUntil([&] { return page->memoryStoreQueryViewController() != nullptr; })
            || !settled(*c.sim, home->window()))
            return nullptr;
    }
    return home->window();
}

// The more-files page is reached from the my-file page through the history list's more button.
QWidget *moreFiles(Context &c)
{
    VLHomeWindowController *home = c.openHome(VLHomeWindowController::MyFile);
    auto *page = qobject_cast<VLMyFileViewController *>(home->myFileViewController());
    if (!page || !settled(*c.sim, home->window()))
        return nullptr;
    VLUserInput::click(page->historyRecordViewController()->moreButton());
    if (!vlWaitUntil([&] { return home->moreViewController() != nullptr; }) || !settled(*c.sim, home->window()))
        return nullptr;
    return home->window();
}

// Sentences as long as contracts make them, one with a word longer than any column.
const QString longSentence = u"The supplier shall deliver the goods described in annex 1, certified under "
                             u"ISO-9001:2015/Amd-1:2024-supplier-qualification-documentation, to the buyer's "
                             u"warehouse within thirty calendar days of the purchase order"_s;

// A memory whose pairs match the sentences shown: long candidates, one of them a single word.
void longMatches(Context &c, const QString &sentence)
{
    // The store's Id is kept so both pairs below go into it; the store has one zh-cn to en
    // language pair.
    const QString memory =
        addStore(*c.sim, longName(u"Supply terms"_s), u"2024-05-02"_s, 0, {{u"zh-cn"_s, u"en"_s}}).Id;
    // The first pair's source is exactly the sentence, with a long Chinese target.
    VLPairTest::addPair(*c.sim, memory, sentence,
                        u"供应商应在采购订单签发后三十个日历日内，将附件一所述、依据相关质量管理体系标准认证的货物"
                        u"交付至买方仓库，并随货提供完整的供应商资格文件"_s);
    // The second source adds " and its annexes", so it is close to the sentence without being
    // equal to it, and its target is one long hyphenated word.
    VLPairTest::addPair(*c.sim, memory, sentence + u" and its annexes"_s,
                        u"Supplier-qualification-documentation-ISO-9001-2015-Amd-1-2024-annex-1-warehouse"_s);
}

// Opens the match area of the first sentence of a sentence table on show.
bool openMatches(Context &c, QWidget *window, VLTaskDetailTableViewController *table)
{
    // Presses the target, waits for the match button, scrolls it into view, presses it, waits for
    // a FileFragment Search request and its answer, and finally clicks the memory panel's keyword
    // field. Any missing step returns false, with a warning where the scene would otherwise fail
    // silently.
    VLSentenceEditCellView *cell = table ? table->cellForSentence(0, true) : nullptr;
    if (!cell)
        return false;
    // The buttons are the edited target's: a press on the target first.
    VLUserInput::click(cell->labelTextView());
    if (!vlWaitUntil([&] { return cell->firstButton()->isVisible(); })) {
        qWarning("the matches button did not show");
        return false;
    }
    // A tall first row on a small page: scrolled, as a user would, to its buttons.
    QAbstractScrollArea *area = table->tableView();
    // below is how far the button's bottom edge lies under the viewport's bottom. For example, a
    // button ending at y 530 in a viewport 500 high gives 30, and the scroll bar moves by 34,
    // which leaves 4 pixels to spare. A button that is already inside gives zero or less and
    // nothing scrolls.
    const int below = cell->firstButton()->mapTo(area->viewport(), QPoint(0, cell->firstButton()->height())).y()
        - area->viewport()->height();
    if (below > 0) {
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() + below + 4);
        // Lets the scroll take effect before the click is aimed at the button's new place.
        QCoreApplication::processEvents();
    }
    VLUserInput::click(cell->firstButton());
    // At least one Search request must have been sent, and settled then waits until its answer has
    // arrived.
    if (!vlWaitUntil([&] { return c.sim->sim().count(u"api/FileFragment"_s, u"Search"_s) > 0; })
        || !settled(*c.sim, window)) {
        qWarning("no matches were asked for");
        return false;
    }
    // The edit ends where the user goes on to the memory panel; the matches stay.
    QWidget *panel = window->findChild<QWidget *>(u"VLMemoryStoreQueryViewController"_s);
    QLineEdit *keyword = panel ? panel->findChild<QLineEdit *>(u"keywordTextField"_s) : nullptr;
    if (!keyword)
        return false;
    VLUserInput::click(keyword);
    return settled(*c.sim, window);
}

// The my-file page with its memory panel open and the first sentence's long matches shown.
QWidget *myFileMatches(Context &c)
{
    // This sentence is the first one of every project seed adds (annex 1), so the first pair
    // matches it exactly. The store is added before the page opens, so the page's first requests
    // already find it.
    longMatches(c, u"The supplier shall deliver the goods described in annex 1 to the buyer's warehouse."_s);
    QWidget *window = myFile(c, true);
    auto *page = window ? qobject_cast<VLMyFileViewController *>(c.home->myFileViewController()) : nullptr;
    return page && openMatches(c, window, page->tableController()) ? window : nullptr;
}

// The my-file page at its largest font size with the first target in its edit, its buttons
// shown: with the memory panel open, or after the panel has opened and closed again.
QWidget *editedTarget(Context &c, bool panelClosed)
{
    // If the box has no "22" entry, findText gives -1 and setCurrentIndex(-1) leaves the box with
    // no current item.
    QWidget *window = myFile(c, true);
    auto *page = window ? qobject_cast<VLMyFileViewController *>(c.home->myFileViewController()) : nullptr;
    if (!page)
        return nullptr;
    QComboBox *sizes = page->fontSizeComboBox();
    sizes->setCurrentIndex(sizes->findText(u"22"_s));
    if (!settled(*c.sim, window))
        return nullptr;
    // With panelClosed, the panel is opened by myFile and then closed through its own close
    // button, and the scene waits until the page reports that its right view is hidden.
    if (panelClosed) {
        VLMemoryStoreQueryViewController *panel = page->memoryStoreQueryViewController();
        if (!panel)
            return nullptr;
        VLUserInput::click(panel->closeRelatedSearchButton());
        if (!vlWaitUntil([&] { return !page->isRightViewShown(); }) || !settled(*c.sim, window)) {
            qWarning("the memory panel did not close");
            return nullptr;
        }
    }
    VLTaskDetailTableViewController *table = page->tableController();
    VLSentenceEditCellView *cell = table ? table->cellForSentence(0, true) : nullptr;
    if (!cell)
        return nullptr;
    VLUserInput::click(cell->labelTextView());
    if (!vlWaitUntil([&] { return cell->firstButton()->isVisible(); })) {
        qWarning("the target's buttons did not show");
        return nullptr;
    }
    return settled(*c.sim, window) ? window : nullptr;
}

// The task-editing page over the more-files list, on a task of long sentences, with its memory
// panel open and the first sentence's long matches shown.
QWidget *editTask(Context &c)
{
    // Twelve variants of longSentence, each with "annex 1" replaced by its number and a full stop
    // added; for s = 3 the sentence reads "… annex 3, certified under …". For s = 1 the text is
    // unchanged.
    QStringList sentences;
    for (int s = 1; s <= 12; ++s)
        sentences << QString(longSentence).replace(u"annex 1"_s, u"annex %1"_s.arg(s)) + u"."_s;
    // The project is dated a minute from now, later than any project seed adds (those are now
    // minus i days), and the scene then expects it at row 0.
    vlSeedProjects(*c.sim,
                   {{longName(u"Supply agreement"_s),
                     QDateTime::currentDateTime().addSecs(60),
                     1,
                     2,
                     {longName(u"Supply agreement chapter 1"_s) + u".txt"_s},
                     sentences.join(u' ').toUtf8()}});
    // chopped(1) removes the full stop, so the first pair's source is the first sentence without
    // it.
    longMatches(c, sentences.constFirst().chopped(1));
    QWidget *window = moreFiles(c);
    auto *more = window ? qobject_cast<VLMoreFileViewController *>(c.home->moreViewController()) : nullptr;
    VLMoreFileTableController *table = more ? more->tableController() : nullptr;
    auto *project = table ? qobject_cast<VLProjectCellView *>(table->cellAt(0, 0)) : nullptr;
    if (!project) {
        qWarning("no project row");
        return nullptr;
    }
    VLUserInput::click(project->titleLabel());
    VLOperationCellView *operation = nullptr;
    if (!vlWaitUntil([&] {
            // Pressing the project's title is expected to bring its task into row 1, with the
            // operation cell in column 5; the cell must also report that it belongs to a task.
            operation = qobject_cast<VLOperationCellView *>(table->cellAt(1, 5));
            return operation && operation->isTaskCell();
        })) {
        qWarning("no task row");
        return nullptr;
    }
    // The operation cell's button opens the task-editing page inside the more-files page.
    VLUserInput::click(operation->sButton());
    if (!vlWaitUntil([&] { return more->editTaskController() != nullptr; }) || !settled(*c.sim, window)) {
        qWarning("the task page did not open");
        return nullptr;
    }
    VLEditTaskViewController *editing = more->editTaskController();
    // The memory panel is opened on the editing page before openMatches presses into that page's
    // own sentence table.
    VLUserInput::click(editing->relateButton());
    if (!vlWaitUntil([&] { return editing->isRightViewOpen(); }) || !settled(*c.sim, window)) {
        qWarning("the memory panel did not open");
        return nullptr;
    }
    return openMatches(c, window, editing->tableController()) ? window : nullptr;
}

// Opens the home window on the settings page of the given type and waits for its requests to be
// answered.
QWidget *settings(Context &c, qint32 type)
{
    VLHomeWindowController *home = c.openHome(type);
    if (!settled(*c.sim, home->window()))
        return nullptr;
    return home->window();
}

// The e-mail page with common addresses as long as a company's make them, two of them chosen.
QWidget *emailWithLongAddresses(Context &c)
{
    // The demo account's e-mail settings are written to the simulator before the page opens, so
    // the page's first request returns them. Without that account the scene fails.
    const VLSimAccount *account = c.sim->store().findAccount(c.sim->sim().options().demoAccount);
    if (!account)
        return nullptr;
    const QStringList longOnes{
        u"quarterly-review.european-market.procurement-department.translation-office@subsidiary.example-holding.test"_s,
        u"translation-notifications-for-the-legal-contracts-team@velora-customer.test"_s, u"a.b@c.test"_s};
    // operator[] creates an empty settings entry when the account has none yet.
    VLSimEmailSettings &lists = c.sim->store().memories.emailSettings[account->Account];
    // The account's own address comes first, then the three listed ones; only the two long ones
    // are chosen for sending, and the short one stays unchosen.
    lists.Emails = QStringList{account->Email} + longOnes;
    lists.SendEmails = {longOnes.at(0), longOnes.at(1)};
    return settings(c, VLHomeWindowController::SettingEmail);
}

QWidget *alert(Context &c)
{
    // A message ending in a long file path that contains an "&", shown with two buttons.
    VLAlertRequest request;
    request.messageText = u"The file could not be read: "_s
        + u"/home/user/Documents/Velora/download/Quarterly_review_of_the_European_market_R&D_department_2024_final_version_3.docx"_s;
    request.buttons = {u"OK"_s, u"Cancel"_s};
    // The dialog has no parent and is owned by the context; replacing ownedWidget destroys any
    // dialog an earlier scene left there.
    c.ownedWidget = std::make_unique<VLAlertDialog>(request, nullptr);
    c.ownedWidget->show();
    return c.ownedWidget.get();
}

// The e-mail question a drop asks, with its label and its three choices.
QWidget *emailAlert(Context &c)
{
    // Only the request built by showEmailAlert is used; this scene shows its own dialog from it.
    c.ownedWidget = std::make_unique<VLAlertDialog>(VLAlert::showEmailAlert().request(), nullptr);
    c.ownedWidget->show();
    return c.ownedWidget.get();
}

// Moves the controller into the context before showing it, so it lives as long as the scene does.
// The raw pointer taken beforehand stays valid, because moving the unique_ptr moves only
// ownership.
template <class Controller>
QWidget *window(Context &c, std::unique_ptr<Controller> controller)
{
    Controller *shown = controller.get();
    c.owned.push_back(std::move(controller));
    shown->showWindow();
    return shown->window();
}

// A memory with the long "Legal contracts" name and the contracts domain; only the Memory part of
// the returned entry is filled in.
VLTBMemoryLang longStore()
{
    VLTBMemory memory;
    memory.Id = u"M0003"_s;
    memory.MeName = longName(u"Legal contracts"_s);
    memory.Domain = contracts;
    VLTBMemoryLang lang;
    lang.Memory = memory;
    return lang;
}

// The import window with a memory file picked, its name as long as exports make them.
QWidget *importWithFile(Context &c)
{
    // Writes a minimal TMX file under the home folder's Documents; QFile does not create that
    // folder, so the scene fails when it is missing or the write gives nothing.
    const QString path = QDir::home().filePath(
        u"Documents/Supply_terms_for_the_quarterly_review_of_the_European_market_2024_final_version.tmx"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("<tmx version=\"1.4\"><body/></tmx>") <= 0)
        return nullptr;
    file.close();
    // The scripted file panels answer the next open dialog with this path. They are kept in the
    // context's doubles so they stay alive while the window uses them.
    auto panels = std::make_shared<VLScriptedFilePanels>();
    panels->openAnswers.append(QStringList{path});
    c.doubles.push_back(panels);
    auto controller = std::make_unique<VLCreateMemoryWindowController>(longStore());
    VLCreateMemoryWindowController *shown = controller.get();
    QWidget *window = VLLayoutScenes::window(c, std::move(controller));
    // Waits until the window is on screen, so the click reaches a button that is really shown.
    if (!QTest::qWaitForWindowExposed(window))
        return nullptr;
    VLUserInput::click(shown->importFileButton());
    // The label that shows the uploaded file's name becoming visible is the sign that the pick was
    // taken.
    if (!vlWaitUntil([&] { return shown->uploadFileLabel()->isVisible(); })) {
        qWarning("the picked file is not shown");
        return nullptr;
    }
    return window;
}

QWidget *editPair(Context &c)
{
    // Edits one fixed pair of the "M0003" memory, with source and target set to the first two
    // entries of numberedLanguages.
    auto controller = std::make_unique<VLMemoryDetailEditWindowController>();
    VLESCorpus pair;
    pair.Id = u"P00001"_s;
    pair.MemoryId = u"M0003"_s;
    pair.SrcText = u"本合同自双方签字之日起生效，有效期为三年"_s;
    pair.TgtText = u"This contract takes effect on the date both parties sign it and is valid for three years"_s;
    controller->setCorpus(pair);
    controller->setSrcLanguage(numberedLanguages().at(0));
    controller->setTgtLanguage(numberedLanguages().at(1));
    return window(c, std::move(controller));
}

// The service's languages and the common ones of the widget, the source one with a long server
// name.
void longSourceLanguage()
{
    // Takes entry 8 of the numbered languages and adds the marker to both of its names. The list
    // then goes to the shared model and to the user setting, with that entry as the source and
    // entry 1 as the destination. The copy is changed, not the list numberedLanguages returns.
    QList<VLLanguage> languages = numberedLanguages();
    VLLanguage &source = languages[8];
    source.ENName = u"Portuguese (Brazil) "_s + VLLayoutCheck::serverMarker();
    source.Name = u"葡萄牙语（巴西）"_s + VLLayoutCheck::serverMarker();
    VLMainDataModel::shareModel()->updateLanguageList(languages);
    const std::shared_ptr<VLUserSetting> setting = VLMainDataModel::shareModel()->userSetting();
    setting->setSelectedLanguageList(languages);
    setting->setSourceLanguage(source);
    setting->setDestinationLanguage(languages.at(1));
}

// The widget with its ring of controls open: the pointer came to rest on the disc and then on
// the source control, whose tooltip names the source language.
VLMainWindowController *widget(Context &c)
{
    // Shows the widget and hovers first at its centre, which must reveal the desktop view, then 60
    // pixels to the left, on the source control, until the canvas has a tooltip.
    longSourceLanguage();
    auto controller = std::make_unique<VLMainWindowController>();
    VLMainWindowController *shown = controller.get();
    c.owned.push_back(std::move(controller));
    QWidget *canvas = shown->window();
    // Away from the screen's edges, where it would dock half off the screen.
    canvas->move(60, 60);
    if (!VLUserInput::showWindow(canvas))
        return nullptr;
    const QPoint centre = canvas->rect().center();
    VLUserInput::move(canvas, centre);
    if (!vlWaitUntil([&] { return !shown->desktopView()->isHidden(); }))
        return nullptr;
    VLUserInput::move(canvas, centre - QPoint(60, 0));
    if (!vlWaitUntil([&] { return !canvas->toolTip().isEmpty(); }))
        return nullptr;
    return shown;
}

// The widget's menu, opened by a secondary click on the disc, with one submenu open.
QWidget *widgetMenu(Context &c, QAction *VLMainWindowController::MenuItems::*holder)
{
    VLMainWindowController *shown = widget(c);
    if (!shown)
        return nullptr;
    QWidget *canvas = shown->window();
    // The right press and release land 25 pixels right of and below the centre, where the disc is.
    // The return value is the canvas, with both menus left open.
    const QPoint disc = canvas->rect().center() + QPoint(25, 25);
    VLUserInput::move(canvas, disc);
    VLUserInput::press(canvas, disc, Qt::RightButton);
    VLUserInput::release(canvas, disc, Qt::RightButton);
    QMenu *menu = shown->rightButtonMenu();
    if (!vlWaitUntil([&] { return menu->isVisible(); }) || !QTest::qWaitForWindowExposed(menu))
        return nullptr;
    // holder selects which action of MenuItems to hover; its submenu must become visible and
    // exposed before the scene counts as ready.
    QAction *item = shown->menuItems().*holder;
    VLUserInput::move(menu, menu->actionGeometry(item).center());
    if (!vlWaitUntil([&] { return item->menu()->isVisible(); }) || !QTest::qWaitForWindowExposed(item->menu()))
        return nullptr;
    return canvas;
}

// Adds three stores: a default one and two with long names. The legal store gets 12 pairs numbered
// 0 to 11, and there are 24 projects dated 0 to 23 days back. Each project has one long-named file
// of 30 sentences, annex 1 to annex 30.
void seed(VLSimFixture &sim)
{
    VLSimMemory &standard = addStore(sim, u"Default memory"_s, u"2024-01-02"_s, 0, {{u"zh-cn"_s, u"en"_s}});
    standard.IsDefault = 1;
    addStore(sim, longName(u"Medical device manuals"_s), u"2024-03-01"_s, 0, {{u"en"_s, u"de"_s}}, software);
    VLSimMemory &legal =
        addStore(sim, longName(u"Legal contracts"_s), u"2024-04-01"_s, 0, {{u"zh-cn"_s, u"en"_s}}, contracts);
    for (int i = 0; i < 12; ++i)
        VLPairTest::addPair(sim, legal.Id,
                            u"本合同自双方签字之日起生效，有效期为三年，期满前三十日内任何一方未提出异议的自动续展 %1"_s
                                .arg(i),
                            u"This contract takes effect on the date both parties sign it and is valid for three "
                            u"years, renewed automatically unless either party objects within thirty days %1"_s.arg(i));
    QList<VLSeedProject> projects;
    for (int i = 0; i < 24; ++i) {
        QStringList sentences;
        for (int s = 1; s <= 30; ++s)
            sentences << u"The supplier shall deliver the goods described in annex %1 to the buyer's warehouse."_s.arg(
                s);
        projects.append({longName(u"Project %1 of the annual report"_s.arg(i)),
                         QDateTime::currentDateTime().addDays(-i),
                         1,
                         2,
                         {longName(u"Annual report chapter %1"_s.arg(i)) + u".txt"_s},
                         sentences.join(u' ').toUtf8()});
    }
    vlSeedProjects(sim, projects);
}

// The user menu over the memory list, opened by a press on the user button.
QWidget *userMenu(Context &c)
{
    VLHomeWindowController *home = c.openHome(VLHomeWindowController::PersonalMemory);
    if (!settled(*c.sim, home->window()))
        return nullptr;
    VLUserInput::click(home->titlebarAccessoryViewController()->userSettingButton());
    if (!vlWaitUntil([&] { return home->functionViewController() && home->functionViewController()->isOpen(); }))
        return nullptr;
    return home->window();
}

// The first-use guide over the my-file page, as a new user's first task opening shows it.
QWidget *guide(Context &c)
{
    VLHomePromptMaskViewController::resetForTesting();
    VLMainDataModel::shareModel()->userSetting()->setNeedNotAppGuidePage(false);
    QWidget *window = myFile(c, false);
    if (!window || !vlWaitUntil([] {
            VLHomePromptMaskViewController *mask = VLHomePromptMaskViewController::sharedMask();
            return mask && mask->isShown();
        }))
        return nullptr;
    return window;
}

} // namespace

// Built once on first call and shared by every later one. Each entry is a scene name, a flag that
// is true for the scenes that open the home window, and the function that builds the scene.
const QList<Scene> &scenes()
{
    static const QList<Scene> list{
        {u"memory-list"_s, true, memoryList},
        {u"sentence-pairs"_s, true, pairPage},
        {u"my-file"_s, true, [](Context &c) { return myFile(c, false); }},
        {u"my-file-query"_s, true, [](Context &c) { return myFile(c, true); }},
        {u"guide"_s, true, guide},
        {u"user-menu"_s, true, userMenu},
        {u"more-files"_s, true, moreFiles},
        {u"settings-email"_s, true, [](Context &c) { return settings(c, VLHomeWindowController::SettingEmail); }},
        {u"settings-email-long"_s, true, emailWithLongAddresses},
        {u"settings-account"_s, true,
         [](Context &c) { return settings(c, VLHomeWindowController::SettingAccountInformation); }},
        {u"settings-password"_s, true,
         [](Context &c) { return settings(c, VLHomeWindowController::SettingChangePassword); }},
        {u"settings-feedback"_s, true, [](Context &c) { return settings(c, VLHomeWindowController::SettingFeedback); }},
        {u"alert"_s, false, alert},
        {u"email-alert"_s, false, emailAlert},
        {u"create-memory"_s, false,
         [](Context &c) { return window(c, std::make_unique<VLCreateMemoryWindowController>()); }},
        {u"import-memory"_s, false,
         [](Context &c) { return window(c, std::make_unique<VLCreateMemoryWindowController>(longStore())); }},
        {u"import-memory-file"_s, false, importWithFile},
        {u"edit-memory"_s, false,
         [](Context &c) { return window(c, std::make_unique<VLEditMemoryWindowController>(longStore())); }},
        {u"delete-memory"_s, false,
         [](Context &c) { return window(c, std::make_unique<VLDeleteMemoryWindowController>(longStore())); }},
        {u"edit-pair"_s, false, editPair},
        {u"add-pairs"_s, false,
         [](Context &c) { return window(c, std::make_unique<VLAddCorpusOneByOneWindowController>(longStore())); }},
        {u"download"_s, false,
         [](Context &c) { return window(c, std::make_unique<VLDownloadTaskWindowController>()); }},
        {u"login"_s, false, [](Context &c) { return window(c, std::make_unique<VLLoginWindowController>()); }},
        {u"version"_s, false, [](Context &c) { return window(c, std::make_unique<VLVersionWindowController>()); }},
        {u"help"_s, false, [](Context &c) { return window(c, std::make_unique<VLHelpCenterWindowController>()); }},
        {u"widget"_s, false,
         [](Context &c) -> QWidget * {
             // The widget scene returns the widget's window, or null when widget gave up.
             VLMainWindowController *shown = widget(c);
             return shown ? shown->window() : nullptr;
         }},
        {u"widget-menu"_s, false,
         [](Context &c) { return widgetMenu(c, &VLMainWindowController::MenuItems::compareItem); }},
        {u"widget-languages"_s, false,
         [](Context &c) { return widgetMenu(c, &VLMainWindowController::MenuItems::srcLanguageItem); }},
        {u"common-languages"_s, false,
         [](Context &c) {
             // The language list is changed before the window is made, so the window starts with
             // the long source name.
             longSourceLanguage();
             return window(c, std::make_unique<VLCommonLanguageWindowController>());
         }},
        {u"maintenance"_s, false,
         [](Context &c) { return window(c, std::make_unique<VLSystemPromptWindowController>()); }},
        {u"my-file-matches"_s, true, myFileMatches},
        {u"edited-target"_s, true, [](Context &c) { return editedTarget(c, false); }},
        {u"edited-target-panel-closed"_s, true, [](Context &c) { return editedTarget(c, true); }},
        {u"edit-task-query"_s, true, editTask},
    };
    return list;
}

void registerPages()
{
    // Registers the home window and the my-file, more-files, memory, memory-detail and settings
    // pages, so the home window can build them when a scene opens it.
    VLHomeWindowController::registerHomeWindow();
    VLMyFilePageSlot::registerFactory([] { return std::make_unique<VLMyFileViewController>(); });
    VLMoreFilePageSlot::registerFactory([] { return std::make_unique<VLMoreFileViewController>(); });
    VLPersonalMemoryViewController::registerPersonalMemoryPage();
    VLPersonalMemoryDetailViewController::registerPersonalMemoryDetailPage();
    VLSettingViewController::registerSettingPage();
}

void prepare(VLSimFixture &sim)
{
    // After signing in, the current user gets the company key of its account in the simulator, the
    // guide is switched off (only the guide scene turns it back on), and the fixture data is
    // seeded.
    signIn(sim);
    VLMainDataModel *model = VLMainDataModel::shareModel();
    VLUserInfo user = *model->currentUser();
    user.Companykey = sim.store().findAccount(user.Account.value_or(QString()))->Companykey;
    model->updateCurrentUser(user);
    model->userSetting()->setNeedNotAppGuidePage(true);
    seed(sim);
}

QImage picture(const QList<QWidget *> &windows)
{
    QWidget *window = windows.constFirst();
    // A single window with an opaque background is grabbed as it is.
    if (windows.size() == 1 && !window->testAttribute(Qt::WA_TranslucentBackground))
        return window->grab().toImage();
    // Otherwise the windows are painted together on a solid colour: the union of their geometries,
    // grown by 16 pixels on each side. For example, windows at (100,100) 200×100 and (250,150)
    // 100×100 give the area (100,100) 250×150, grown to 282×182 and scaled by the first window's
    // pixel ratio.
    QRect area;
    for (QWidget *shown : windows)
        area |= shown->geometry();
    area.adjust(-16, -16, 16, 16);
    const qreal ratio = window->devicePixelRatioF();
    // RGB32 has no alpha, so translucent parts show the fill colour behind them.
    QImage image(area.size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(0x5b, 0x70, 0x85));
    QPainter painter(&image);
    for (QWidget *shown : windows)
        painter.drawPixmap(shown->geometry().topLeft() - area.topLeft(), shown->grab());
    return image;
}

QString languageName(qint64 language)
{
    // 1 gives "zh"; every other value gives "en".
    return language == 1 ? u"zh"_s : u"en"_s;
}

} // namespace VLLayoutScenes
