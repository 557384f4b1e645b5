/*
 * Shows one page of projects held in m_projectArray as table rows, where at most one project, the
 * open one, is followed by rows for its tasks. rowRef turns a view row into a project index and a
 * task index, and every other method goes through it. The text columns come from
 * objectValueForTableColumn, passed through a proxy that sets their look and accessible text. The
 * widgets of the first and last column are made only for rows scrolled into view, and
 * m_rowsWithCells remembers those rows until the next reloadData. Ticks and deletes work by
 * project id: deletes go to the server, and the result is reported to the delegate with a flag
 * saying whether the page was emptied.
 */
#include "VLMoreFileTableController.h"

#include "api/http/VLConfiguration.h"
#include "api/managers/VLProjectHTTPManager.h"
#include "api/messages/VLProjectMessages.h"
#include "app/state/VLMainDataModel.h"
#include "app/ui/VLAlert.h"
#include "app/ui/VLCurrentRowMark.h"
#include "app/ui/VLModalHost.h"
#include "app/ui/VLOnlyPopulateTableView.h"
#include "app/ui/VLTextFit.h"
#include "app/util/VLDateUtils.h"
#include "app/util/VLStringUtils.h"
#include "editor/VLAlignmentTextFieldCell.h"
#include "home/VLDownloadFileWindowController.h"
#include "home/VLDownloadProjectWindowController.h"
#include "home/VLTaskCellView.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>

namespace {

// Where the task title's leading blanks stood.
constexpr int taskIndent = 60;
// Indent passed with a project row's title to setTitle; task rows pass taskIndent instead.
constexpr int projectIndent = 8;

// An absent text reads as an empty string, so callers can compare it or test isEmpty without
// unwrapping the optional.
QString textOf(const std::optional<QString> &text)
{
    return text.value_or(QString());
}

// The look of the text columns: centred, grey, in the table's font size.
class VLMoreFileTextProxy final : public QIdentityProxyModel
{
public:
    // m_table is not owned; viewDidLoad passes the controller both as m_table and as the QObject
    // parent, so the proxy is destroyed with the controller.
    VLMoreFileTextProxy(const VLMoreFileTableController *table, QObject *parent)
        : QIdentityProxyModel(parent), m_table(table)
    {
    }
    // Only four roles are changed; the display text and every other role pass unchanged to the
    // source model. The font is worked out on each call from the table's current fontSize, so a
    // later font size change shows at the next repaint.
    QVariant data(const QModelIndex &index, int role) const override
    {
        switch (role) {
        case Qt::TextAlignmentRole: return int(Qt::AlignCenter);
        case Qt::ForegroundRole: return QColor::fromRgbF(0.573, 0.573, 0.573);
        case Qt::FontRole: return VLTextFit::fontForDesignSize(m_table->fontSize());
        // accessibleTextOfCell gives words only for columns 0 and 5 of rows whose widgets exist;
        // for any other cell it returns "", and the source model's own value is used.
        case Qt::AccessibleTextRole:
            // The first and last columns are drawn by cell widgets: their words name the cell.
            if (const QString text = m_table->accessibleTextOfCell(index.row(), index.column()); !text.isEmpty())
                return text;
            return QIdentityProxyModel::data(index, role);
        default: return QIdentityProxyModel::data(index, role);
        }
    }

private:
    const VLMoreFileTableController *m_table;
};

} // namespace

VLMoreFileTableController::VLMoreFileTableController(QObject *parent) : VLBasicTableController(parent) {}

VLMoreFileTableController::~VLMoreFileTableController() = default;

// A delegate that is a QObject is held through a QPointer as well, so once it is destroyed this
// returns null rather than the stale raw pointer. A delegate that is not a QObject is returned as
// stored.
VLMoreFileTableControllerDelegate *VLMoreFileTableController::delegate() const
{
    return m_delegateIsObject && !m_delegateObject ? nullptr : m_delegate;
}

