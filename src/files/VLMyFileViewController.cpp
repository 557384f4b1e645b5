/*
 * Runs the "my file" page: a project list in a left history panel, a sentence table for the chosen
 * task with its pager, a filter box, a font-size box and a search text, and a related-search panel
 * on the right. Choosing a task records its project and task ids, resets paging and filters,
 * replaces the table and loads page 1; every later load goes through getProjectDetailWithPId,
 * which numbers its request so that a reply to an older request is ignored. Tables that still have
 * saves on their way are kept in m_retiringTables until savesDidSettle finds them idle, and
 * m_loadAfterSaves can hold a load meanwhile. Before a load shows other rows, a table with unsent
 * text asks the user, and if the user stays the pager is put back on the page on screen.
 */
#include "VLMyFileViewController.h"

#include "ui_VLMyFileViewController.h"

#include "api/http/VLConfiguration.h"
#include "api/managers/VLProjectHTTPManager.h"
#include "api/messages/VLProjectMessages.h"
#include "app/state/VLMainDataModel.h"
#include "app/ui/ProgressOverlay.h"
#include "app/ui/VLAlert.h"
#include "app/ui/VLButtonStyle.h"
#include "app/ui/VLPalette.h"
#include "app/ui/VLModalHost.h"
#include "app/ui/VLTextFit.h"
#include "app/util/VLImageUtils.h"
#include "editor/VLSentencePageLoader.h"
#include "home/VLDownloadFileWindowController.h"
#include "home/VLHistoryRecordViewController.h"
#include "home/pager/VLSelectTabController.h"
#include "home/shell/VLHomePromptMaskViewController.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

// m_loadAfterSaves gets four callbacks: whether any table, current or retiring, has saves in
// flight; a resend of the load for the stored ids, m_requestedPage and the current filter; a drop
// that lifts the overlay and clears m_loading; and the question to the user, which goes to
// askBeforeHeldLoad.
VLMyFileViewController::VLMyFileViewController(QObject *parent)
    : VLMyFilePage(parent)
    , m_loadAfterSaves({.savesPending = [this] { return savesPending(); },
                        .send = [this] { getProjectDetailWithPId(m_PId, m_TId, m_requestedPage, taskState()); },
                        .drop =
                            [this] {
                                ProgressOverlay::dismissFromView(view());
                                m_loading = false;
                            },
                        .askFirst = [this](std::function<void()> goOn,
                                           std::function<void()> stayed) { askBeforeHeldLoad(goOn, stayed); }})
{
}

VLMyFileViewController::~VLMyFileViewController()
{
    // The filter was put on the top-level window in viewDidAppear; it is taken off before the page
    // goes.
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    // Leaving the page saves what is being typed.
    if (m_tableController)
        m_tableController->endEditing();
}

