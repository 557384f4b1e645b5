/*
 * Drives the history list as its table's data source and as the delegate of its cells. It maps
 * flat table rows onto the projects and the tasks of the one open project, builds or reuses a cell
 * for each row, and routes clicks and delete requests from the cells. Clicking a project row
 * toggles it open or moves the open state to that project. Clicking a finished task asks the host
 * to load it and records the selection, while an unfinished task raises an alert. A delete asks
 * for confirmation, sends the remove request under a waiting overlay, and then asks the host to
 * refresh; refreshWithProjectList later checks deletes whose outcome was uncertain against the new
 * list. Host calls and modals can destroy the controller, so a QPointer check follows them
 * wherever more work comes after.
 */
#include "VLHistoryRecordViewController.h"

#include "ui_VLHistoryRecordViewController.h"

#include "api/http/VLConfiguration.h"
#include "api/managers/VLProjectHTTPManager.h"
#include "api/messages/VLProjectMessages.h"
#include "app/state/VLMainDataModel.h"
#include "app/ui/ProgressOverlay.h"
#include "app/ui/VLAlert.h"
#include "app/ui/VLButtonStyle.h"
#include "app/ui/VLPalette.h"
#include "app/ui/VLModalHost.h"
#include "app/util/VLColorUtils.h"
#include "app/util/VLStringUtils.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace {

// Where the titles' leading blanks stood: two for a project, seven for a task.
constexpr int projectIndent = 8;
// Both values are left margins in pixels passed to the cells' setTitle, so task titles sit deeper
// than project titles.
constexpr int taskIndent = 30;

// Turns an absent server field into an empty string, so ids can be compared and titles printed
// without checks.
QString orEmpty(const std::optional<QString> &text)
{
    return text.value_or(QString());
}

} // namespace

VLHistoryRecordViewController::VLHistoryRecordViewController(QObject *parent) : VLBasicViewController(parent) {}

VLHistoryRecordViewController::~VLHistoryRecordViewController() = default;

void VLHistoryRecordViewController::viewDidLoad()
{
    m_ui = std::make_unique<Ui::VLHistoryRecordViewController>();
    m_ui->setupUi(view());
    m_ui->historyLabel->setText(localizedStringForKey(QStringLiteral("HistoryLabel")));
    m_ui->historyLabel->setTextFormat(Qt::PlainText);
    m_ui->moreButton->setText(localizedStringForKey(QStringLiteral("MoreButton")));
    m_ui->separatorLineImageView->setStyleSheet(
        QStringLiteral("background-color: %1;").arg(VLUtils::colorForHexRGB(0x929292).name()));
    // The body size of the rows above it, not the button's own size read as a design size.
    VLButtonStyle::setTitleColor(m_ui->moreButton, VLPalette::accentText(), 13);
    // More stays disabled until there is at least one project; refreshWithProjectList keeps it in
    // step afterwards.
    m_ui->moreButton->setEnabled(!m_projectList.isEmpty());
    connect(m_ui->moreButton, &QPushButton::clicked, this, &VLHistoryRecordViewController::onMoreButtonAction);
    m_ui->tableView->setDataSource(this);
    m_ui->tableView->setAccessibleName(m_ui->historyLabel->text());
    // The keys act on the row's cell as a click on it does.
    connect(m_ui->tableView, &VLCellTableView::rowActivated, this, [this](int row) {
        // The row's current cell decides the action; a row whose cell is of neither type does
        // nothing.
        QWidget *cell = m_ui->tableView->viewAtRow(row);
        if (auto *project = qobject_cast<VLProjectCellView *>(cell))
            project->cellAction();
        else if (auto *task = qobject_cast<VLTaskCellView *>(cell))
            task->cellAction();
    });
    // Delete keys act only on project rows; a task row's request is dropped.
    connect(m_ui->tableView, &VLCellTableView::rowDeleteRequested, this, [this](int row) {
        if (auto *project = qobject_cast<VLProjectCellView *>(m_ui->tableView->viewAtRow(row)))
            project->deleteAction();
    });
    // No project is open after load, since openProjectIndex needs a non-negative selection.
    m_currentSelect = -1;
    reloadTable();
}

VLCellTableView *VLHistoryRecordViewController::tableView() const
{
    return m_ui ? m_ui->tableView : nullptr;
}

