/*
 * Controls the task editing page: a sentence table, a pager, a status filter, a source-text search
 * and a memory query panel. A load of a page goes through getProjectDetailWithPId. It may be held
 * by m_loadAfterSaves until the table's saves settle; otherwise the loader sends it. Each load
 * carries a generation number, so only the latest reply reaches pageDidLoad, which refills the
 * table and rebuilds the pager when the count changed. User steps that change the rows first go
 * through the table's askBeforeLeavingRows.
 */
#include "VLEditTaskViewController.h"

#include "VLSentencePageLoader.h"

#include "app/ui/ProgressOverlay.h"
#include "app/ui/VLAlert.h"
#include "app/ui/VLButtonStyle.h"
#include "app/ui/VLPalette.h"
#include "app/ui/VLTextFit.h"
#include "home/pager/VLSelectTabController.h"
#include "ui_VLEditTaskViewController.h"

#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>

// The four callbacks let m_loadAfterSaves ask whether the table has saves in flight, resend the
// load for m_requestedPage, give up the load by clearing the overlay and the loading flag, or ask
// the user before a held load goes on.
VLEditTaskViewController::VLEditTaskViewController(const SearchPTask &pTask, const TaskFile &taskFile, QObject *parent)
    : VLBasicViewController(parent)
    , m_pTask(pTask)
    , m_tFile(taskFile)
    , m_loadAfterSaves({.savesPending = [this] { return m_tableController && m_tableController->savesInFlight() > 0; },
                        .send = [this] { getProjectDetailWithPId(m_PId, m_TId, m_requestedPage, taskState()); },
                        .drop =
                            [this] {
                                ProgressOverlay::dismissFromView(view());
                                m_loading = false;
                            },
                        .askFirst = [this](std::function<void()> goOn,
                                           std::function<void()> stayed) { askBeforeHeldLoad(goOn, stayed); }})
{
    // An empty page stands in until the first load, so m_page is never null.
    m_page = std::make_shared<VLSentencePage>();
    // Index 1 ("14") is selected in viewDidLoad as the default size.
    m_fontSizeArray = {QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"),
                       QStringLiteral("18"), QStringLiteral("20"), QStringLiteral("22")};
    m_checkBoxArray = checkArray();
    // A missing project or task leaves its id empty.
    if (m_pTask.Project)
        m_PId = m_pTask.Project->Id.value_or(QString());
    if (m_tFile.TaskInfo)
        m_TId = m_tFile.TaskInfo->Id.value_or(QString());
}

VLEditTaskViewController::~VLEditTaskViewController()
{
    // A running edit is saved before its table goes.
    if (m_tableController) {
        // Deleting through the QPointer does nothing when the table has already gone.
        m_tableController->endEditing();
        delete m_tableController.data();
    }
    delete m_memoryQueryViewController.data();
}

VLEditTaskViewControllerDelegate *VLEditTaskViewController::delegate() const
{
    // A delegate that is a QObject and has been destroyed reads as no delegate. A plain delegate
    // is returned as given.
    if (m_delegateIsObject && !m_delegateObject)
        return nullptr;
    return m_delegate;
}