void VLMyFileViewController::setDelegate(VLMyFileViewControllerDelegate *delegate)
{
    // The QObject view of the delegate is kept beside the raw pointer so that delegate() can test
    // it separately.
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

VLMyFileViewControllerDelegate *VLMyFileViewController::delegate() const
{
    // A delegate that is a QObject is returned only while m_delegateObject still reads non-null; a
    // delegate that is not a QObject is returned as stored.
    return m_delegateIsObject && !m_delegateObject ? nullptr : m_delegate;
}

// Each getter that reads m_ui returns null until viewDidLoad has built it.
QComboBox *VLMyFileViewController::checkComboBox() const
{
    return m_ui ? m_ui->checkComboBox : nullptr;
}
QComboBox *VLMyFileViewController::fontSizeComboBox() const
{
    return m_ui ? m_ui->fontSizeComboBox : nullptr;
}
QLineEdit *VLMyFileViewController::searchTextField() const
{
    return m_ui ? m_ui->searchTextField : nullptr;
}
QPushButton *VLMyFileViewController::siftSearchButton() const
{
    return m_ui ? m_ui->siftSearchButton : nullptr;
}
QPushButton *VLMyFileViewController::downloadTranslatedFileButton() const
{
    return m_ui ? m_ui->downloadTranslatedFileButton : nullptr;
}
QPushButton *VLMyFileViewController::relatedSearchButton() const
{
    return m_ui ? m_ui->relatedSearchButtonAction : nullptr;
}
QToolButton *VLMyFileViewController::leftScalingButton() const
{
    return m_ui ? m_ui->leftScalingButton : nullptr;
}
QToolButton *VLMyFileViewController::rightScalingButton() const
{
    return m_ui ? m_ui->rightScalingButton : nullptr;
}
QWidget *VLMyFileViewController::emptyView() const
{
    return m_emptyView;
}
QWidget *VLMyFileViewController::leftCustomView() const
{
    return m_ui ? m_ui->leftCustomView : nullptr;
}
QWidget *VLMyFileViewController::rightCustomView() const
{
    return m_ui ? m_ui->rightCustomView : nullptr;
}

double VLMyFileViewController::fontSize() const
{
    // An index of -1, from no m_ui or an empty box, falls back to entry 0. With the list set in
    // viewDidLoad, index 1 gives "14", read as 14.0; before that the list is empty, value() gives
    // an empty string and the size reads as 0.
    const int index = m_ui ? m_ui->fontSizeComboBox->currentIndex() : -1;
    return m_fontSizeArray.value(index < 0 ? 0 : index).toDouble();
}

QString VLMyFileViewController::taskState() const
{
    // The returned text is used by getProjectDetailWithPId as the key into searchDictionary(); an
    // index of -1 falls back to the first entry of checkArray().
    const int index = m_ui ? m_ui->checkComboBox->currentIndex() : -1;
    return m_checkBoxArray.value(index < 0 ? 0 : index);
}

void VLMyFileViewController::viewDidLoad()
{
    QWidget *page = view();
    m_ui = std::make_unique<Ui::VLMyFileViewController>();
    m_ui->setupUi(page);
    m_pageSize = 10;
    // The related-search panel starts hidden, which matches the left-pointing arrow the right
    // scaling button gets below.
    m_ui->rightCustomView->hide();
    // A wheel passing over a box must not reload the sentences.
    VLTextFit::keepWheelForFocus(m_ui->checkComboBox);
    VLTextFit::keepWheelForFocus(m_ui->fontSizeComboBox);

    m_fontSizeArray = {QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"),
                       QStringLiteral("18"), QStringLiteral("20"), QStringLiteral("22")};
    m_checkBoxArray = checkArray();
    {
        // Signals are blocked while the boxes are filled and set, so neither adding items nor the
        // starting choices (font "14", first filter) calls siftSearchButtonAction or
        // fontSizeSelectionDidChange.
        const QSignalBlocker fontBlocker(m_ui->fontSizeComboBox);
        const QSignalBlocker filterBlocker(m_ui->checkComboBox);
        m_ui->fontSizeComboBox->addItems(m_fontSizeArray);
        m_ui->checkComboBox->addItems(m_checkBoxArray);
        m_ui->fontSizeComboBox->setCurrentIndex(1);
        m_ui->checkComboBox->setCurrentIndex(0);
    }
    // From here each user change of the filter reloads page 1 of the sentences, and each change of
    // the font size redraws the table at the new size.
    connect(m_ui->checkComboBox, &QComboBox::currentIndexChanged, this, [this] { siftSearchButtonAction(); });
    connect(m_ui->fontSizeComboBox, &QComboBox::currentIndexChanged, this, [this] { fontSizeSelectionDidChange(); });

    m_ui->myFileTextField->setStyleSheet(m_ui->myFileTextField->styleSheet()
                                         + QStringLiteral("color: %1;").arg(VLPalette::accentText().name()));
    const QString grey = QStringLiteral("color: %1;").arg(VLPalette::secondaryText().name());
    m_ui->filterTextField->setStyleSheet(grey);
    m_ui->fontSizeTextField->setStyleSheet(grey);

    // The empty view covers the sentence table while the user has no project.
    m_emptyView = new QWidget(m_ui->tableArea);
    m_emptyView->setObjectName(QStringLiteral("emptyView"));
    m_emptyView->setAutoFillBackground(true);
    QPalette white = m_emptyView->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_emptyView->setPalette(white);
    auto *emptyLayout = new QVBoxLayout(m_emptyView);
    m_emptyLabel = new QLabel(m_emptyView);
    m_emptyLabel->setTextFormat(Qt::PlainText);
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(m_emptyLabel);
    // The empty view shares cell (0, 0) of tableLayout with the table's view, so raising it puts
    // it over the table.
    m_ui->tableLayout->addWidget(m_emptyView, 0, 0);
    m_emptyView->hide();

    // The empty view must exist before this call, since the project list's reply shows or hides
    // it.
    getHistoryList();
    initTableControllerView();

    m_historyRecordViewController = new VLHistoryRecordViewController(this);
    m_historyRecordViewController->setDelegate(this);
    m_ui->leftLayout->addWidget(m_historyRecordViewController->view());

    m_memoryStoreQueryViewController = new VLMemoryStoreQueryViewController(this);
    m_memoryStoreQueryViewController->setDelegate(this);
    m_ui->rightLayout->addWidget(m_memoryStoreQueryViewController->view());

    m_ui->myFileTextField->setText(localizedStringForKey(QStringLiteral("MyFile")));
    m_ui->filterTextField->setText(localizedStringForKey(QStringLiteral("SiftLabel")));
    m_ui->searchTextField->setPlaceholderText(localizedStringForKey(QStringLiteral("SearchOriginalText")));
    m_ui->fontSizeTextField->setText(localizedStringForKey(QStringLiteral("FontLabel")));
    m_emptyLabel->setText(localizedStringForKey(QStringLiteral("AbsolutelyEmpty")));
    m_ui->siftSearchButton->setText(localizedStringForKey(QStringLiteral("CheckButton")));
    m_ui->downloadTranslatedFileButton->setText(localizedStringForKey(QStringLiteral("DownTranslatedFile")));
    m_ui->relatedSearchButtonAction->setText(localizedStringForKey(QStringLiteral("RelevantSearch")));
    for (QPushButton *button :
         {m_ui->siftSearchButton, m_ui->downloadTranslatedFileButton, m_ui->relatedSearchButtonAction})
        VLButtonStyle::setBlueBackgroundColor(button);
    // Both arrows start pointing left; the show and hide methods turn each one as its panel opens
    // or closes.
    m_ui->leftScalingButton->setIcon(VLUtils::imageNamed(QStringLiteral("historyView_scalingArrow_left")));
    m_ui->rightScalingButton->setIcon(VLUtils::imageNamed(QStringLiteral("historyView_scalingArrow_left")));
    // The arrows' tooltips name them for a screen reader too.
    m_ui->leftScalingButton->setToolTip(localizedStringForKey(QStringLiteral("ToggleHistoryTip")));
    m_ui->rightScalingButton->setToolTip(localizedStringForKey(QStringLiteral("ToggleQueryPanelTip")));
    // Tab stops, so that a panel hidden by keys comes back by keys; a press leaves the focus
    // (and a target's edit) where it is.
    m_ui->leftScalingButton->setFocusPolicy(Qt::TabFocus);
    m_ui->rightScalingButton->setFocusPolicy(Qt::TabFocus);

    connect(m_ui->siftSearchButton, &QPushButton::clicked, this, &VLMyFileViewController::siftSearchButtonAction);
    // Enter in the search field does what the check button does: page 1 is loaded again with the
    // search text.
    connect(m_ui->searchTextField, &QLineEdit::returnPressed, this, &VLMyFileViewController::siftSearchButtonAction);
    connect(m_ui->downloadTranslatedFileButton, &QPushButton::clicked, this,
            &VLMyFileViewController::onDownloadTranslatedFileButtonAction);
    connect(m_ui->relatedSearchButtonAction, &QPushButton::clicked, this,
            &VLMyFileViewController::onRelatedSearchButtonAction);
    connect(m_ui->leftScalingButton, &QToolButton::clicked, this, &VLMyFileViewController::onLeftScalingButtonAction);
    connect(m_ui->rightScalingButton, &QToolButton::clicked, this, &VLMyFileViewController::onRightScalingButtonAction);
}

void VLMyFileViewController::viewDidAppear()
{
    // Full-screen changes of the window the page sits in.
    QWidget *window = view()->window();
    // The filter is moved only when the page has landed in a different window, and none is put on
    // the page's own view when that view is its own window.
    if (window != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window;
        if (window && window != view())
            window->installEventFilter(this);
    }
}

bool VLMyFileViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::WindowStateChange) {
        const auto *change = static_cast<QWindowStateChangeEvent *>(event);
        // Entering and leaving full screen both redraw the table, found by comparing the old
        // state's flag with the current one; every event is still passed on to the base filter.
        const bool wasFull = change->oldState() & Qt::WindowFullScreen;
        if (wasFull != m_watchedWindow->isFullScreen())
            refreshView();
    }
    return VLMyFilePage::eventFilter(watched, event);
}