QPushButton *VLHistoryRecordViewController::moreButton() const
{
    return m_ui ? m_ui->moreButton : nullptr;
}

QLabel *VLHistoryRecordViewController::historyLabel() const
{
    return m_ui ? m_ui->historyLabel : nullptr;
}

VLHistoryRecordViewControllerDelegate *VLHistoryRecordViewController::delegate() const
{
    // A delegate that is also a QObject is watched through a QPointer, so once it is destroyed
    // this returns null instead of a dangling pointer; a plain delegate is returned as set.
    return m_delegateIsObject && !m_delegateObject ? nullptr : m_delegate;
}

void VLHistoryRecordViewController::setDelegate(VLHistoryRecordViewControllerDelegate *delegate)
{
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

void VLHistoryRecordViewController::refreshWithProjectList(const QList<SearchPTask> &projects)
{
    // A delete given up on that the server carried out after all goes as a delete does.
    QPointer<VLHistoryRecordViewController> self(this);
    // std::exchange empties the list before the loop, so a refresh started from inside
    // projectWasDeleted finds nothing left to settle; an id missing from the new list is treated
    // as deleted after all.
    for (const QString &projectId : std::exchange(m_deletesInDoubt, {})) {
        const bool listed = std::any_of(projects.begin(), projects.end(), [&](const SearchPTask &project) {
            return orEmpty(project.Project.value_or(VLProject()).Id) == projectId;
        });
        if (!listed)
            projectWasDeleted(projectId);
        // projectWasDeleted calls the host, which may destroy this controller.
        if (!self)
            return;
    }
    // m_currentSelect is not reset, so the same index stays open; openProjectIndex yields -1 if
    // the new, shorter list no longer reaches it.
    m_projectList = projects;
    // m_ui is used unchecked on the next line; view() is called first so that viewDidLoad has
    // created it.
    view();
    m_ui->moreButton->setEnabled(!m_projectList.isEmpty());
    reloadTable();
}

void VLHistoryRecordViewController::onMoreButtonAction()
{
    if (VLHistoryRecordViewControllerDelegate *host = delegate())
        host->historyRecordViewControllerDidClickMoreButton(this);
}

qint64 VLHistoryRecordViewController::openProjectIndex() const
{
    // Example: with three projects, an m_currentSelect of 5 counts as none open.
    return m_isOpen && m_currentSelect >= 0 && m_currentSelect < m_projectList.size() ? m_currentSelect : -1;
}

qint64 VLHistoryRecordViewController::taskCount(qint64 project) const
{
    if (project < 0 || project >= m_projectList.size())
        return 0;
    return m_projectList.at(project).TaskFileL.value_or(QList<TaskFile>()).size();
}

VLHistoryRecordViewController::RowRef VLHistoryRecordViewController::rowRef(int row) const
{
    // Example: project 2 open with 3 tasks makes rows 0–2 projects 0–2, rows 3–5 tasks 0–2 of
    // project 2, and row 6 project 6 − 3 = 3.
    const qint64 open = openProjectIndex();
    if (open < 0 || row <= open)
        return {row, -1};
    const qint64 tasks = taskCount(open);
    if (row <= open + tasks)
        return {open, row - open - 1};
    return {row - tasks, -1};
}

void VLHistoryRecordViewController::reloadTable()
{
    if (m_ui)
        m_ui->tableView->reloadData();
}

int VLHistoryRecordViewController::numberOfRowsInTableView(const VLCellTableView *) const
{
    // taskCount(-1) is 0, so with none open there is exactly one row per project.
    return int(m_projectList.size() + taskCount(openProjectIndex()));
}

int VLHistoryRecordViewController::heightOfRow(const VLCellTableView *, int row) const
{
    return rowRef(row).task >= 0 ? taskRowHeight : projectRowHeight;
}

QWidget *VLHistoryRecordViewController::viewForRow(VLCellTableView *table, int row)
{
    const RowRef ref = rowRef(row);
    if (ref.project < 0 || ref.project >= m_projectList.size())
        return nullptr;
    const SearchPTask &project = m_projectList.at(ref.project);
    // A project record without its Project part gets an empty id and an empty name.
    const QString projectId = project.Project ? orEmpty(project.Project->Id) : QString();
    if (ref.task >= 0) {
        // A cell the table hands back for reuse is taken if it has the right type; otherwise a new
        // one is made.
        auto *cell = qobject_cast<VLTaskCellView *>(table->makeViewWithIdentifier(VLTaskCellView::identifier));
        if (!cell)
            cell = VLTaskCellView::createTaskCellView();
        // value() gives a default TaskFile past the end, so an out-of-range task index yields
        // empty fields instead of failing.
        const VLTask task = project.TaskFileL.value_or(QList<TaskFile>()).value(ref.task).TaskInfo.value_or(VLTask());
        cell->setDelegate(this);
        // The identity carries the indices and ids that clickWhichTaskCell checks against the list
        // when the cell is clicked.
        cell->setIdentity({ref.project, ref.task, orEmpty(task.PId), orEmpty(task.Id), task.Status});
        cell->setTitle(orEmpty(task.TaskName), taskIndent, VLUtils::getShowStatusWithTaskCode(task.Status) == 0);
        return cell;
    }
    auto *cell = qobject_cast<VLProjectCellView *>(table->makeViewWithIdentifier(VLProjectCellView::identifier));
    if (!cell)
        cell = VLProjectCellView::createProjectCellView();
    cell->setDelegate(this);
    cell->setIdentity({ref.project, projectId});
    const QString name = project.Project ? orEmpty(project.Project->PName) : QString();
    // Titles are numbered from 1: index 0 named A reads "1. A".
    cell->setTitle(QStringLiteral("%1. %2").arg(ref.project + 1).arg(name), projectIndent);
    // Visibility is set on every call, so a reused cell shows the delete button and no check box
    // whatever it showed before.
    cell->selectButton()->hide();
    cell->deleteButton()->show();
    // Only the open project's cell shows the open arrow.
    cell->setOpen(ref.project == openProjectIndex());
    return cell;
}

void VLHistoryRecordViewController::clickWhichProjectCell(VLProjectCellView *cell)
{
    // The cell names the project it shows, so the rows' layout is already applied.
    const qint64 project = cell->identity().index;
    // A cell left over from an older, longer list is ignored.
    if (project < 0 || project >= m_projectList.size())
        return;
    m_projectSelect = project;
    // Clicking the open project closes it, and clicking it again reopens it; clicking another
    // project opens that one instead, so at most one project is open.
    if (project == m_currentSelect) {
        m_isOpen = !m_isOpen;
    } else {
        m_currentSelect = project;
        m_isOpen = true;
    }
    reloadTable();
}

void VLHistoryRecordViewController::clickWhichTaskCell(VLTaskCellView *cell)
{
    const VLTaskCellIdentity identity = cell->identity();
    // Indices from a cell built for an older list are checked before use.
    if (identity.projectIndex < 0 || identity.projectIndex >= m_projectList.size()
        || identity.taskIndex >= taskCount(identity.projectIndex) || identity.taskIndex < 0)
        return;
    // Copies: the host may refresh the list from inside its calls.
    const SearchPTask project = m_projectList.at(identity.projectIndex);
    const TaskFile task = project.TaskFileL.value_or(QList<TaskFile>()).value(identity.taskIndex);
    const VLTask info = task.TaskInfo.value_or(VLTask());
    // Any non-zero state means the task cannot be opened yet; -1002 selects the failure text, and
    // every other state selects the in-progress text.
    const int state = VLUtils::getShowStatusWithTaskCode(info.Status);
    if (state != 0) {
        const QString key = state == -1002 ? QStringLiteral("TranslateFail") : QStringLiteral("Translating");
        const QString text = state == -1002 ? localizedStringForKey(QStringLiteral("TranslateFail"))
                                            : localizedStringForKey(QStringLiteral("Translating"));
        // Never a modal inside the mouse handler.
        VLModalHost::runLater(this, [text, key] { VLAlert::showAlertWithTips(text, key); });
        return;
    }
    QPointer<VLHistoryRecordViewController> self(this);
    if (VLHistoryRecordViewControllerDelegate *host = delegate())
        host->getTaskDetailWithPId(orEmpty(info.PId), orEmpty(info.Id), identity.projectIndex);
    // The host may destroy this controller while it loads the detail.
    if (!self)
        return;
    // The selection is stored before the select notice, so the host can read it through
    // selectedTask() and selectedProject().
    m_selectedProject = project;
    m_selectedTask = task;
    if (VLHistoryRecordViewControllerDelegate *host = delegate())
        host->historyRecordViewControllerDidSelectTaskInProject(this, task, project);
}

void VLHistoryRecordViewController::deleteProjectCell(VLProjectCellView *cell)
{
    // The project the user pointed at, whatever a reply does to the rows meanwhile.
    const QString projectId = cell->identity().projectId;
    // The cell's full title, numbering included, becomes the question's text.
    const QString name = cell->title().trimmed();
    // The confirmation runs later, outside the click handler, as the alerts in clickWhichTaskCell
    // do.
    VLModalHost::runLater(this, [this, projectId, name] { confirmAndDeleteProject(projectId, name); });
}

QWidget *VLHistoryRecordViewController::pageView()
{
    QWidget *page = view();
    // Climbs at most two parents and stops early at a top-level view.
    for (int level = 0; level < 2 && page->parentWidget(); ++level)
        page = page->parentWidget();
    return page;
}

void VLHistoryRecordViewController::confirmAndDeleteProject(const QString &projectId, const QString &name)
{
    VLAlert question = VLAlert::showAlertWithButtonsAndMessage();
    // The question names what it deletes.
    question.setInformativeText(name);
    QPointer<VLHistoryRecordViewController> self(this);
    // The modal runs its own event loop, during which this controller may be destroyed.
    if (question.runModal() != VLModalResponse::FirstButton || !self)
        return;
    // The page is held in a QPointer, so the overlay calls below see null instead of a freed
    // widget if the page goes meanwhile.
    QPointer<QWidget> page = pageView();
    ProgressOverlay::showWaitingHUDFromView(page);

    VLProjectRemoveProjectByParasHTTPRequest request;
    request.PId = projectId;
    // Without a current user, the request is sent without a company key.
    if (const std::optional<VLUserInfo> user = mainDataModel()->currentUser())
        request.CompanyKey = user->Companykey;
    KRRequestContext context;
    // Ended by an event or by logout: no completion, but the page is given back all the same.
    context.settle = [page](KRSettle settle) {
        // A completed request has its overlay dismissed in the reply handler instead, so it is not
        // dismissed twice here.
        if (settle != KRSettle::Completed)
            ProgressOverlay::dismissFromView(page);
    };
    // The user waits on it under the overlay.
    context.timeoutInterval = VLConfiguration::current().startupTimeoutInterval;
    VLProjectHTTPManager().removeProjectByParasWithRequest(
        request,
        [self, page, projectId](const VLProjectRemoveProjectByParasHTTPResponse &reply, const KRError &) {
            // The overlay is dismissed before the self check, so the page is not left covered when
            // the controller is gone.
            ProgressOverlay::dismissFromView(page);
            if (!self)
                return;
            if (!reply.isSuccess()) {
                VLAlert::showAlertWithHttpResponse(reply);
                // Given up on, the delete may have happened: the list shows what the server holds.
                if (reply.gaveUp() && self) {
                    self->m_deletesInDoubt.append(projectId);
                    if (VLHistoryRecordViewControllerDelegate *host = self->delegate())
                        host->refreshProjectListWithController(self);
                }
                return;
            }
            // projectWasDeleted tells the host first; the refresh follows only if this controller
            // still exists.
            self->projectWasDeleted(projectId);
            if (!self)
                return;
            if (VLHistoryRecordViewControllerDelegate *host = self->delegate())
                host->refreshProjectListWithController(self);
        },
        std::move(context));
}

void VLHistoryRecordViewController::projectWasDeleted(const QString &projectId)
{
    // Nothing of a deleted project stays chosen: a later download would run for ids the
    // server no longer has.
    const bool chosen = (m_selectedTask && orEmpty(m_selectedTask->TaskInfo.value_or(VLTask()).PId) == projectId)
        || (m_selectedProject && orEmpty(m_selectedProject->Project.value_or(VLProject()).Id) == projectId);
    // Both selections are cleared together when either one belongs to the deleted project.
    if (chosen) {
        m_selectedTask.reset();
        m_selectedProject.reset();
    }
    const qint64 open = openProjectIndex();
    // The open project is matched by id, since the indices of the old list shift once the
    // refreshed list arrives.
    if (open >= 0 && orEmpty(m_projectList.at(open).Project.value_or(VLProject()).Id) == projectId)
        m_isOpen = false;
    if (VLHistoryRecordViewControllerDelegate *host = delegate())
        host->historyRecordViewControllerDidDeleteProject(this, projectId);
}