void VLEditTaskViewController::setDelegate(VLEditTaskViewControllerDelegate *delegate)
{
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

QLabel *VLEditTaskViewController::tNameLabel() const
{
    // Each outlet is null until viewDidLoad has built the form.
    return m_ui ? m_ui->tNameLabel : nullptr;
}
QComboBox *VLEditTaskViewController::checkComboBox() const
{
    return m_ui ? m_ui->checkComboBox : nullptr;
}
QLineEdit *VLEditTaskViewController::searchText() const
{
    return m_ui ? m_ui->searchText : nullptr;
}
QComboBox *VLEditTaskViewController::fontSizeComboBox() const
{
    return m_ui ? m_ui->fontSizeComboBox : nullptr;
}
QPushButton *VLEditTaskViewController::searchButton() const
{
    return m_ui ? m_ui->searchButton : nullptr;
}
QPushButton *VLEditTaskViewController::relateButton() const
{
    return m_ui ? m_ui->relateButton : nullptr;
}
QPushButton *VLEditTaskViewController::removeSelfButton() const
{
    return m_ui ? m_ui->removeSelfButton : nullptr;
}
QWidget *VLEditTaskViewController::leftView() const
{
    return m_ui ? m_ui->leftView : nullptr;
}
QWidget *VLEditTaskViewController::rightView() const
{
    return m_ui ? m_ui->rightView : nullptr;
}

QString VLEditTaskViewController::taskState() const
{
    const int index = m_ui ? m_ui->checkComboBox->currentIndex() : -1;
    // No form or no selection gives index -1, which maps to the first label. value() gives an
    // empty string when the list is empty.
    return m_checkBoxArray.value(index < 0 ? 0 : index);
}

void VLEditTaskViewController::viewDidLoad()
{
    m_ui = std::make_unique<Ui::VLEditTaskViewController>();
    QWidget *page = view();
    m_ui->setupUi(page);
    // A style sheet fixes the colours it finds when it is applied: the title's colour goes in it.
    m_ui->tNameLabel->setStyleSheet(
        QStringLiteral("font-size: 15px; font-weight: bold; color: %1;").arg(VLPalette::text().name()));
    page->setAutoFillBackground(true);
    // Hides the memory panel now that the form exists, since 0 is not the panel's width.
    setTrailingConstraint(0);

    // Filled without signals: the first item would otherwise count as a change of size.
    {
        const QSignalBlocker fontBlocker(m_ui->fontSizeComboBox);
        const QSignalBlocker filterBlocker(m_ui->checkComboBox);
        m_ui->fontSizeComboBox->addItems(m_fontSizeArray);
        m_ui->checkComboBox->addItems(m_checkBoxArray);
        // The default font size, 14.
        m_ui->fontSizeComboBox->setCurrentIndex(1);
        m_ui->checkComboBox->setCurrentIndex(0);
    }
    // Connected only after the filling, so fontSizeSelectionDidChange does not run for it. The
    // filter combo has no handler, because its label is read only when a load is sent.
    connect(m_ui->fontSizeComboBox, &QComboBox::currentIndexChanged, this,
            &VLEditTaskViewController::fontSizeSelectionDidChange);

    if (m_tFile.TaskInfo) {
        m_projectSrcLanguageNo = QString::number(m_tFile.TaskInfo->SrcLangNo);
        m_projectTgtLanguageNo = QString::number(m_tFile.TaskInfo->TgtLangNo);
        VLTextFit::setElidedText(m_ui->tNameLabel, m_tFile.TaskInfo->TaskName.value_or(QString()));
    }

    // Runs after the combos are filled, because the table reads the current font size from them.
    initTableView();
    initMemoryStoreQueryView();

    m_ui->filterTextField->setText(localizedStringForKey(QStringLiteral("SiftLabel")));
    m_ui->searchText->setPlaceholderText(localizedStringForKey(QStringLiteral("SearchOriginalText")));
    m_ui->fontSizeTextField->setText(localizedStringForKey(QStringLiteral("FontLabel")));
    m_ui->removeSelfButton->setText(localizedStringForKey(QStringLiteral("GetBack")));
    m_ui->searchButton->setText(localizedStringForKey(QStringLiteral("CheckButton")));
    m_ui->relateButton->setText(localizedStringForKey(QStringLiteral("RelevantSearch")));
    for (QPushButton *button : {m_ui->removeSelfButton, m_ui->searchButton, m_ui->relateButton})
        VLButtonStyle::setBlueBackgroundColor(button);

    connect(m_ui->searchButton, &QPushButton::clicked, this, &VLEditTaskViewController::checkButtonAction);
    connect(m_ui->searchText, &QLineEdit::returnPressed, this, &VLEditTaskViewController::checkButtonAction);
    connect(m_ui->relateButton, &QPushButton::clicked, this, &VLEditTaskViewController::openRightViewAction);
    connect(m_ui->removeSelfButton, &QPushButton::clicked, this, &VLEditTaskViewController::removeSelfViewAction);
}

void VLEditTaskViewController::initTableView()
{
    auto *table = new VLTaskDetailTableViewController(this);
    table->setDelegate(this);
    // When the table's saves settle, any load held for them can go on.
    connect(table, &VLTaskDetailTableViewController::savesDidSettle, &m_loadAfterSaves,
            &VLLoadAfterSaves::savesDidSettle);
    table->setFontSize(
        m_fontSizeArray.value(m_ui->fontSizeComboBox->currentIndex(), m_fontSizeArray.first()).toDouble());
    table->setColumns(4);
    table->setColumnName({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    // Column widths, in the same order as the column names.
    table->setWidArray({QStringLiteral("60"), QStringLiteral("471"), QStringLiteral("506"), QStringLiteral("84")});
    table->setTitleName({localizedStringForKey(QStringLiteral("TableNumber")),
                         localizedStringForKey(QStringLiteral("TableSrcLanguage")),
                         localizedStringForKey(QStringLiteral("TableTgtLanguage")),
                         localizedStringForKey(QStringLiteral("TableScore")),
                         localizedStringForKey(QStringLiteral("TableFormatted"))});
    m_tableController = table;
    m_ui->tableLayout->addWidget(table->view());
    table->setTaskId(m_TId);
}

void VLEditTaskViewController::initMemoryStoreQueryView()
{
    auto *panel = new VLMemoryStoreQueryViewController(this);
    panel->setDelegate(this);
    panel->updateTaskFile(m_tFile);
    m_memoryQueryViewController = panel;
    m_ui->rightLayout->addWidget(panel->view());
}

// Runs on each showing but loads only once, starting at page 1.
void VLEditTaskViewController::viewDidAppear()
{
    // The first showing only: a page shown again keeps the page the user was on.
    if (m_loadedOnce)
        return;
    m_loadedOnce = true;
    getProjectDetailWithPId(m_PId, m_TId, 1, taskState());
}

void VLEditTaskViewController::setTrailingConstraint(int space)
{
    m_trailingConstraint = space;
    // The panel is visible only at exactly rightPaneWidth. Before the form exists, the space is
    // only stored.
    if (m_ui)
        m_ui->rightView->setVisible(space == rightPaneWidth);
}

// ---- loading

void VLEditTaskViewController::getProjectDetailWithPId(const QString &, const QString &, qint64 page,
                                                       const QString &state)
{
    view();
    // Stored before any hold, so a held load that is sent later asks for the newest page
    // requested.
    m_requestedPage = page;
    QPointer<QWidget> pageView(view());
    // The overlay and m_loading are set even for a held load; the drop callback clears them if
    // that load never goes.
    ProgressOverlay::showWaitingHUDFromView(pageView);
    m_loading = true;
    // A load already on its way is overtaken, also by one that waits for the saves.
    const quint64 generation = ++m_loadGeneration;
    if (m_loadAfterSaves.holdLoad())
        return;
    // A size the user has just picked is used; otherwise the current size.
    const qint64 pageSize = m_requestedPageSize.value_or(m_pageSize);

    VLSentencePageLoader::Query query;
    query.projectId = m_PId;
    query.taskId = m_TId;
    query.otherTxtKey = m_ui->searchText->text();
    query.searchStatus = searchDictionary().value(state);
    query.pageIndex = qint32(page);
    query.pageSize = qint32(pageSize);

    QPointer<VLEditTaskViewController> self(this);
    KRRequestContext context;
    // Ended by an event or by logout: no completion, but the page is given back.
    context.settle = [self, pageView, generation](KRSettle how) {
        // A completed request is handled by the reply callback below. Other endings clear the
        // overlay only for the current generation and never call pageDidLoad.
        if (how == KRSettle::Completed || !self || generation != self->m_loadGeneration)
            return;
        ProgressOverlay::dismissFromView(pageView);
        self->m_loading = false;
    };
    VLSentencePageLoader::load(
        query,
        [self, pageView, generation, page, pageSize](const VLSentencePageLoader::Result &result) {
            // A later load has been sent: only its reply counts.
            if (!self || generation != self->m_loadGeneration)
                return;
            ProgressOverlay::dismissFromView(pageView);
            self->m_loading = false;
            // The picked size counts only for this one reply, whatever its outcome.
            self->m_requestedPageSize.reset();
            if (result.outcome == VLSentencePageLoader::Outcome::Loaded) {
                // The page and size become the current ones only with their rows.
                self->m_currentPage = page;
                self->m_pageSize = pageSize;
            } else {
                // On failure or no change, the pager goes back to the page and size still shown.
                VLLoadAfterSaves::showPageInPager(self->tabController(), self->m_currentPage, self->m_pageSize);
            }
            self->pageDidLoad(result);
        },
        std::move(context));
}

void VLEditTaskViewController::pageDidLoad(const VLSentencePageLoader::Result &result)
{
    switch (result.outcome) {
    // A failure shows the reply's error and an unchanged reply keeps the table as it is; neither
    // touches the pager.
    case VLSentencePageLoader::Outcome::Failed: VLAlert::showAlertWithHttpResponse(result.reply); return;
    case VLSentencePageLoader::Outcome::Unchanged: return;
    case VLSentencePageLoader::Outcome::Loaded: break;
    }
    m_page = result.page ? result.page : std::make_shared<VLSentencePage>();
    // A negative count is taken as 0.
    m_recordCount = std::max<qint64>(0, m_page->Count);

    // A count that moved under the pager gets a new pager too, on the page the user is on.
    const bool rebuild = m_reloadTabView || m_recordCount != pagerRecordCount();
    qint64 lastPage = 0;
    if (rebuild) {
        m_reloadTabView = false;
        // A rebuild returns the last page when the current page no longer exists. For example,
        // with 10 rows per page, if the count drops to 18 while page 4 is shown, that page is gone
        // and the pager is rebuilt around the new last page.
        lastPage = initTabController(m_currentPage);
    }

    VLTaskDetailTableViewController *table = m_tableController;
    // Any running edit ends on the old rows before they are replaced.
    table->endEditing();
    table->setSentencePage(m_page);
    table->setSrcLanguageNo(m_projectSrcLanguageNo);
    table->setTgtLanguageNo(m_projectTgtLanguageNo);
    table->clearStatusMethod();
    table->reloadData();

    // The page asked for is past the new last page: show the last one.
    if (lastPage > 0)
        getProjectDetailWithPId(m_PId, m_TId, lastPage, taskState());
}

qint64 VLEditTaskViewController::initTabController(qint64 page)
{
    // This controller is the pager's host, so a page or size change from the pager comes back
    // through reloadPage.
    return rebuildPager(m_ui->pagerLayout, this, m_pageSize, m_recordCount, page);
}

// ---- the user's steps

void VLEditTaskViewController::reloadPage(qint64 page, qint64 pageSize, bool newSize)
{
    // Putting the pager back where the user stayed asks for nothing.
    if (m_restoringPager)
        return;
    // The shared flag lets the callback report whether it ran by the time askBeforeLeavingRows
    // returns; if it has not, the user is treated as staying.
    QPointer<VLEditTaskViewController> self(this);
    auto left = std::make_shared<bool>(false);
    m_tableController->askBeforeLeavingRows([self, left, page, pageSize, newSize] {
        *left = true;
        if (!self)
            return;
        // A new page size needs a new pager, since the page count changes.
        if (newSize)
            self->m_reloadTabView = true;
        self->m_requestedPageSize = pageSize;
        self->getProjectDetailWithPId(self->m_PId, self->m_TId, page, self->taskState());
    });
    // The user stayed: the pager shows the page that is on screen again.
    if (self && !*left) {
        // The flag is set only while the pager is put back, so the pager's own call into
        // reloadPage returns early instead of loading.
        const QScopedValueRollback restoring(m_restoringPager, true);
        VLLoadAfterSaves::showPageInPager(tabController(), m_currentPage, m_pageSize);
    }
}

void VLEditTaskViewController::checkButtonAction()
{
    view();
    QPointer<VLEditTaskViewController> self(this);
    m_tableController->askBeforeLeavingRows([self] {
        if (!self)
            return;
        // A search starts at page 1 with a new pager, reading the filter label and the search text
        // when the load is sent.
        self->m_reloadTabView = true;
        self->getProjectDetailWithPId(self->m_PId, self->m_TId, 1, self->taskState());
    });
}

void VLEditTaskViewController::onReloadTableView(VLTaskDetailTableViewController *)
{
    // A page the user asked for and not shown yet is the one to reload.
    getProjectDetailWithPId(m_PId, m_TId, m_loading ? m_requestedPage : m_currentPage, taskState());
}

void VLEditTaskViewController::fontSizeSelectionDidChange(int index)
{
    m_tableController->endEditing();
    // Index -1 maps to the first size, 12.
    m_tableController->setFontSize(m_fontSizeArray.value(index < 0 ? 0 : index).toDouble());
    m_tableController->reloadData();
}

void VLEditTaskViewController::openRightViewAction()
{
    view();
    // Opening an open panel does nothing.
    if (isRightViewOpen())
        return;
    m_tableController->endEditing();
    setTrailingConstraint(rightPaneWidth);
    // The panel searches for the same text as the source-text search field.
    m_memoryQueryViewController->keywordTextField()->setText(m_ui->searchText->text());
    m_memoryQueryViewController->onStartSearch();
    // The table is reloaded because its width changed with the panel.
    m_tableController->reloadData();
}

void VLEditTaskViewController::memoryStoreQueryViewControllerDidTapCloseRelatedSearchButton(
    VLMemoryStoreQueryViewController *)
{
    m_tableController->endEditing();
    setTrailingConstraint(0);
    m_tableController->reloadData();
}

void VLEditTaskViewController::removeSelfViewAction()
{
    // Without a table there are no rows to leave, so the page goes at once.
    if (!m_tableController)
        return popSelf();
    QPointer<VLEditTaskViewController> self(this);
    // The table decides whether the rows may be left; the page goes only in its callback, and only
    // if this controller still exists.
    m_tableController->leaveRows(view(), [self] {
        if (self)
            self->popSelf();
    });
}

void VLEditTaskViewController::popSelf()
{
    // The view is not created just to hide it; it is taken out of its parent before the host shows
    // itself again.
    if (QWidget *page = isViewLoaded() ? view() : nullptr) {
        page->hide();
        page->setParent(nullptr);
    }
    // Called last, since the host may delete this page.
    if (VLEditTaskViewControllerDelegate *host = delegate())
        host->popVLEditTaskViewWith(this);
}

void VLEditTaskViewController::askBeforeHeldLoad(const std::function<void()> &goOn, const std::function<void()> &stayed)
{
    // Only a load of other rows takes a text away: the page's own reload shows it again.
    const bool otherRows = m_requestedPage != m_currentPage || m_reloadTabView || m_requestedPageSize.has_value();
    if (!m_tableController || !m_tableController->hasUnsentText() || !otherRows)
        return goOn();
    QPointer<VLEditTaskViewController> self(this);
    m_tableController->askBeforeLeavingRows(goOn, [self, stayed] {
        // The holder's own step for staying runs first, before this page's state is reset.
        stayed();
        if (!self)
            return;
        // The page on screen stays, and so does its pager.
        self->m_reloadTabView = false;
        // The pager rebuild and the picked size are given up, since no load follows.
        self->m_requestedPageSize.reset();
        const QScopedValueRollback restoring(self->m_restoringPager, true);
        VLLoadAfterSaves::showPageInPager(self->tabController(), self->m_currentPage, self->m_pageSize);
    });
}