QWidget *VLMyFileViewController::windowContentView() const
{
    // Prompts go over the main window's central widget when there is one, otherwise over the whole
    // window; the result is null before m_ui exists.
    QWidget *window = m_ui ? m_ui->centerCustomView->window() : nullptr;
    if (auto *main = qobject_cast<QMainWindow *>(window); main && main->centralWidget())
        return main->centralWidget();
    return window;
}

void VLMyFileViewController::endEditing()
{
    if (m_tableController)
        m_tableController->endEditing();
}

void VLMyFileViewController::reloadTable()
{
    if (m_tableController)
        m_tableController->reloadData();
}

void VLMyFileViewController::getHistoryList()
{
    QPointer<QWidget> page = view();
    // Each call bumps m_projectGeneration; a reply or settle that carries an older number leaves
    // the overlay and the list alone, so only the newest list is shown.
    const quint64 generation = ++m_projectGeneration;
    ProgressOverlay::showWaitingHUDFromView(page);
    VLProjectSearchProjectByParasHTTPRequest request;
    request.Page = 1;
    request.PageSize = 10;
    if (const std::optional<VLUserInfo> user = mainDataModel()->currentUser()) {
        request.Account = user->Account;
        request.CompanyKey = user->Companykey;
    }
    request.ProjectType = 6;
    QPointer<VLMyFileViewController> self(this);
    KRRequestContext context;
    // An outcome other than Completed lifts the overlay here, since a completed request lifts it
    // in the reply instead; this happens only when the request is still the newest or the page is
    // gone.
    context.settle = [self, page, generation](KRSettle settle) {
        if (settle != KRSettle::Completed && (!self || self->m_projectGeneration == generation))
            ProgressOverlay::dismissFromView(page);
    };
    context.timeoutInterval = VLConfiguration::current().startupTimeoutInterval;
    VLProjectHTTPManager().searchProjectByParasWithRequest(
        request,
        [self, page, generation](const VLProjectSearchProjectByParasHTTPResponse &reply, const KRError &) {
            if (!self) {
                ProgressOverlay::dismissFromView(page);
                return;
            }
            if (self->m_projectGeneration != generation)
                return;
            ProgressOverlay::dismissFromView(page);
            if (!reply.isSuccess()) {
                VLAlert::showAlertWithHttpResponse(reply);
                return;
            }
            // A reply without JsonData or without ProjectList counts as an empty list, which shows
            // the empty view over the table.
            self->m_projectList =
                reply.JsonData ? reply.JsonData->ProjectList.value_or(QList<SearchPTask>()) : QList<SearchPTask>();
            self->m_emptyView->setVisible(self->m_projectList.isEmpty());
            if (self->m_projectList.isEmpty())
                self->m_emptyView->raise();
            if (self->m_historyRecordViewController)
                self->m_historyRecordViewController->refreshWithProjectList(self->m_projectList);
        },
        std::move(context));
}