// dynamic_cast finds out whether the delegate is a QObject whose destruction m_delegateObject can
// track. A null delegate leaves m_delegateIsObject false, and delegate() then returns the null
// m_delegate.
void VLMoreFileTableController::setDelegate(VLMoreFileTableControllerDelegate *delegate)
{
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

// The base viewDidLoad must run first: it creates the table and its model, which the proxy then
// wraps. From then on table->model() is the proxy, and every index used by cellAt and
// ensureVisibleCells is a proxy index.
void VLMoreFileTableController::viewDidLoad()
{
    // No project is open while the table is first filled.
    m_currentSelect = -1;
    VLBasicTableController::viewDidLoad();
    VLOnlyPopulateTableView *table = tableView();
    auto *proxy = new VLMoreFileTextProxy(this, this);
    proxy->setSourceModel(table->model());
    table->setModel(proxy);
    // Cells are never selected; only the current index moves, and the key handling and activateRow
    // read it.
    table->setSelectionMode(QAbstractItemView::NoSelection);
    // One Tab stop, reached by Tab, not by a click: the arrows move the current row (framed
    // while the table has the focus), Return opens it (a project) or edits it (a task), Space
    // ticks a project, Delete asks to delete it. Tab and Shift+Tab leave the table; Qt's own
    // Tab walk of the cells would trap the keyboard in it.
    table->setFocusPolicy(Qt::TabFocus);
    table->setTabKeyNavigation(false);
    // The filter catches plain Delete and Space on the table before the view handles them, and
    // viewport resizes.
    table->installEventFilter(this);
    // activated comes from Return, or from a click or double-click as the platform style decides,
    // and carries the view row.
    connect(table, &QAbstractItemView::activated, this, [this](const QModelIndex &index) { activateRow(index.row()); });
    // A control of a row that takes the focus makes that row the current one, so that a screen
    // reader reports the row the keys act on.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        VLOnlyPopulateTableView *view = tableView();
        if (!view || !now || !view->viewport()->isAncestorOf(now))
            return;
        // The centre of the focused widget, mapped into viewport coordinates, finds the cell it
        // sits in; NoUpdate moves the current index and leaves the selection alone.
        const QModelIndex index = view->indexAt(now->mapTo(view->viewport(), now->rect().center()));
        if (index.isValid())
            view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    });
    // Fixed sections of rowHeight match heightOfRow, so rowAt in ensureVisibleCells finds rows at
    // multiples of that height.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(rowHeight);
    table->setWordWrap(true);
    // One delegate, owned by the table, serves the text columns 1 to 4; columns 0 and 5 are
    // covered by index widgets.
    auto *textCell = new VLAlignmentTextFieldCell(table);
    for (int column = 1; column <= 4; ++column)
        table->setItemDelegateForColumn(column, textCell);
    // Scrolling brings new rows into view, and they get their widgets only at that point.
    connect(table->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { ensureVisibleCells(); });
    VLCurrentRowMark::attach(table);
    // Fills the rows and makes the widgets of the rows first in view.
    reloadData();
}

// Column 0 of a task row gives the task name; column 0 of a project row gives its numbered title,
// for example index 2 named "A" gives "3. A", the same as the cell's title. Column 5 joins the two
// buttons' tooltips with ", ", but only once that row's widget exists.
QString VLMoreFileTableController::accessibleTextOfCell(int row, int column) const
{
    const RowRef ref = rowRef(row);
    if (ref.project < 0 || ref.project >= m_projectArray.size() || (column != 0 && column != 5))
        return {};
    const VLProject info = m_projectArray.at(ref.project).Project.value_or(VLProject());
    if (column == 0) {
        // value() gives a default TaskFile for an index out of range, so the text is then "".
        return ref.task >= 0 ? textOf(tasksOf(ref.project).value(ref.task).TaskInfo.value_or(VLTask()).TaskName)
                             : QStringLiteral("%1. %2").arg(ref.project + 1).arg(textOf(info.PName));
    }
    if (auto *operation = qobject_cast<VLOperationCellView *>(cellAt(row, 5)))
        return operation->fButton()->toolTip() + QStringLiteral(", ") + operation->sButton()->toolTip();
    return {};
}

// A task row opens for editing through operateWith with option 2; a project row runs its name
// cell's action, the same path as a click. Rows whose widgets were never made do nothing.
void VLMoreFileTableController::activateRow(int row)
{
    if (rowRef(row).task >= 0) {
        if (auto *operation = qobject_cast<VLOperationCellView *>(cellAt(row, 5)))
            operateWith(operation, 2);
    } else if (auto *name = qobject_cast<VLProjectCellView *>(cellAt(row, 0))) {
        name->cellAction();
    }
}

// A plain Space on a project row clicks its tick box, and a plain Delete asks to delete the
// project through operateWith with option 0. On task rows, or with no current row, the keys do
// nothing.
bool VLMoreFileTableController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tableView() && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier
        && (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete
            || static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space)) {
        const int row = tableView()->currentIndex().row();
        if (row >= 0 && rowRef(row).task < 0) {
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
                if (auto *name = qobject_cast<VLProjectCellView *>(cellAt(row, 0)))
                    name->selectButton()->click();
            } else if (auto *operation = qobject_cast<VLOperationCellView *>(cellAt(row, 5))) {
                operateWith(operation, 0);
            }
        }
        // Consumed for any plain Delete or Space, so the view's own handling never gets them.
        return true;
    }
    // Other events go to the base first. A viewport that grows can show rows that have no widgets
    // yet.
    const bool handled = VLBasicTableController::eventFilter(watched, event);
    if (tableView() && watched == tableView()->viewport() && event->type() == QEvent::Resize)
        ensureVisibleCells();
    return handled;
}

// An open flag alone is not enough: currentSelect must also lie within the page. After a reload to
// a shorter page, a stale index 7 on a page of 5 projects means that no project is open.
qint64 VLMoreFileTableController::openProjectIndex() const
{
    return isOpen() && m_currentSelect >= 0 && m_currentSelect < m_projectArray.size() ? m_currentSelect : -1;
}

// A copy of the project's task list; any index out of range, -1 included, gives an empty list.
QList<TaskFile> VLMoreFileTableController::tasksOf(qint64 project) const
{
    if (project < 0 || project >= m_projectArray.size())
        return {};
    return m_projectArray.at(project).TaskFileL.value_or(QList<TaskFile>());
}

qint64 VLMoreFileTableController::taskCountOf(qint64 project) const
{
    return tasksOf(project).size();
}

// With project 2 open and 3 tasks: rows 0 to 2 are projects 0 to 2 with task -1, rows 3 to 5 are
// tasks 0 to 2 of project 2, and row 6 is project 3 (6 − 3). With no project open, each row is the
// project of the same number.
VLMoreFileTableController::RowRef VLMoreFileTableController::rowRef(int row) const
{
    const qint64 open = openProjectIndex();
    if (open < 0 || row <= open)
        return {row, -1};
    const qint64 tasks = taskCountOf(open);
    if (row <= open + tasks)
        return {open, row - open - 1};
    return {row - tasks, -1};
}

// With no project open, taskCountOf(-1) is 0 and the count is the number of projects alone.
int VLMoreFileTableController::numberOfRowsInTableView() const
{
    return int(m_projectArray.size() + taskCountOf(openProjectIndex()));
}

// Returns "" when no language has that number.
QString VLMoreFileTableController::languageName(qint32 number) const
{
    // Of several languages with that number the last is shown.
    QString name;
    for (const VLLanguage &language : mainDataModel()->languageList()) {
        if (language.No == number)
            name = language.localName();
    }
    return name;
}