void VLMyFileViewController::initTableControllerView()
{
    dropPager();
    // The old table is detached before it goes: its delegate is cleared so it calls nothing here,
    // and its view leaves the layout. A table with saves still in flight is parked in
    // m_retiringTables, where savesPending keeps counting it and savesDidSettle deletes it once
    // idle; any other is deleted later.
    if (m_tableController) {
        // Its edit is saved first; a save on its way is still sent.
        m_tableController->endEditing();
        m_tableController->setDelegate(nullptr);
        if (m_tableController->isViewLoaded()) {
            m_tableController->view()->hide();
            m_tableController->view()->setParent(nullptr);
        }
        if (m_tableController->savesInFlight() > 0)
            m_retiringTables.append(m_tableController);
        else
            m_tableController->deleteLater();
    }
    auto *table = new VLTaskDetailTableViewController(this);
    table->setDelegate(this);
    // Each time this table reports its saves settled, savesDidSettle prunes the retiring tables
    // and tells m_loadAfterSaves.
    connect(table, &VLTaskDetailTableViewController::savesDidSettle, this, &VLMyFileViewController::savesDidSettle);
    table->setFontSize(fontSize());
    table->setColumns(4);
    table->setColumnName({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    table->setWidArray({QStringLiteral("50"), QStringLiteral("354"), QStringLiteral("354"), QStringLiteral("84")});
    table->setTitleName({localizedStringForKey(QStringLiteral("TableNumber")),
                         localizedStringForKey(QStringLiteral("TableSrcLanguage")),
                         localizedStringForKey(QStringLiteral("TableTgtLanguage")),
                         localizedStringForKey(QStringLiteral("TableScore")),
                         localizedStringForKey(QStringLiteral("TableFormatted"))});
    m_tableController = table;
    // The new view goes into the empty view's cell; raising the empty view again keeps it on top
    // while there is no project.
    m_ui->tableLayout->addWidget(table->view(), 0, 0);
    // The task id is passed only once a task has been chosen.
    if (m_TId)
        table->setTaskId(*m_TId);
    if (m_emptyView->isVisible())
        m_emptyView->raise();
}

qint64 VLMyFileViewController::initTabControllerView()
{
    // Clearing m_reloadTabView marks the pager as rebuilt, and a record count below zero is sent
    // as 0. The sentence reply takes a nonzero result as a page to load in place of the rows it
    // just got.
    m_reloadTabView = false;
    return rebuildPager(m_ui->pagerAreaLayout, this, m_pageSize, std::max<qint64>(0, m_recordCount), m_currentPage);
}

void VLMyFileViewController::getProjectDetailWithPId(const std::optional<QString> &projectId,
                                                     const std::optional<QString> &taskId, qint64 page,
                                                     const QString &state)
{
    view();
    // m_requestedPage and m_loading are set before any hold, so a held load is later resent for
    // this page by the send callback, and onReloadTableView reloads this page rather than the one
    // on screen.
    m_requestedPage = page;
    m_loading = true;
    QPointer<QWidget> covered = view();
    // Held under the overlay; unlike the task-editing page, a load already on its way is not
    // overtaken here and still shows its rows.
    if (m_loadAfterSaves.holdLoad()) {
        ProgressOverlay::showWaitingHUDFromView(covered);
        return;
    }
    // A page size asked for through reloadPage is used for this request only, and the reply clears
    // it. Example: switching to 20 per page while 10 are shown sends 20, which becomes m_pageSize
    // only when that page arrives.
    const qint64 pageSize = m_requestedPageSize.value_or(m_pageSize);
    VLSentencePageLoader::Query query;
    query.projectId = projectId.value_or(QString());
    query.taskId = taskId.value_or(QString());
    query.otherTxtKey = m_ui->searchTextField->text();
    query.searchStatus = searchDictionary().value(state);
    query.pageIndex = qint32(page);
    query.pageSize = qint32(pageSize);

    // A later load, or the delete of the shown project, bumps m_sentenceGeneration, after which
    // this request's reply and settle do nothing.
    const quint64 generation = ++m_sentenceGeneration;
    ProgressOverlay::showWaitingHUDFromView(covered);
    QPointer<VLMyFileViewController> self(this);
    KRRequestContext context;
    context.settle = [self, covered, generation](KRSettle settle) {
        if (settle != KRSettle::Completed && (!self || self->m_sentenceGeneration == generation)) {
            ProgressOverlay::dismissFromView(covered);
            if (self)
                self->m_loading = false;
        }
    };
    context.timeoutInterval = VLConfiguration::current().startupTimeoutInterval;
    VLSentencePageLoader::load(
        query,
        [self, covered, generation, page, pageSize](const VLSentencePageLoader::Result &result) {
            if (!self) {
                ProgressOverlay::dismissFromView(covered);
                return;
            }
            if (self->m_sentenceGeneration != generation)
                return;
            ProgressOverlay::dismissFromView(covered);
            self->m_loading = false;
            self->m_requestedPageSize.reset();
            // A failed page keeps its rows, silently, and the pager shows their page again.
            VLTaskDetailTableViewController *table = self->m_tableController;
            if (result.outcome != VLSentencePageLoader::Outcome::Loaded || !table) {
                VLLoadAfterSaves::showPageInPager(self->tabController(), self->m_currentPage, self->m_pageSize);
                return;
            }
            // Only a loaded page commits the requested page and size; the table's edit is ended
            // before its rows are swapped.
            self->m_currentPage = page;
            self->m_pageSize = pageSize;
            table->endEditing();
            self->m_page = result.page;
            table->setSentencePage(self->m_page);
            self->m_recordCount = self->m_page->Count;
            // A negative Count is given to the pager as 0, while m_recordCount keeps the value
            // received.
            const qint64 count = std::max<qint64>(0, self->m_recordCount);
            // A new count means new pages: the old pager would offer pages that are gone.
            if (self->m_reloadTabView || count != self->pagerRecordCount()) {
                // When the rebuilt pager answers with a page, that page is fetched at once under a
                // new generation and the rest of this reply is skipped; an answer of 0 keeps these
                // rows.
                if (const qint64 last = self->initTabControllerView()) {
                    self->getProjectDetailWithPId(self->m_PId, self->m_TId, last, self->taskState());
                    return;
                }
            }
            // The language numbers come from the first task of the chosen project, set in
            // getTaskDetailWithPId.
            table->setSrcLanguageNo(self->m_projectSrcLanguageNo);
            table->setTgtLanguageNo(self->m_projectTgtLanguageNo);
            table->clearStatusMethod();
            table->reloadData();
            // The prompt mask goes over the window content only when the task has sentences.
            if (self->m_page->Count > 0) {
                if (QWidget *content = self->windowContentView())
                    VLHomePromptMaskViewController::showPromptInView(content);
            }
        },
        std::move(context));
}

bool VLMyFileViewController::savesPending() const
{
    // Counting retiring tables too makes a held load wait for the saves of a table that is no
    // longer shown.
    if (m_tableController && m_tableController->savesInFlight() > 0)
        return true;
    for (const QPointer<VLTaskDetailTableViewController> &table : m_retiringTables) {
        if (table && table->savesInFlight() > 0)
            return true;
    }
    return false;
}

void VLMyFileViewController::savesDidSettle()
{
    // The walk runs backwards so that removeAt does not shift entries still to be visited; entries
    // whose table is already gone are dropped too.
    for (qsizetype i = m_retiringTables.size() - 1; i >= 0; --i) {
        VLTaskDetailTableViewController *table = m_retiringTables.at(i);
        if (!table || table->savesInFlight() == 0) {
            if (table)
                table->deleteLater();
            m_retiringTables.removeAt(i);
        }
    }
    // m_loadAfterSaves is told after the pruning, so its savesPending check sees only tables that
    // still have saves on their way.
    m_loadAfterSaves.savesDidSettle();
}

void VLMyFileViewController::getTaskDetailWithPId(const QString &projectId, const QString &taskId, qint64 projectIndex)
{
    view();
    // A first call lets the table leave its rows, which may ask about unsent text; the callback
    // repeats the call with m_leavingRows set for its scope, so the repeat skips this branch and
    // switches the task.
    if (m_tableController && !m_leavingRows) {
        QPointer<VLMyFileViewController> self(this);
        m_tableController->leaveRows(view(), [self, projectId, taskId, projectIndex] {
            if (!self)
                return;
            const QScopedValueRollback leaving(self->m_leavingRows, true);
            self->getTaskDetailWithPId(projectId, taskId, projectIndex);
        });
        return;
    }
    m_PId = projectId;
    m_TId = taskId;
    // An index outside m_projectList, or a project with no tasks, keeps the language numbers of
    // the task chosen before.
    if (projectIndex >= 0 && projectIndex < m_projectList.size()) {
        const QList<TaskFile> tasks = m_projectList.at(projectIndex).TaskFileL.value_or(QList<TaskFile>());
        if (!tasks.isEmpty()) {
            const VLTask first = tasks.first().TaskInfo.value_or(VLTask());
            m_projectSrcLanguageNo = QString::number(first.SrcLangNo);
            m_projectTgtLanguageNo = QString::number(first.TgtLangNo);
        }
    }
    // Choosing a task starts over: pager rebuilt, 10 rows per page, page 1, font "14", the first
    // filter and an empty search text, then a fresh table and a load of page 1.
    m_reloadTabView = true;
    m_pageSize = 10;
    m_currentPage = 1;
    {
        // The page's own resets are not the user's choices: they send nothing.
        const QSignalBlocker fontBlocker(m_ui->fontSizeComboBox);
        const QSignalBlocker filterBlocker(m_ui->checkComboBox);
        m_ui->fontSizeComboBox->setCurrentIndex(1);
        m_ui->checkComboBox->setCurrentIndex(0);
    }
    m_ui->searchTextField->clear();
    initTableControllerView();
    getProjectDetailWithPId(m_PId, m_TId, 1, taskState());
}

void VLMyFileViewController::refreshProjectListWithController(VLHistoryRecordViewController *)
{
    // The history panel's refresh asks for the project list again, from its first page.
    getHistoryList();
}

void VLMyFileViewController::historyRecordViewControllerDidDeleteProject(VLHistoryRecordViewController *,
                                                                         const QString &projectId)
{
    // A delete of a project other than the one shown changes nothing here.
    if (!m_PId || *m_PId != projectId)
        return;
    // The page shows what the user's delete left: no sentences of a task that is gone, and
    // no answer of a load still on its way.
    ++m_sentenceGeneration;
    // The overlay is lifted here, since the bumped generation keeps the pending load's own settle
    // and reply from doing it.
    ProgressOverlay::dismissFromView(view());
    m_loading = false;
    m_PId.reset();
    m_TId.reset();
    m_page.reset();
    m_recordCount = 0;
    m_currentPage = 1;
    // A fresh table with no task id replaces the rows of the deleted project.
    initTableControllerView();
}

void VLMyFileViewController::historyRecordViewControllerDidSelectTaskInProject(VLHistoryRecordViewController *,
                                                                               const TaskFile &task,
                                                                               const SearchPTask &)
{
    // Selecting a task only updates the related-search panel; the sentence table is left as it is.
    if (m_memoryStoreQueryViewController)
        m_memoryStoreQueryViewController->updateTaskFile(task);
}

void VLMyFileViewController::memoryStoreQueryViewControllerDidTapCloseRelatedSearchButton(
    VLMemoryStoreQueryViewController *)
{
    hideRightView();
}

void VLMyFileViewController::historyRecordViewControllerDidClickMoreButton(VLHistoryRecordViewController *)
{
    QPointer<VLMyFileViewController> self(this);
    // The delegate is looked up when go runs, after the table has left its rows, by which time the
    // page may be gone.
    const auto go = [self] {
        if (!self)
            return;
        if (VLMyFileViewControllerDelegate *host = self->delegate())
            host->myFileViewControllerDidSelectMoreFile(self);
    };
    // With no table there are no rows to leave, so the delegate is told at once.
    if (m_tableController)
        m_tableController->leaveRows(view(), go);
    else
        go();
}

void VLMyFileViewController::onReloadTableView(VLTaskDetailTableViewController *table)
{
    // Reload requests from a table that has been replaced are ignored.
    if (table != m_tableController)
        return;
    // A page the user asked for and not shown yet is the one to reload.
    getProjectDetailWithPId(m_PId, m_TId, m_loading ? m_requestedPage : m_currentPage, taskState());
}

void VLMyFileViewController::reloadPage(qint64 page, qint64 pageSize, bool newSize)
{
    // Putting the pager back where the user stayed asks for nothing.
    if (m_restoringPager)
        return;
    // With unsent text the user is asked first; going on calls reloadPage again with the same
    // arguments.
    if (m_tableController && m_tableController->hasUnsentText()) {
        QPointer<VLMyFileViewController> self(this);
        // left records whether the go-on callback ran before askBeforeLeavingRows returned; if it
        // has not, the user is taken to have stayed.
        auto left = std::make_shared<bool>(false);
        m_tableController->askBeforeLeavingRows([self, left, page, pageSize, newSize] {
            *left = true;
            if (self)
                self->reloadPage(page, pageSize, newSize);
        });
        // The user stayed: the pager shows the page that is on screen again.
        if (self && !*left) {
            // m_restoringPager is set while the pager is moved back, so a reloadPage call caused
            // by that move returns at the top instead of loading.
            const QScopedValueRollback restoring(m_restoringPager, true);
            VLLoadAfterSaves::showPageInPager(tabController(), m_currentPage, m_pageSize);
        }
        return;
    }
    endEditing();
    // A new page size also makes the reply rebuild the pager.
    if (newSize)
        m_reloadTabView = true;
    m_requestedPageSize = pageSize;
    getProjectDetailWithPId(m_PId, m_TId, page, taskState());
}

void VLMyFileViewController::siftSearchButtonAction()
{
    view();
    QPointer<VLMyFileViewController> self(this);
    const auto load = [self] {
        if (!self)
            return;
        // Filtering or searching restarts at page 1 and rebuilds the pager, since the record count
        // may change.
        self->m_reloadTabView = true;
        self->getProjectDetailWithPId(self->m_PId, self->m_TId, 1, self->taskState());
    };
    // With unsent text the load waits for the user's answer; otherwise the edit is saved first and
    // the load goes at once.
    if (m_tableController && m_tableController->hasUnsentText())
        m_tableController->askBeforeLeavingRows(load);
    else {
        endEditing();
        load();
    }
}

void VLMyFileViewController::fontSizeSelectionDidChange()
{
    if (!m_tableController)
        return;
    // What is being typed is saved before the rows are redrawn at the new size.
    endEditing();
    m_tableController->setFontSize(fontSize());
    m_tableController->reloadData();
}

void VLMyFileViewController::refreshView()
{
    endEditing();
    reloadTable();
}

void VLMyFileViewController::onDownloadTranslatedFileButtonAction()
{
    // The file to download is the task selected in the history panel; without one the SelectFile
    // alert is queued through VLModalHost::runLater and no window is made.
    const std::optional<TaskFile> task =
        m_historyRecordViewController ? m_historyRecordViewController->selectedTask() : std::nullopt;
    if (!task) {
        VLModalHost::runLater(this, [this] {
            VLAlert::showAlertWithTips(localizedStringForKey(QStringLiteral("SelectFile")),
                                       QStringLiteral("SelectFile"));
        });
        return;
    }
    m_downloadTaskWindowController = VLDownloadFileWindowController::initWithTaskFile(task);
    // The window is kept in a member, while the queued call holds only a QPointer, so a window
    // that is gone before the call runs is not shown.
    QPointer<VLDownloadTaskWindowController> window = m_downloadTaskWindowController;
    // The window asks its compare question first: never inside the button's handler.
    VLModalHost::runLater(this, [window] {
        if (window)
            window->showWindow();
    });
}

void VLMyFileViewController::onRelatedSearchButtonAction()
{
    showRightView();
}

void VLMyFileViewController::onLeftScalingButtonAction()
{
    if (isLeftViewShown())
        hideLeftView();
    else
        showLeftView();
}

void VLMyFileViewController::onRightScalingButtonAction()
{
    if (isRightViewShown())
        hideRightView();
    else
        showRightView();
}

bool VLMyFileViewController::isLeftViewShown() const
{
    return m_ui && !m_ui->leftCustomView->isHidden();
}

bool VLMyFileViewController::isRightViewShown() const
{
    return m_ui && !m_ui->rightCustomView->isHidden();
}

void VLMyFileViewController::showLeftView()
{
    view();
    if (isLeftViewShown())
        return;
    endEditing();
    // Opening the history panel closes the related-search panel first.
    hideRightView();
    m_ui->leftCustomView->show();
    m_ui->leftScalingButton->setIcon(VLUtils::imageNamed(QStringLiteral("historyView_scalingArrow_left")));
    // The table is reloaded after each panel change, since the room it has changes with the
    // panels.
    reloadTable();
}

void VLMyFileViewController::hideLeftView()
{
    view();
    if (!isLeftViewShown())
        return;
    endEditing();
    m_ui->leftCustomView->hide();
    m_ui->leftScalingButton->setIcon(VLUtils::imageNamed(QStringLiteral("historyView_scalingArrow_right")));
    reloadTable();
}

void VLMyFileViewController::showRightView()
{
    view();
    if (isRightViewShown())
        return;
    // The related-search panel needs a selected task; without one the DocumentDeselectedAlert is
    // queued and nothing opens.
    if (!m_historyRecordViewController || !m_historyRecordViewController->selectedTask()) {
        VLModalHost::runLater(this, [this] {
            VLAlert::showAlertWithTips(localizedStringForKey(QStringLiteral("DocumentDeselectedAlert")),
                                       QStringLiteral("DocumentDeselectedAlert"));
        });
        return;
    }
    endEditing();
    // Opening the related-search panel closes the history panel first.
    hideLeftView();
    m_ui->rightCustomView->show();
    m_ui->rightScalingButton->setIcon(VLUtils::imageNamed(QStringLiteral("historyView_scalingArrow_right")));
    // The panel's search runs at once with the page's current search text.
    if (m_memoryStoreQueryViewController) {
        m_memoryStoreQueryViewController->keywordTextField()->setText(m_ui->searchTextField->text());
        m_memoryStoreQueryViewController->onStartSearch();
    }
    reloadTable();
}

void VLMyFileViewController::hideRightView()
{
    view();
    if (!isRightViewShown())
        return;
    endEditing();
    m_ui->rightCustomView->hide();
    m_ui->rightScalingButton->setIcon(VLUtils::imageNamed(QStringLiteral("historyView_scalingArrow_left")));
    reloadTable();
}

void VLMyFileViewController::askBeforeHeldLoad(const std::function<void()> &goOn, const std::function<void()> &stayed)
{
    // Only a load of other rows takes a text away: the page's own reload shows it again.
    const bool otherRows = m_requestedPage != m_currentPage || m_reloadTabView || m_requestedPageSize.has_value();
    // The held load goes on at once when there is no table, no unsent text, or the load would show
    // the same rows. Example: m_requestedPage 2 with m_currentPage 1 asks first; page 1 again,
    // with no pager rebuild or new page size pending, does not.
    if (!m_tableController || !m_tableController->hasUnsentText() || !otherRows)
        return goOn();
    QPointer<VLMyFileViewController> self(this);
    // If the user stays, the held load's stayed callback runs first; then the pending rebuild and
    // page size are dropped and the pager is moved back with m_restoringPager set, so reloadPage
    // ignores the move.
    m_tableController->askBeforeLeavingRows(goOn, [self, stayed] {
        stayed();
        if (!self)
            return;
        // The page on screen stays, and so does its pager.
        self->m_reloadTabView = false;
        self->m_requestedPageSize.reset();
        const QScopedValueRollback restoring(self->m_restoringPager, true);
        VLLoadAfterSaves::showPageInPager(self->tabController(), self->m_currentPage, self->m_pageSize);
    });
}