// column is the identifier's number, one more than the view column: "2" and "3" are the languages,
// "4" the creation date, "5" the state. "1" and "6" give nothing, since widgets draw those
// columns.
QVariant VLMoreFileTableController::objectValueForTableColumn(const QString &identifier, int row) const
{
    const RowRef ref = rowRef(row);
    if (ref.project < 0 || ref.project >= m_projectArray.size())
        return QVariant();
    const SearchPTask &project = m_projectArray.at(ref.project);
    const VLProject info = project.Project.value_or(VLProject());
    const QList<TaskFile> tasks = tasksOf(ref.project);
    const int column = identifier.toInt();
    // The date is the project's, on its task rows as well.
    if (column == 4)
        return VLUtils::changeNSStringFromYearToSecondWithStr(info.CreateDate);
    // A project without tasks shows the TaskStateFalse text for the languages and the state, and
    // nothing in the other columns.
    if (tasks.isEmpty()) {
        if (column == 2 || column == 3 || column == 5)
            return localizedStringForKey(QStringLiteral("TaskStateFalse"));
        return QVariant();
    }
    // A task row shows its own task; a project row shows the languages of its first task.
    const VLTask task = (ref.task >= 0 ? tasks.value(ref.task) : tasks.first()).TaskInfo.value_or(VLTask());
    switch (column) {
    case 2: return languageName(task.SrcLangNo);
    case 3: return languageName(task.TgtLangNo);
    case 5:
        // The state is worked out from the task's status code on task rows and from the project's
        // status code on project rows.
        return ref.task >= 0 ? VLUtils::getStateWithTaskCode(qint64(task.Status))
                             : VLUtils::getStateWithProjectCode(qint64(info.Status));
    default: return QVariant();
    }
}

// Whether the project at this page index is ticked, looked up by its id; an index out of range
// reads as not ticked.
bool VLMoreFileTableController::onReShowUpSelectButtonHighlight(qint64 projectIndex) const
{
    if (projectIndex < 0 || projectIndex >= m_projectArray.size())
        return false;
    return m_removeList.contains(textOf(m_projectArray.at(projectIndex).Project.value_or(VLProject()).Id));
}

// In page order, not tick order. Empty ids are skipped, and an id listed twice on the page appears
// once.
QStringList VLMoreFileTableController::tickedProjectIdsOnPage() const
{
    QStringList ids;
    for (const SearchPTask &project : m_projectArray) {
        const QString id = textOf(project.Project.value_or(VLProject()).Id);
        if (!id.isEmpty() && m_removeList.contains(id) && !ids.contains(id))
            ids.append(id);
    }
    return ids;
}

// True when every project of the page has its id in ids. For example, deleting the only project of
// a page gives true, which tells the host to step back a page. An empty page gives false.
bool VLMoreFileTableController::pageHoldsOnly(const QStringList &ids) const
{
    if (m_projectArray.isEmpty())
        return false;
    for (const SearchPTask &project : m_projectArray) {
        if (!ids.contains(textOf(project.Project.value_or(VLProject()).Id)))
            return false;
    }
    return true;
}

// The row cache is cleared first, so ensureVisibleCells makes widgets again for rows whose meaning
// under rowRef may have changed, for example after a project opened or closed.
void VLMoreFileTableController::reloadData()
{
    if (!tableView())
        return;
    m_rowsWithCells.clear();
    VLBasicTableController::reloadData();
    ensureVisibleCells();
}

// Null when the table is not loaded, or when that row has not been in view since the last reload.
QWidget *VLMoreFileTableController::cellAt(int row, int column) const
{
    if (!tableView() || !tableView()->model())
        return nullptr;
    return tableView()->indexWidget(tableView()->model()->index(row, column));
}

// rowAt(0) and rowAt(height − 1) bound the rows in view, and -1 means no row at that point.
// Example: 4 rows of 60 in a 600-pixel viewport give rowAt(599) = -1, so last becomes 3.
void VLMoreFileTableController::ensureVisibleCells()
{
    VLOnlyPopulateTableView *table = tableView();
    if (!table || !table->model())
        return;
    const int rows = table->model()->rowCount();
    if (rows == 0)
        return;
    int first = table->rowAt(0);
    int last = table->rowAt(table->viewport()->height() - 1);
    if (first < 0)
        first = 0;
    if (last < 0)
        last = rows - 1;
    for (int row = first; row <= last; ++row) {
        if (m_rowsWithCells.contains(row))
            continue;
        // Marked before the widgets are made, so a row whose makers return null is not tried again
        // on every scroll.
        m_rowsWithCells.insert(row);
        const RowRef ref = rowRef(row);
        if (QWidget *name = makeNameCell(row, ref))
            table->setIndexWidget(table->model()->index(row, 0), name);
        if (QWidget *operation = makeOperationCell(row, ref))
            table->setIndexWidget(table->model()->index(row, 5), operation);
    }
}

QWidget *VLMoreFileTableController::makeNameCell(int row, const RowRef &ref)
{
    if (ref.project < 0 || ref.project >= m_projectArray.size())
        return nullptr;
    const SearchPTask &project = m_projectArray.at(ref.project);
    const VLProject info = project.Project.value_or(VLProject());
    if (ref.task >= 0) {
        VLTaskCellView *cell = VLTaskCellView::createTaskCellView();
        const VLTask task = tasksOf(ref.project).value(ref.task).TaskInfo.value_or(VLTask());
        const QString name = textOf(task.TaskName);
        // A task cell carries its view row as its value; a project cell carries its project index.
        cell->setObjectValue(QString::number(row));
        cell->setIdentity({ref.project, ref.task, textOf(info.Id), textOf(task.Id), task.Status});
        cell->setTitle(name.isEmpty() ? QStringLiteral("文件为空") : name, taskIndent, true);
        // A task row's click does nothing: no delegate.
        return cell;
    }
    VLProjectCellView *cell = VLProjectCellView::createProjectCellView();
    cell->setObjectValue(QString::number(ref.project));
    cell->setIdentity({ref.project, textOf(info.Id)});
    cell->setTitle(QStringLiteral("%1. %2").arg(ref.project + 1).arg(textOf(info.PName)), projectIndent);
    cell->deleteButton()->hide();
    cell->selectButton()->show();
    // The tick is restored from m_removeList, so it survives reloads, page changes and searches.
    cell->selectButton()->setChecked(onReShowUpSelectButtonHighlight(ref.project));
    // The table is the Tab stop (Space ticks its current project); the box carries the row's
    // name for a screen reader.
    cell->selectButton()->setFocusPolicy(Qt::NoFocus);
    cell->selectButton()->setAccessibleName(cell->title());
    // Marks the project that is open under openProjectIndex.
    cell->setOpen(ref.project == openProjectIndex());
    // Clicks and ticks come back to clickWhichProjectCell and selectCellViewOption.
    cell->setDelegate(this);
    return cell;
}

QWidget *VLMoreFileTableController::makeOperationCell(int row, const RowRef &ref)
{
    if (ref.project < 0 || ref.project >= m_projectArray.size())
        return nullptr;
    VLOperationCellView *cell = VLOperationCellView::createOperationCellView();
    const QString projectId = textOf(m_projectArray.at(ref.project).Project.value_or(VLProject()).Id);
    // The identity holds the project index, the task index and the project id; operateWith checks
    // them against the page as it stands at click time.
    cell->setIdentity({ref.project, ref.task, projectId});
    cell->setIsTaskCell(ref.task >= 0);
    cell->setObjectValue(QString::number(ref.task >= 0 ? row : ref.project));
    // The project download needs a task to restore.
    cell->fButton()->setEnabled(ref.task >= 0 || taskCountOf(ref.project) > 0);
    cell->setDelegate(this);
    return cell;
}

// Clicking the open project closes it, and clicking any other project makes it the open one, which
// closes the one before. m_projectSelect records the last clicked project in either case.
void VLMoreFileTableController::clickWhichProjectCell(VLProjectCellView *cell)
{
    const qint64 project = cell->identity().index;
    if (project < 0 || project >= m_projectArray.size())
        return;
    m_projectSelect = project;
    if (project == m_currentSelect) {
        setIsOpen(!isOpen());
    } else {
        m_currentSelect = project;
        setIsOpen(true);
    }
    // The cell that was clicked is replaced: not from inside its own signal.
    QMetaObject::invokeMethod(
        this, [this] { reloadData(); }, Qt::QueuedConnection);
}

// Option 1 ticks, once per id; any other value unticks. A cell without a project id changes
// nothing.
void VLMoreFileTableController::selectCellViewOption(VLProjectCellView *cell, qint64 option)
{
    const QString id = cell->identity().projectId;
    if (id.isEmpty())
        return;
    if (option == 1) {
        if (!m_removeList.contains(id))
            m_removeList.append(id);
    } else {
        m_removeList.removeAll(id);
    }
}

// On a task row, option 2 hands the task to the delegate for editing and any other option
// downloads it. On a project row, option 1 downloads the project by its first task, and any other
// option asks to delete it.
void VLMoreFileTableController::operateWith(VLOperationCellView *cell, qint64 option)
{
    const VLOperationCellIdentity identity = cell->identity();
    if (identity.projectIndex < 0 || identity.projectIndex >= m_projectArray.size())
        return;
    // Copies: what the user pointed at, whatever a reply does to the page meanwhile.
    const SearchPTask project = m_projectArray.at(identity.projectIndex);
    const VLProject info = project.Project.value_or(VLProject());
    // A different id at that index means the page was reloaded under the cell, so the press is
    // dropped.
    if (textOf(info.Id) != identity.projectId)
        return;
    const QList<TaskFile> tasks = project.TaskFileL.value_or(QList<TaskFile>());
    if (identity.taskIndex >= 0) {
        if (identity.taskIndex >= tasks.size())
            return;
        const TaskFile task = tasks.at(identity.taskIndex);
        if (option == 2) {
            // The edit request runs later; by then the controller or its delegate may be gone, and
            // both are checked again.
            QPointer<VLMoreFileTableController> self(this);
            VLModalHost::runLater(this, [self, project, task] {
                if (VLMoreFileTableControllerDelegate *host = self ? self->delegate() : nullptr)
                    host->moreFileTableControllerDidSelectPFileAndFile(self, project, task);
            });
        } else {
            // The project name goes along, but downloadTaskWith does not use it.
            downloadTaskWith(task, textOf(info.PName));
        }
        return;
    }
    if (option == 1) {
        if (!tasks.isEmpty())
            downloadProjectWith(tasks.first(), textOf(info.PName));
        return;
    }
    const QString projectId = identity.projectId;
    const QString name = textOf(info.PName);
    // The id and name are copied now; the confirmation runs later, outside the button's handler.
    VLModalHost::runLater(this, [this, projectId, name] { confirmAndDeleteProject(projectId, name); });
}

// The window is kept through a guarded pointer for downloadTaskWindowController, and is shown only
// if it still exists when the queued call runs.
void VLMoreFileTableController::showDownloadWindow(VLDownloadTaskWindowController *window)
{
    m_downloadTaskWindowController = window;
    QPointer<VLDownloadTaskWindowController> shown(window);
    // The window asks its compare question first: never inside the button's handler.
    VLModalHost::runLater(this, [shown] {
        if (shown)
            shown->showWindow();
    });
}

void VLMoreFileTableController::downloadTaskWith(const TaskFile &task, const QString &)
{
    showDownloadWindow(VLDownloadFileWindowController::initWithTaskFile(task));
}

void VLMoreFileTableController::downloadProjectWith(const TaskFile &task, const QString &projectName)
{
    showDownloadWindow(VLDownloadProjectWindowController::initWithTaskFile(task, projectName));
}

// Only FirstButton goes on. runModal runs an event loop, so the controller is checked again before
// the open project is closed and the delete is sent.
void VLMoreFileTableController::confirmAndDeleteProject(const QString &projectId, const QString &name)
{
    VLAlert question = VLAlert::showAlertWithButtonsAndMessage();
    // The question names what it deletes.
    question.setInformativeText(name);
    QPointer<VLMoreFileTableController> self(this);
    if (question.runModal() != VLModalResponse::FirstButton || !self)
        return;
    setIsOpen(false);
    removeProjectById(projectId);
}

namespace {

// A delete the user waits on gives up after the short time-out.
KRRequestContext pageContext()
{
    KRRequestContext context;
    context.timeoutInterval = VLConfiguration::current().startupTimeoutInterval;
    return context;
}

} // namespace

// emptied is judged from the page as it stands when the request is sent. On success the project's
// tick is dropped and the delegate reloads. On failure an alert shows, and only a request given up
// on reloads the page.
void VLMoreFileTableController::removeProjectById(const QString &projectId)
{
    const bool emptied = pageHoldsOnly({projectId});
    VLProjectRemoveProjectInfoByPIdHTTPRequest request;
    request.Id = projectId;
    QPointer<VLMoreFileTableController> self(this);
    VLProjectHTTPManager().removeProjectInfoByPIdWithRequest(
        request,
        [self, projectId, emptied](const VLProjectRemoveProjectInfoByPIdHTTPResponse &reply, const KRError &) {
            if (!self)
                return;
            if (!reply.isSuccess()) {
                VLAlert::showAlertWithHttpResponse(reply);
                // The alert may run an event loop of its own, so self is checked again.
                if (self)
                    self->reloadAfterGivingUp(reply);
                return;
            }
            self->m_removeList.removeAll(projectId);
            if (VLMoreFileTableControllerDelegate *host = self->delegate())
                host->tableViewNeedReloadDataByDeleteRow(self, emptied);
        },
        pageContext());
}

// Failures other than giving up leave the page as it is. The reload passes false, so the host
// stays on the same page number.
void VLMoreFileTableController::reloadAfterGivingUp(const KRBasicHTTPResponseObject &reply)
{
    // Given up on, the delete may have happened: the page shows what the server holds.
    if (!reply.gaveUp())
        return;
    setIsOpen(false);
    if (VLMoreFileTableControllerDelegate *host = delegate())
        host->tableViewNeedReloadDataByDeleteList(this, false);
}

// An empty list sends nothing. As with a single delete, emptied is judged when the request is
// sent.
void VLMoreFileTableController::removeProjectList(const QStringList &ids)
{
    if (ids.isEmpty())
        return;
    const bool emptied = pageHoldsOnly(ids);
    VLProjectRemoveProjectListHTTPRequest request;
    request.Ids = ids;
    QPointer<VLMoreFileTableController> self(this);
    VLProjectHTTPManager().removeProjectListWithRequest(
        request,
        [self, ids, emptied](const VLProjectRemoveProjectListHTTPResponse &reply, const KRError &) {
            if (!self)
                return;
            if (!reply.isSuccess()) {
                VLAlert::showAlertWithHttpResponse(reply);
                if (self)
                    self->reloadAfterGivingUp(reply);
                return;
            }
            // Closes the open project before the host reloads, since the rows change.
            self->setIsOpen(false);
            if (VLMoreFileTableControllerDelegate *host = self->delegate())
                host->tableViewNeedReloadDataByDeleteList(self, emptied);
            // Every tick goes, also those on other pages: a later batch deletes only what the
            // user ticks anew.
            if (self)
                self->m_removeList.clear();
        },
        pageContext());
}
