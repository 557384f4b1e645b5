/*
 * Drives the editable sentence table. VLSentenceTableModel serves the painted columns from m_rows
 * (a VLSentenceRowModel), while target editors and area rows are index widgets placed over the
 * cells. Target cells are made lazily around the viewport and dropped far from it. Area changes go
 * through insertRows and hideArea, so the model's begin and end calls bracket each state change. A
 * finished edit becomes a VLSentenceSaver::Capture: failed or refused texts wait in m_unsent, are
 * held with VLOpenWork for a resend, and are kept as drafts when their session ends. Reloads asked
 * for while the user types are deferred through m_reloadPending.
 */
#include "VLTaskDetailTableViewController.h"

#include "app/state/VLOpenWork.h"

#include "VLAlignmentTextFieldCell.h"
#include "VLSentenceDrafts.h"
#include "VLTextWrap.h"
#include "VLSentencePageLoader.h"
#include "VLSentenceSaver.h"

#include "api/http/VLConfiguration.h"
#include "api/managers/VLFileFragmentHTTPManager.h"
#include "app/state/VLMainDataModel.h"
#include "app/state/VLOpenWork.h"
#include "app/ui/ProgressOverlay.h"
#include "app/ui/VLAlert.h"
#include "app/ui/VLKeyboardAccess.h"
#include "app/ui/VLModalHost.h"
#include "app/ui/VLOnlyPopulateTableView.h"
#include "app/util/VLStringUtils.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>

#include <limits>

namespace {

// A text of this class's table or the global one; usable once the table is gone.
QString tableText(const QString &key)
{
    // Resolves under the class's static localization name, not through an instance, so alerts
    // shown after the controller is deleted still find the text; an empty text falls back to the
    // global table.
    const QString own =
        VLLocalizationService::serviceForResourceName(
            VLLocalizable::resourceNameForClass(VLTaskDetailTableViewController::staticLocalizationClassName()))
            ->localizedStringForKey(key);
    return own.isEmpty() ? VLLocalizable::globalLocalizationService()->localizedStringForKey(key) : own;
}

// The largest of the hosts' font sizes.
constexpr double largestFontSize = 22;

// A size of zero or below becomes 12 points.
QFont systemFont(double pointSize)
{
    QFont font = QApplication::font();
    font.setPointSizeF(pointSize > 0 ? pointSize : 12);
    return font;
}

} // namespace

// The rows as the table view sees them: the painted columns give their texts, the target
// column and the inserted rows are index widgets.
class VLSentenceTableModel final : public QAbstractTableModel
{
public:
    explicit VLSentenceTableModel(VLTaskDetailTableViewController *table, QStringList titles)
        : QAbstractTableModel(table), m_table(table), m_titles(std::move(titles))
    {
    }

    int rowCount(const QModelIndex &parent) const override
    {
        // Row count includes the area rows shown, so it changes only inside showArea or hideArea
        // calls made between begin and end notifications.
        return parent.isValid() ? 0 : m_table->m_rows.numberOfRows();
    }
    int columnCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : int(m_titles.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return QVariant();
        const VLSentenceRowModel::Row row = m_table->m_rows.mapRow(index.row());
        // Area rows have no model data at all; their index widget, spanning the row, draws
        // everything.
        if (row.kind != VLSentenceRowModel::Kind::Sentence)
            return QVariant();
        // The content kind is the column's numeric identifier modulo columns(), guarded against 0.
        // Kinds 0, 1 and 2 are score, 1-based sentence number and source; the target column has no
        // display text because an index widget covers it.
        const int content =
            m_table->identifierOfColumn(index.column()).toInt() % std::max<qint64>(1, m_table->columns());
        switch (role) {
        case Qt::DisplayRole: {
            const VLSentenceRecord *record = m_table->m_rows.sentence(row.index);
            if (!record)
                return QVariant();
            if (content == 1)
                return QString::number(row.index + 1);
            if (content == 2)
                return record->Src;
            if (content == 0)
                return VLBasicTableController::returnNewScoreString(record->Score);
            return QVariant();
        }
        case Qt::AccessibleTextRole:
        case Qt::AccessibleDescriptionRole: return accessibleText(row.index, content, role);
        case Qt::TextAlignmentRole: return int(content == 2 ? Qt::AlignLeft : Qt::AlignHCenter);
        case Qt::FontRole: return systemFont(m_table->fontSize());
        default: return QVariant();
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_titles.size())
            return m_titles.at(section);
        if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return QVariant();
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
    }

    // What a screen reader reads of a cell: its name says what it is, the description holds a
    // target's text (its editor, a cell widget, is not in Qt 6.4's accessible tree of a table).
    QVariant accessibleText(int sentence, int content, int role) const
    {
        const VLSentenceRecord *record = m_table->m_rows.sentence(sentence);
        if (!record)
            return QVariant();
        const VLTaskDetailTableViewController *table = m_table;
        const QString number = QString::number(sentence + 1);
        const bool name = role == Qt::AccessibleTextRole;
        switch (content) {
        case 1:
            return name ? table->localizedStringForKey(QStringLiteral("SentenceAccessibleName")).arg(number)
                        : QVariant();
        case 2:
            return name ? record->Src
                        : table->localizedStringForKey(QStringLiteral("SourceAccessibleName")).arg(number);
        case 3: {
            if (name)
                return table->localizedStringForKey(QStringLiteral("TargetAccessibleName")).arg(number);
            const VLSentenceEditCellView *cell = m_table->m_cells.value(sentence);
            // Prefers the live editor's text, which may hold unsaved typing, over the stored
            // target; a cell dropped outside the visible rows falls back to the record.
            return cell ? cell->labelTextView()->text() : record->Tgt;
        }
        case 0:
            return name ? m_table->localizedStringForKey(QStringLiteral("ScoreAccessibleName"))
                              .arg(VLBasicTableController::returnNewScoreString(record->Score))
                        : QVariant();
        default: return QVariant();
        }
    }

    // showArea runs between the begin and end of the reset, so the view reads the new row count
    // only afterwards.
    void reset()
    {
        beginResetModel();
        m_table->m_rows.showArea();
        endResetModel();
    }
    void insert(int first, int count)
    {
        beginInsertRows(QModelIndex(), first, first + count - 1);
        m_table->m_rows.showArea();
        endInsertRows();
    }
    // The caller's change must shrink numberOfRows by exactly count between begin and end;
    // hideArea passes one that calls m_rows.hideArea.
    void remove(int first, int count, const std::function<void()> &change)
    {
        beginRemoveRows(QModelIndex(), first, first + count - 1);
        if (change)
            change();
        endRemoveRows();
    }

private:
    VLTaskDetailTableViewController *m_table;
    QStringList m_titles;
};

VLTaskDetailTableViewController::VLTaskDetailTableViewController(QObject *parent)
    : VLBasicTableController(parent), m_memory(std::make_shared<VLSentenceSaver::Memory>())
{
    // Starts with an empty page so row queries never see a null page.
    m_rows.setPage(std::make_shared<VLSentencePage>());
    // A session that ends under texts not on the server (an expired passport) cannot send
    // them: they are kept for the account, for its next sign-in.
    if (KRSession *session = KRSession::current())
        connect(session, &KRSession::ended, this, [this] {
            for (const VLSentenceSaver::Capture &save : std::as_const(m_unsent))
                VLSentenceDrafts::keep(save);
        });
}

void VLTaskDetailTableViewController::setTaskId(const QString &taskId)
{
    m_taskId = taskId;
    const std::optional<VLUserInfo> user = VLMainDataModel::shareModel()->currentUser();
    const QString account = user ? user->Account.value_or(QString()) : QString();
    // Drafts kept for this account and task are taken out of storage and become unsent texts here;
    // a later draft with the same id replaces an earlier one.
    const QList<VLSentenceSaver::Capture> kept = VLSentenceDrafts::take(account, taskId);
    if (kept.isEmpty())
        return;
    for (const VLSentenceSaver::Capture &save : kept)
        m_unsent.insert(save.id, save);
    holdUnsentText();
    // Before viewDidLoad there is no model; the cells made then read m_unsent anyway.
    if (m_model)
        reloadData();
}

VLTaskDetailTableViewController::~VLTaskDetailTableViewController()
{
    // A deleted editor gets no focus-out: its edit is ended and saved here.
    endEditing();
    // Delegates are cut before the widgets are destroyed, so no widget calls back into this
    // half-destroyed controller.
    for (const QPointer<VLSentenceEditCellView> &cell : std::as_const(m_cells)) {
        if (cell)
            cell->setDelegate(nullptr);
    }
    if (VLOnlyPopulateTableView *table = m_table.data()) {
        const int rows = m_model ? m_model->rowCount(QModelIndex()) : 0;
        for (int row = 0; row < rows; ++row) {
            if (QWidget *view = rowViewAtRow(row)) {
                if (auto *first = qobject_cast<VLFirstCommentRowView *>(view))
                    first->setDelegate(nullptr);
                else if (auto *comment = qobject_cast<VLCommentRowView *>(view))
                    comment->setDelegate(nullptr);
                else if (auto *match = qobject_cast<VLTranslateRowView *>(view))
                    match->setDelegate(nullptr);
            }
        }
        table->viewport()->removeEventFilter(this);
        table->removeEventFilter(this);
        // Letting go of the model moves the scroll bar: no cells for a table that goes.
        m_resetting = true;
        table->setModel(nullptr);
    }
    delete m_model;
}

VLTaskDetailTableViewControllerDelegate *VLTaskDetailTableViewController::delegate() const
{
    // A delegate that is a QObject is tracked by a guarded pointer and reads as null once
    // destroyed; one that is not a QObject is returned as is.
    if (m_delegateIsObject && !m_delegateObject)
        return nullptr;
    return m_delegate;
}

void VLTaskDetailTableViewController::setDelegate(VLTaskDetailTableViewControllerDelegate *delegate)
{
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

void VLTaskDetailTableViewController::setSentencePage(VLSentencePageRef page)
{
    // A new page bumps the generation, so a match search still in flight discards its reply; a
    // null page becomes an empty one.
    ++m_generation;
    m_rows.setPage(page ? std::move(page) : std::make_shared<VLSentencePage>());
}

QString VLTaskDetailTableViewController::memoryId() const
{
    return m_memory->memoryId;
}

qint64 VLTaskDetailTableViewController::memoryDomain() const
{
    return m_memory->memoryDomain;
}

void VLTaskDetailTableViewController::clearStatusMethod()
{
    ++m_generation;
    m_rows.clearStatus();
}

void VLTaskDetailTableViewController::viewDidLoad()
{
    VLBasicTableController::viewDidLoad();
    VLOnlyPopulateTableView *table = tableView();
    m_table = table;
    QStringList titles;
    // Collects one title per column until identifierOfColumn returns an empty identifier.
    for (int i = 0; identifierOfColumn(i) != QString(); ++i)
        titles.append(titleName().value(i));
    m_model = new VLSentenceTableModel(this, titles);
    table->setModel(m_model);
    table->setItemDelegate(new VLAlignmentTextFieldCell(table));
    // No column narrower than a score in the largest font the pages offer: a score never
    // breaks, and the base's sharing of the width keeps every column at least this wide.
    const QFontMetrics score(systemFont(largestFontSize));
    // The minimum is the wider of the two score strings in the largest host font, plus 12 of
    // padding.
    table->horizontalHeader()->setMinimumSectionSize(
        std::max(score.horizontalAdvance(QStringLiteral("100%")), score.horizontalAdvance(QStringLiteral("<75%")))
        + 12);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    // One Tab stop: Tab into the table goes to a target, Tab and Return walk the targets in row
    // order, the arrows too, and Tab past the last (Shift+Tab before the first) leaves the
    // table. Qt's own Tab walk of the cells would trap the keyboard in it.
    table->setFocusPolicy(Qt::StrongFocus);
    table->setTabKeyNavigation(false);
    // Remembers the sentence of the target that took the focus; focus moving anywhere else leaves
    // the remembered sentence as it was, for the next Tab into the table.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        for (const QPointer<VLSentenceEditCellView> &cell : std::as_const(m_cells)) {
            if (cell && cell->labelTextView() == now) {
                m_focusedSentence = cell->cellTag();
                return;
            }
        }
    });
    // Row heights are set only by updateHeights; the minimum of 1 lets computed heights smaller
    // than Qt's default apply.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setMinimumSectionSize(1);
    table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Each scroll makes the cells that came into view, and drops those far out of view.
    connect(table->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { ensureVisibleCells(); });
    connect(table->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { scheduleHeights(); });
    // Selecting a row closes any open area.
    connect(table, &QAbstractItemView::pressed, this, [this] {
        // Deferred to the event loop, so the press finishes before the reset deletes the widgets
        // it may hit; with every flag off, showArea hides the area during the reset.
        VLModalHost::runLater(this, [this] {
            m_rows.isEditing = false;
            m_rows.isAddingComment = false;
            m_rows.isFirstComment = false;
            m_rows.isTranslating = false;
            m_rows.translateRowCount = 0;
            reloadData();
        });
    });
    table->viewport()->installEventFilter(this);
    table->installEventFilter(this);
    // The user left without the text: it is not kept.
    connect(VLOpenWork::shared(), &VLOpenWork::unsentTextLetGo, this, [this](QWidget *holder) {
        // A null holder matches nothing, so it is ignored rather than compared against the guarded
        // pointers, which may also be null.
        if (!holder)
            return;
        if (holder == m_table.data()) {
            m_unsent.clear();
            for (const QPointer<VLSentenceEditCellView> &cell : std::as_const(m_cells)) {
                if (cell)
                    cell->setUnsaved(false);
            }
        }
        if (holder == m_commentHolder.data())
            m_unsentComment.reset();
    });
    holdUnsentText();
    reloadData();
}

void VLTaskDetailTableViewController::viewDidAppear()
{
    clearStatusMethod();
}

bool VLTaskDetailTableViewController::eventFilter(QObject *watched, QEvent *event)
{
    VLOnlyPopulateTableView *table = tableView();
    // The base handles the resize first, since it shares out the column widths; the heights are
    // then scheduled from the new widths.
    if (table && watched == table->viewport() && event->type() == QEvent::Resize) {
        const bool handled = VLBasicTableController::eventFilter(watched, event);
        scheduleHeights();
        return handled;
    }
    if (table && watched == table && event->type() == QEvent::FontChange)
        scheduleHeights();
    if (table && watched == table && event->type() == QEvent::FocusIn) {
        // By Tab the focus goes on to a target: the one last focused, else the first (the last
        // by Shift+Tab).
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
            const int sentences = m_rows.page() ? m_rows.page()->size() : 0;
            // A remembered sentence that still exists wins. Otherwise Tab picks the first target
            // and Shift+Tab the last; on an empty page that is -1, and focusTarget refuses it.
            const int sentence = m_rows.sentence(m_focusedSentence) ? m_focusedSentence
                : reason == Qt::TabFocusReason                      ? 0
                                                                    : sentences - 1;
            // Queued, so the focus moves only after this FocusIn event has been delivered to the
            // table.
            QMetaObject::invokeMethod(
                this, [this, sentence, reason] { focusTarget(sentence, reason); }, Qt::QueuedConnection);
        }
    }
    if (table && watched == table && event->type() == QEvent::KeyPress && table->hasFocus()) {
        // The table itself (after a press on a painted cell): the arrows go to the targets.
        const auto *key = static_cast<QKeyEvent *>(event);
        const int sentences = m_rows.page() ? m_rows.page()->size() : 0;
        const int current = m_rows.sentence(m_focusedSentence) ? m_focusedSentence : -1;
        int sentence = -1;
        switch (key->key()) {
        // Down and Up step from the remembered target, clamped to the first and last; with none
        // remembered, both go to the first.
        case Qt::Key_Down: sentence = current < 0 ? 0 : std::min(current + 1, sentences - 1); break;
        case Qt::Key_Up: sentence = current < 0 ? 0 : std::max(current - 1, 0); break;
        case Qt::Key_Home: sentence = 0; break;
        case Qt::Key_End: sentence = sentences - 1; break;
        default: break;
        }
        // Only plain keys are taken, with the keypad modifier ignored so the number pad's arrows
        // work too; anything else goes on to the base.
        if (sentence >= 0 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            focusTarget(sentence, Qt::TabFocusReason);
            return true;
        }
    }
    return VLBasicTableController::eventFilter(watched, event);
}

int VLTaskDetailTableViewController::targetColumn() const
{
    return columnOfIdentifier(QStringLiteral("3"));
}

QModelIndex VLTaskDetailTableViewController::modelIndex(int row, int column) const
{
    return m_model ? m_model->index(row, column) : QModelIndex();
}

double VLTaskDetailTableViewController::textHeight(const QString &text, double width, double pointSize)
{
    if (text.isEmpty())
        return 0;
    return VLTextWrap::height(text, systemFont(pointSize), width);
}

VLSentenceRowModel::Geometry VLTaskDetailTableViewController::geometry() const
{
    VLSentenceRowModel::Geometry g;
    VLOnlyPopulateTableView *table = tableView();
    g.tableWidth = table ? table->viewport()->width() : 0;
    const int source = columnOfIdentifier(QStringLiteral("2"));
    const int target = targetColumn();
    g.sourceWidth = table && source >= 0 ? table->columnWidth(source) : 0;
    g.targetWidth = table && target >= 0 ? table->columnWidth(target) : 0;
    g.fontSize = fontSize();
    // Heights are asked for row by row: the measures of one layout are kept until the next.
    g.measure = [this](const QString &text, double width, double pointSize) {
        const QString key =
            QString::number(width) + QLatin1Char('/') + QString::number(pointSize) + QLatin1Char('/') + text;
        const auto found = m_heightCache.constFind(key);
        if (found != m_heightCache.constEnd())
            return *found;
        const double h = textHeight(text, width, pointSize);
        // Past 20000 entries the whole cache is dropped at once, rather than evicting single
        // entries.
        if (m_heightCache.size() > 20000)
            m_heightCache.clear();
        m_heightCache.insert(key, h);
        return h;
    };
    return g;
}

double VLTaskDetailTableViewController::heightOfRowAt(int row) const
{
    return m_rows.heightOfRow(row, geometry());
}

void VLTaskDetailTableViewController::scheduleHeights()
{
    // Many resizes in one pass give a single update on the next turn of the event loop.
    if (m_heightsScheduled)
        return;
    m_heightsScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_heightsScheduled = false;
        updateHeights();
        ensureVisibleCells();
    });
}

void VLTaskDetailTableViewController::updateHeights()
{
    VLOnlyPopulateTableView *table = tableView();
    if (!table || !m_model)
        return;
    const VLSentenceRowModel::Geometry g = geometry();
    const int rows = m_model->rowCount(QModelIndex());
    QHeaderView *header = table->verticalHeader();
    for (int row = 0; row < rows; ++row) {
        // Heights are rounded up to whole pixels, and only sections whose size changed are
        // resized.
        const int height = int(std::ceil(m_rows.heightOfRow(row, g)));
        if (header->sectionSize(row) != height)
            header->resizeSection(row, height);
    }
}

void VLTaskDetailTableViewController::placeView(int row, int column, QWidget *view)
{
    const QModelIndex index = modelIndex(row, column);
    // A persistent index follows its row through later insertions and removals, so rowForView
    // gives the row the widget is on now.
    m_viewIndex.insert(view, QPersistentModelIndex(index));
    connect(view, &QObject::destroyed, this, [this, view] { m_viewIndex.remove(view); });
    tableView()->setIndexWidget(index, view);
}

int VLTaskDetailTableViewController::rowForView(const QWidget *view) const
{
    const auto found = m_viewIndex.constFind(view);
    // -1 for a widget never placed or whose row was removed.
    return found != m_viewIndex.constEnd() && found->isValid() ? found->row() : -1;
}

QWidget *VLTaskDetailTableViewController::rowViewAtRow(int row) const
{
    // Sentence rows return null: their widgets sit in the target column, not column 0.
    if (!tableView() || m_rows.mapRow(row).kind == VLSentenceRowModel::Kind::Sentence)
        return nullptr;
    return tableView()->indexWidget(modelIndex(row, 0));
}

VLSentenceEditCellView *VLTaskDetailTableViewController::makeCell(int row, int sentence)
{
    const VLSentenceRecord *record = m_rows.sentence(sentence);
    const int column = targetColumn();
    if (!record || column < 0 || !tableView())
        return nullptr;
    VLSentenceEditCellView *cell = VLSentenceEditCellView::createSentenceEditCellView();
    cell->setCellTag(sentence);
    cell->setDelegate(this);
    cell->labelTextView()->setFont(systemFont(fontSize()));
    cell->labelTextView()->setText(record->Tgt);
    cell->labelTextView()->setAccessibleName(
        localizedStringForKey(QStringLiteral("TargetAccessibleName")).arg(sentence + 1));
    const QString id = m_rows.page()->sentenceIdArray.value(sentence);
    // A text still unsent replaces the stored target, and the cell is marked unsaved, so a failed
    // save stays visible after reloads and scrolling.
    if (const auto unsent = m_unsent.constFind(id); !id.isEmpty() && unsent != m_unsent.constEnd()) {
        cell->labelTextView()->setText(unsent->tgtText);
        cell->setUnsaved(true);
    }
    // The cell of the sentence with the open area shows the chosen look and the comment title,
    // without taking focus.
    if (m_rows.hasArea() && sentence == m_rows.areaSentence()) {
        // The editing look without the focus: no edit starts from it.
        cell->setChoseStatusCellView();
        cell->setCommentsTitle(localizedStringForKey(QStringLiteral("Remarkreminder")));
        VLSentenceEditCellView::setBlueTitle(cell->secondButton());
    }
    placeView(row, column, cell);
    m_cells.insert(sentence, cell);
    return cell;
}

VLSentenceEditCellView *VLTaskDetailTableViewController::cellForSentence(int sentence, bool makeIfNecessary)
{
    if (VLSentenceEditCellView *cell = m_cells.value(sentence))
        return cell;
    if (!makeIfNecessary || !m_model || !m_rows.sentence(sentence))
        return nullptr;
    // The row comes from the area shown now, so a cell made while an area is open lands below it
    // when needed.
    return makeCell(m_rows.rowOfSentence(sentence), sentence);
}

void VLTaskDetailTableViewController::ensureVisibleCells()
{
    VLOnlyPopulateTableView *table = tableView();
    if (!table || !m_model || m_resetting)
        return;
    const int rows = m_model->rowCount(QModelIndex());
    if (rows == 0)
        return;
    int top = table->rowAt(0);
    int bottom = table->rowAt(table->viewport()->height() - 1);
    // When the content ends above the viewport's bottom, rowAt gives -1 and the range runs to the
    // last row.
    if (top < 0)
        top = 0;
    if (bottom < 0)
        bottom = rows - 1;
    // Cells are made two rows beyond what is visible. Example: rows 10 to 30 on screen make cells
    // for rows 8 to 32, and drop cells above row -12 or below row 52.
    const int first = std::max(0, top - 2);
    const int last = std::min(rows - 1, bottom + 2);
    for (int row = first; row <= last; ++row) {
        const VLSentenceRowModel::Row mapped = m_rows.mapRow(row);
        if (mapped.kind == VLSentenceRowModel::Kind::Sentence && !m_cells.value(mapped.index))
            makeCell(row, mapped.index);
    }
    // Cells far out of view go, except the edited one.
    const int column = targetColumn();
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        VLSentenceEditCellView *cell = it.value();
        if (!cell) {
            it = m_cells.erase(it);
            continue;
        }
        const int row = rowForView(cell);
        // A cell is kept while it is being edited or focused, or when it is the sentence of an
        // open area.
        const bool edited = cell->labelTextView()->hasStartedEdit() || cell->labelTextView()->hasFocus()
            || (it.key() == m_rows.editingRow && (m_rows.isEditing || m_rows.isTranslating));
        if (!edited && (row < first - 20 || row > last + 20)) {
            cell->setDelegate(nullptr);
            // Setting a null index widget removes the cell from the view; its delegate is cut
            // first so it sends no callback on the way out.
            table->setIndexWidget(modelIndex(row, column), nullptr);
            it = m_cells.erase(it);
            continue;
        }
        ++it;
    }
}

void VLTaskDetailTableViewController::setUpInsertedRow(int row)
{
    const VLSentenceRowModel::Row mapped = m_rows.mapRow(row);
    QWidget *view = nullptr;
    switch (mapped.kind) {
    case VLSentenceRowModel::Kind::Sentence: return;
    case VLSentenceRowModel::Kind::InputRow: {
        auto *input = VLFirstCommentRowView::createFirstCommentRowView();
        input->setDelegate(this);
        view = input;
        break;
    }
    case VLSentenceRowModel::Kind::Comment: {
        auto *comment = VLCommentRowView::createCommentRowView();
        comment->setDelegate(this);
        const VLSentenceRecord *record = m_rows.sentence(m_rows.areaSentence());
        if (record && mapped.index >= 0 && mapped.index < record->SegComs.size())
            comment->fill(record->SegComs.at(mapped.index).Content, record->SegComs.at(mapped.index).Date);
        view = comment;
        break;
    }
    case VLSentenceRowModel::Kind::Match: {
        auto *match = VLTranslateRowView::createTranslateRowView();
        match->setDelegate(this);
        if (mapped.index >= 0 && mapped.index < m_rows.translateDataArray.size())
            match->fill(m_rows.translateDataArray.at(mapped.index));
        view = match;
        break;
    }
    }
    // An area row spans every column, and its widget sits in column 0.
    if (m_model->columnCount(QModelIndex()) > 1)
        tableView()->setSpan(row, 0, 1, m_model->columnCount(QModelIndex()));
    placeView(row, 0, view);
}

void VLTaskDetailTableViewController::reloadData()
{
    if (!m_model)
        return;
    // Remembered before the reset, which deletes the cells, so the keyboard user lands back on the
    // same target.
    std::optional<int> focused;
    for (const QPointer<VLSentenceEditCellView> &cell : std::as_const(m_cells)) {
        if (cell && cell->labelTextView()->hasFocus())
            focused = cell->cellTag();
    }
    // Edits end before the reset, so their finished-edit callback still has a live cell and sees
    // its text.
    endEditing();
    // The rows are built anew where the reader is, not back at row 1.
    const int scrolled = tableView()->verticalScrollBar()->value();
    {
        // A reset moves the scroll bar; no cell is made for rows that are going.
        const QScopedValueRollback<bool> resetting(m_resetting, true);
        m_model->reset();
    }
    // Spans and cell pointers from the old rows are dropped, and the text kept for a pending edit
    // no longer applies.
    tableView()->clearSpans();
    m_cells.clear();
    m_keptEditingText.reset();
    const int rows = m_model->rowCount(QModelIndex());
    for (int row = 0; row < rows; ++row)
        setUpInsertedRow(row);
    // Heights must be set before the old scroll position is restored; with the default heights the
    // range could be too short to hold it.
    updateHeights();
    tableView()->verticalScrollBar()->setValue(scrolled);
    ensureVisibleCells();
    // A keyboard user keeps their place: the focus comes back without starting an edit, on a
    // target scrolled into view.
    if (focused)
        focusTarget(*focused, Qt::TabFocusReason);
}

void VLTaskDetailTableViewController::endEditing()
{
    for (const QPointer<VLSentenceEditCellView> &cell : std::as_const(m_cells)) {
        if (!cell || !cell->labelTextView()->hasStartedEdit())
            continue;
        VLTextView *text = cell->labelTextView();
        const bool focused = text->hasFocus();
        text->endEdit();
        // Focus goes to the table itself, so a keyboard user stays in the table when the ended
        // editor's widget goes.
        if (focused && m_table)
            m_table->setFocus(Qt::OtherFocusReason);
    }
}

void VLTaskDetailTableViewController::insertRows(int first, int count)
{
    if (!m_model || count <= 0)
        return;
    // showArea runs inside the insertion, so the caller must have set the flags so that they ask
    // for exactly count rows at first.
    m_model->insert(first, count);
    for (int row = first; row < first + count; ++row)
        setUpInsertedRow(row);
    updateHeights();
    ensureVisibleCells();
}

void VLTaskDetailTableViewController::hideArea(const std::function<void()> &changeState)
{
    const int count = m_rows.areaRows();
    // With no rows on screen there is nothing to remove, so the change and the reset of the shown
    // area run directly.
    if (!m_model || count <= 0) {
        changeState();
        m_rows.hideArea();
        return;
    }
    m_model->remove(m_rows.areaFirstRow(), count, [this, &changeState] {
        changeState();
        m_rows.hideArea();
    });
    updateHeights();
    ensureVisibleCells();
}

void VLTaskDetailTableViewController::onAddCommentRowMethodWithRow(int sentence)
{
    hideArea([this] {
        m_rows.isTranslating = false;
        m_rows.translateRowCount = 0;
    });
    // commentRowCount gives 0 when the flags ask for no comments, and insertRows then does
    // nothing.
    insertRows(sentence + 1, m_rows.commentRowCount());
}

void VLTaskDetailTableViewController::onDeleteCommentRowMethodWithRow(int)
{
    hideArea([this] {
        m_rows.isAddingComment = false;
        m_rows.isFirstComment = false;
        m_rows.isEditing = false;
    });
}

void VLTaskDetailTableViewController::onAddTranslateRowMethodWithRow(int sentence)
{
    hideArea([this] {
        m_rows.isEditing = false;
        m_rows.isAddingComment = false;
        m_rows.isFirstComment = false;
    });
    insertRows(sentence + 1, m_rows.translateRowCount);
}

void VLTaskDetailTableViewController::onDeleteTranslateRowMethodWithRow(int)
{
    hideArea([this] {
        m_rows.translateRowCount = 0;
        m_rows.isTranslating = false;
    });
}

QWidget *VLTaskDetailTableViewController::hostArea() const
{
    QWidget *area = const_cast<VLTaskDetailTableViewController *>(this)->view();
    // Walks up at most two parents from the controller's view, for the widget the waiting overlay
    // covers.
    for (int up = 0; up < 2 && area && area->parentWidget(); ++up)
        area = area->parentWidget();
    return area;
}

void VLTaskDetailTableViewController::showAlertLater(const QString &key)
{
    // Never a modal inside a focus change or a click: it runs once control is back in the loop.
    const QString text = tableText(key);
    VLModalHost::runLater(qApp, [text, key] { VLAlert::showAlertWithTips(text, key); });
}

void VLTaskDetailTableViewController::titleCommentButton(VLSentenceEditCellView *cell, int count)
{
    const QString title = localizedStringForKey(QStringLiteral("Remarkreminder"));
    // The count shows after the title in full-width parentheses only when the sentence has
    // comments.
    cell->setCommentsTitle(count > 0 ? QStringLiteral("%1（%2）").arg(title).arg(count) : title);
    VLSentenceEditCellView::setBlueTitle(cell->secondButton());
}

// ---- editing and saving

void VLTaskDetailTableViewController::onStartTextViewEditWith(VLSentenceEditCellView *cell, VLTextView *textView)
{
    // One edit at a time: a press into a window that was not active starts this one while
    // the focus is not out of the other yet.
    const QList<QPointer<VLSentenceEditCellView>> cells = m_cells.values();
    // Iterates a copy, since ending another edit can change m_cells through its callbacks.
    for (const QPointer<VLSentenceEditCellView> &other : cells) {
        if (other && other != cell && other->labelTextView()->hasStartedEdit())
            other->labelTextView()->endEdit();
    }
    if (m_rows.hasArea()) {
        const int e = m_rows.areaSentence();
        // The sentence that had the area loses its chosen look; the cell being edited keeps its
        // own.
        if (cell->cellTag() != e) {
            if (VLSentenceEditCellView *old = cellForSentence(e, true))
                old->clearSentenceCellView();
        }
        hideArea([this] {
            m_rows.isEditing = false;
            m_rows.isAddingComment = false;
            m_rows.isFirstComment = false;
            m_rows.isTranslating = false;
            m_rows.translateRowCount = 0;
        });
    }
    titleCommentButton(cell, m_rows.countOfCommentWithRow(cell->cellTag()));
    // The save of this edit belongs to the session it was made in.
    m_editSession = KRSession::current();
    m_editSessionKnown = true;
    // When putTextInTarget replaced the text just before this edit began, the comparison base is
    // the text from before the replacement, so the copied text counts as a change.
    if (m_keptEditingText && m_keptEditingText->first == cell->cellTag())
        m_editingText = m_keptEditingText->second;
    else
        m_editingText = textView->text();
    m_keptEditingText.reset();
}

void VLTaskDetailTableViewController::onFinishedTextViewEditWith(VLSentenceEditCellView *cell, VLTextView *textView)
{
    const QString text = textView->text();
    bool sent = false;
    // An unsaved cell is sent again even when unchanged, so finishing an edit retries a failed
    // save.
    if (text != m_editingText || cell->isUnsaved()) {
        if (text.isEmpty()) {
            // An empty target is refused with an alert; the record keeps its old text, and nothing
            // is sent.
            showAlertLater(QStringLiteral("ChangeFail"));
        } else {
            // The cell's own sentence, never the one its row maps to now.
            const int sentence = cell->cellTag();
            VLSentencePage *page = m_rows.page().get();
            if (page && sentence >= 0 && sentence < page->size()) {
                // The record is updated at once, so the table shows the edit before the server
                // answers.
                VLSentenceRecord &record = page->taskTableSource[sentence];
                record.Tgt = text;
                VLSentenceSaver::Capture save;
                // An edit whose start this table never saw belongs to the session of now.
                save.session = m_editSessionKnown ? m_editSession : QPointer<KRSession>(KRSession::current());
                save.taskId = m_taskId;
                save.id = page->sentenceIdArray.value(sentence);
                save.srcText = record.Src;
                save.tgtText = text;
                save.srcLangNo = m_srcLanguageNo.toInt();
                save.tgtLangNo = m_tgtLanguageNo.toInt();
                VLMainDataModel *model = VLMainDataModel::shareModel();
                // Language codes are looked up by number in the shared list; an unknown number
                // leaves the code empty.
                for (const VLLanguage &language : model->languageList()) {
                    if (language.No == save.srcLangNo)
                        save.srcLangCode = language.Code;
                    if (language.No == save.tgtLangNo)
                        save.tgtLangCode = language.Code;
                }
                const std::optional<VLUserInfo> user = model->currentUser();
                save.account = user ? user->Account.value_or(QString()) : QString();
                save.companyKey = user ? user->Companykey.value_or(QString()) : QString();
                // A reload deferred for this edit waits for the save's answer, so the reload
                // cannot bring back the old text.
                startSave(save, std::exchange(m_reloadPending, false));
                sent = true;
            }
        }
    }
    // The edit is over: a reload that waited for it goes out now when nothing was sent.
    if (!sent && m_reloadPending && !userIsTyping()) {
        m_reloadPending = false;
        requestReload();
    }
}

void VLTaskDetailTableViewController::startSave(const VLSentenceSaver::Capture &save, bool reloadWhenAnswered)
{
    QPointer<VLTaskDetailTableViewController> table(this);
    // Counted before start, because a refused start still calls back with Dropped and the count
    // goes down there.
    ++m_savesInFlight;
    const bool sent =
        VLSentenceSaver::start(save, m_memory, [table, save, reloadWhenAnswered](VLSentenceSaver::Outcome outcome) {
            // The session ended under it: nothing can send it now, and it is not lost.
            if (outcome == VLSentenceSaver::Outcome::Dropped && (!save.session || save.session->isEnded()))
                VLSentenceDrafts::keep(save);
            if (!table)
                return;
            // A maintenance notice took the answer while the session goes on: the text is
            // not on the server, and stays as unsent.
            const bool sessionGoesOn = save.session && !save.session->isEnded();
            // A Dropped answer while the session goes on counts as Failed, so the text is marked
            // unsent; Dropped because the session ended changes no marks here.
            if (outcome == VLSentenceSaver::Outcome::Dropped && sessionGoesOn)
                outcome = VLSentenceSaver::Outcome::Failed;
            if (outcome != VLSentenceSaver::Outcome::Dropped)
                table->saveWasAnswered(save, outcome, reloadWhenAnswered);
            // savesDidSettle fires when the last save of this table is answered; leaveRows waits
            // for it.
            if (--table->m_savesInFlight == 0)
                Q_EMIT table->savesDidSettle();
        });
    Q_UNUSED(sent);
}

void VLTaskDetailTableViewController::saveWasAnswered(const VLSentenceSaver::Capture &save,
                                                      VLSentenceSaver::Outcome outcome, bool reloadWhenAnswered)
{
    const bool saved = outcome == VLSentenceSaver::Outcome::Saved;
    // A later save of the same target may have been answered first: only the text still
    // unsent, or the one now refused, decides the mark.
    if (saved) {
        // A success removes the unsent entry only when it holds this very text; a newer, different
        // text stays unsent. Any other answer stores this capture for the id, replacing an older
        // one.
        if (m_unsent.value(save.id).tgtText == save.tgtText)
            m_unsent.remove(save.id);
    } else if (!save.id.isEmpty()) {
        m_unsent.insert(save.id, save);
    }
    const VLSentencePage *page = m_rows.page().get();
    for (const QPointer<VLSentenceEditCellView> &cell : std::as_const(m_cells)) {
        if (cell && page && page->sentenceIdArray.value(cell->cellTag()) == save.id) {
            cell->setUnsaved(m_unsent.contains(save.id));
            // On failure, a cell that is not being edited shows the text that was sent, which
            // keeps the user's text when the server kept its own.
            if (!saved && !cell->labelTextView()->hasStartedEdit())
                cell->labelTextView()->setText(save.tgtText);
        }
    }
    holdUnsentText();
    // A success reloads so the table takes the server's state; a failure reloads only when a
    // reload was deferred for this save.
    if (saved || reloadWhenAnswered)
        requestReload();
}

void VLTaskDetailTableViewController::holdUnsentText()
{
    QWidget *holder = m_table.data();
    if (!holder)
        return;
    // With nothing unsent, the hold on the table widget is released.
    if (m_unsent.isEmpty()) {
        VLOpenWork::shared()->unsentTextGone(holder);
        return;
    }
    QPointer<VLTaskDetailTableViewController> table(this);
    VLOpenWork::shared()->unsentTextHeld(holder, [table] {
        if (!table)
            return;
        const QList<VLSentenceSaver::Capture> saves = table->m_unsent.values();
        for (VLSentenceSaver::Capture save : saves) {
            // Sent now, in this session (a kept text comes from an earlier one).
            save.session = KRSession::current();
            table->startSave(save, false);
        }
    });
}

void VLTaskDetailTableViewController::askBeforeLeavingRows(std::function<void()> leave, std::function<void()> stayed)
{
    // The edit is ended first, so its text becomes a save or an unsent entry before the question
    // is asked.
    endEditing();
    QPointer<VLTaskDetailTableViewController> table(this);
    VLOpenWork::shared()->askBeforeDiscarding(
        m_table ? static_cast<QWidget *>(m_table.data()) : view(),
        [table, leave = std::move(leave)] {
            // Choosing to discard clears both unsent texts and releases both holds before leaving.
            if (table) {
                table->m_unsent.clear();
                table->holdUnsentText();
                table->m_unsentComment.reset();
                table->holdUnsentComment();
            }
            leave();
        },
        nullptr, std::move(stayed));
}

void VLTaskDetailTableViewController::leaveRows(QWidget *covered, std::function<void()> leave,
                                                std::function<void()> stayed)
{
    endEditing();
    QPointer<VLTaskDetailTableViewController> table(this);
    QPointer<KRSession> session(KRSession::current());
    auto ask = [table, session, leave = std::move(leave), stayed = std::move(stayed)] {
        // Nothing is asked if the table went or the session ended while waiting.
        if (!table || !session || session->isEnded())
            return;
        table->askBeforeLeavingRows(leave, stayed);
    };
    if (m_savesInFlight == 0) {
        ask();
        return;
    }
    // Waits for this table's own saves, which end by their answer or their give-up.
    QPointer<QWidget> overlay(covered);
    if (overlay)
        ProgressOverlay::showWaitingHUDFromView(overlay);
    auto done = std::make_shared<bool>(false);
    auto connection = std::make_shared<QMetaObject::Connection>();
    // Runs once, whichever comes first: the settle signal or the timer. Either path disconnects
    // the signal and removes the overlay.
    const auto finished = [done, connection, overlay, ask] {
        if (*done)
            return;
        *done = true;
        QObject::disconnect(*connection);
        if (overlay)
            ProgressOverlay::dismissFromView(overlay);
        ask();
    };
    *connection = connect(this, &VLTaskDetailTableViewController::savesDidSettle, this, finished);
    // The give-up is twice VLOpenWork's wait limit plus one second, in milliseconds; for example,
    // a limit of 5 gives 11000 ms.
    QTimer::singleShot(int((2 * VLOpenWork::waitLimit() + 1) * 1000), this, finished);
}

bool VLTaskDetailTableViewController::onMoveFocusFromCell(VLSentenceEditCellView *cell, bool forward, bool byArrow)
{
    const int next = cell->cellTag() + (forward ? 1 : -1);
    if (!m_table)
        return false;
    if (!m_rows.sentence(next)) {
        // The arrows stop at the first and last target; Tab and Return leave the table.
        return byArrow || VLKeyboardAccess::moveFocusOutOf(m_table, forward);
    }
    return focusTarget(next, forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

bool VLTaskDetailTableViewController::focusTarget(int sentence, Qt::FocusReason reason)
{
    if (!m_table || !m_rows.sentence(sentence))
        return false;
    // Scrolling first lets the scroll handler make the cells of the new rows; cellForSentence then
    // makes any cell still missing.
    m_table->scrollTo(modelIndex(m_rows.rowOfSentence(sentence), targetColumn()));
    VLSentenceEditCellView *target = cellForSentence(sentence, true);
    if (!target)
        return false;
    target->labelTextView()->setFocus(reason);
    return true;
}

bool VLTaskDetailTableViewController::userIsTyping() const
{
    for (const QPointer<VLSentenceEditCellView> &cell : m_cells) {
        if (cell && cell->labelTextView()->hasStartedEdit())
            return true;
    }
    if (m_rows.hasArea()) {
        // The comment input row also counts as typing, but only when it is the first row of the
        // area on screen.
        if (auto *input = qobject_cast<VLFirstCommentRowView *>(rowViewAtRow(m_rows.areaFirstRow())))
            return input->contentTextView()->hasStartedEdit();
    }
    return false;
}

void VLTaskDetailTableViewController::requestReload()
{
    if (userIsTyping()) {
        // The reload waits; the end of the edit or the comment input's loss of focus sends it.
        m_reloadPending = true;
        return;
    }
    m_reloadPending = false;
    if (VLTaskDetailTableViewControllerDelegate *host = delegate())
        host->onReloadTableView(this);
}

// ---- cell buttons

void VLTaskDetailTableViewController::onSentenceEditCellViewButtonActionWith(VLSentenceEditCellView *cell,
                                                                             int buttonIndex)
{
    const int sentence = cell->cellTag();
    // A press on a sentence other than the one with the area makes the button open its area, not
    // toggle it.
    const bool anotherSentence = !m_rows.hasArea() || m_rows.areaSentence() != sentence;
    m_rows.editingRow = sentence;
    switch (buttonIndex) {
    case 1: matchesButton(cell, anotherSentence); break;
    case 2: commentsButton(anotherSentence); break;
    case 3:
        if (const VLSentenceRecord *record = m_rows.sentence(m_rows.editingRow))
            putTextInTarget(cell, record->Src);
        break;
    default: break;
    }
}

void VLTaskDetailTableViewController::putTextInTarget(VLSentenceEditCellView *cell, const QString &text)
{
    VLTextView *textView = cell->labelTextView();
    const bool editing = textView->hasStartedEdit();
    // Outside an edit, the previous text is kept for the edit that the following setFocus starts,
    // so the inserted text is compared against it.
    if (!editing)
        m_keptEditingText = std::make_pair(cell->cellTag(), textView->text());
    textView->setText(text);
    if (!editing)
        textView->setFocus(Qt::OtherFocusReason);
}

void VLTaskDetailTableViewController::matchesButton(VLSentenceEditCellView *cell, bool anotherSentence)
{
    cell->labelTextView()->setFocus(Qt::OtherFocusReason);
    if (m_isBusy)
        return;
    // The comment rows go at once rather than when the matches come: the rows on screen
    // always match the state.
    if (m_rows.lastCommentRowCount() > 0)
        onDeleteCommentRowMethodWithRow(m_rows.editingRow);
    m_rows.isEditing = false;
    m_rows.isTranslating = !m_rows.isTranslating;
    // Busy only while a search runs; a second press in the meantime returns early.
    m_isBusy = m_rows.isTranslating;
    if (anotherSentence)
        m_rows.isTranslating = true;
    if (m_rows.isTranslating) {
        QPointer<VLTaskDetailTableViewController> table(this);
        // On failure no rows are inserted; either way the focus goes back to the target of the
        // sentence being edited.
        getTranslateMemoryListWith([table](bool success) {
            if (!table)
                return;
            if (success)
                table->onAddTranslateRowMethodWithRow(table->m_rows.editingRow);
            if (VLSentenceEditCellView *target = table->cellForSentence(table->m_rows.editingRow, true))
                target->labelTextView()->setFocus(Qt::OtherFocusReason);
        });
    } else {
        onDeleteTranslateRowMethodWithRow(m_rows.editingRow);
    }
}

void VLTaskDetailTableViewController::commentsButton(bool anotherSentence)
{
    if (m_isBusy)
        return;
    m_rows.isFirstComment = false;
    m_rows.isEditing = !m_rows.isEditing;
    if (anotherSentence)
        m_rows.isEditing = true;
    m_rows.isAddingComment = false;
    // A sentence with no comments opens with only its input row. For example, with no area open
    // this inserts one row under the sentence.
    if (m_rows.countOfCommentWithRow(m_rows.editingRow) == 0)
        m_rows.isFirstComment = true;
    // Comment rows on screen close; otherwise the area opens with the rows commentRowCount asks
    // for.
    if (m_rows.lastCommentRowCount() > 0)
        onDeleteCommentRowMethodWithRow(m_rows.editingRow);
    else
        onAddCommentRowMethodWithRow(m_rows.editingRow);
}

void VLTaskDetailTableViewController::getTranslateMemoryListWith(std::function<void(bool)> done)
{
    QPointer<VLTaskDetailTableViewController> table(this);
    // Compared with the generation in the reply; a page or status change in between discards the
    // matches.
    const quint64 generation = m_generation;
    QPointer<QWidget> area(hostArea());
    ProgressOverlay::showWaitingHUDFromView(area);
    VLFileFragmentSearchHTTPRequest request;
    request.fileFragmentId = sentencePage()->sentenceIdArray.value(m_rows.editingRow);
    request.langNo = m_srcLanguageNo;
    request.tgtLangNo = m_tgtLanguageNo;
    KRRequestContext context;
    context.timeoutInterval = VLConfiguration::current().startupTimeoutInterval;
    // A search that settles other than Completed gets no reply here, and done is not called; the
    // overlay and the busy flag are cleared here instead.
    context.settle = [table, area](KRSettle how) {
        if (how == KRSettle::Completed)
            return;
        ProgressOverlay::dismissFromView(area);
        if (table)
            table->m_isBusy = false;
    };
    VLFileFragmentHTTPManager().searchWithRequest(
        request,
        [table, area, generation, done = std::move(done)](const VLFileFragmentSearchHTTPResponse &reply,
                                                          const KRError &) {
            ProgressOverlay::dismissFromView(area);
            if (!table)
                return;
            table->m_isBusy = false;
            // A page loaded meanwhile: these matches belong to a sentence that is gone.
            if (!reply.isSuccess() || generation != table->m_generation) {
                if (done)
                    done(false);
                return;
            }
            // The matches and their count are set before done, so onAddTranslateRowMethodWithRow
            // inserts exactly that many rows.
            table->m_rows.translateDataArray = VLSentencePageLoader::matchesFromItems(reply.dataItems());
            table->m_rows.translateRowCount = int(table->m_rows.translateDataArray.size());
            if (done)
                done(true);
        },
        context);
}

// ---- comment and match rows

void VLTaskDetailTableViewController::onNotifyTextViewBecomeResponderWith(VLFirstCommentRowView *)
{
    if (VLSentenceEditCellView *cell = cellForSentence(m_rows.editingRow, true))
        cell->setChoseStatusCellView();
}

void VLTaskDetailTableViewController::onNotifyTextViewResignResponderWith(VLFirstCommentRowView *)
{
    if (m_reloadPending && !userIsTyping())
        requestReload();
}

void VLTaskDetailTableViewController::addCommentRowViewWith(VLCommentRowView *)
{
    // Ignored when an input row is already shown or when no comment rows are on screen.
    if (m_rows.isAddingComment || m_rows.lastCommentRowCount() == 0)
        return;
    m_rows.editingRow = m_rows.areaSentence();
    m_rows.isAddingComment = true;
    // One row is inserted at the area's first row: showArea now counts the input row plus the
    // comments. Example: 2 comments under sentence 4 on rows 5 and 6 become the input row on 5 and
    // the comments on 6 and 7.
    insertRows(m_rows.areaFirstRow(), 1);
}

void VLTaskDetailTableViewController::sendComment(const QString &id, const QString &note,
                                                  const std::optional<QString> &segId, bool create, bool atEnd)
{
    QPointer<VLTaskDetailTableViewController> table(this);
    QPointer<QWidget> area(hostArea());
    ProgressOverlay::showWaitingHUDFromView(area);
    // Sent at the end: the window, the quit or the logout waits for it, and a comment that
    // did not reach the server is asked about.
    auto counted = std::make_shared<bool>(atEnd);
    if (atEnd)
        VLOpenWork::shared()->saveStarted();
    const auto settled = [counted] {
        if (std::exchange(*counted, false))
            VLOpenWork::shared()->saveSettled();
    };
    VLFileFragmentEditFileFragmentSecComsHTTPRequest request;
    request.Id = id;
    request.note = note;
    request.segId = segId;
    const std::optional<VLUserInfo> user = VLMainDataModel::shareModel()->currentUser();
    request.account = user ? user->Account.value_or(QString()) : QString();
    request.isCreate = create;
    KRRequestContext context;
    context.timeoutInterval = VLConfiguration::current().startupTimeoutInterval;
    context.settle = [area, settled, table, atEnd, id, note](KRSettle how) {
        if (how == KRSettle::Completed)
            return;
        ProgressOverlay::dismissFromView(area);
        // A maintenance notice took the answer: the comment is not on the server.
        if (atEnd && table && KRSession::current() && !KRSession::current()->isEnded()) {
            table->m_unsentComment = std::make_pair(id, note);
            table->holdUnsentComment();
        }
        settled();
    };
    VLFileFragmentHTTPManager().editFileFragmentSecComsWithRequest(
        request,
        [table, area, settled, atEnd, id, note](const VLFileFragmentEditFileFragmentSecComsHTTPResponse &reply,
                                                const KRError &) {
            ProgressOverlay::dismissFromView(area);
            if (atEnd && table) {
                if (reply.isSuccess()) {
                    // Only the text that was just sent clears the held comment; another comment
                    // waiting stays held.
                    if (table->m_unsentComment && table->m_unsentComment->second == note)
                        table->m_unsentComment.reset();
                } else {
                    table->m_unsentComment = std::make_pair(id, note);
                }
                table->holdUnsentComment();
            }
            if (atEnd && !reply.isSuccess()) {
                VLAlert::showAlertWithHttpResponse(reply);
                settled();
                return;
            }
            settled();
            if (!table || !reply.isSuccess())
                return;
            // The area closes on screen too, so the rows agree with the state also when the
            // reload fails.
            table->onDeleteCommentRowMethodWithRow(table->m_rows.editingRow);
            if (VLTaskDetailTableViewControllerDelegate *host = table->delegate())
                host->onReloadTableView(table);
        },
        context);
}

void VLTaskDetailTableViewController::holdUnsentComment()
{
    if (!m_unsentComment) {
        if (m_commentHolder)
            VLOpenWork::shared()->unsentTextGone(m_commentHolder);
        return;
    }
    if (!m_commentHolder && m_table) {
        // A hidden child of the table serves as a second holder, so the held comment is released
        // separately from the held target texts.
        m_commentHolder = new QWidget(m_table);
        m_commentHolder->hide();
    }
    if (!m_commentHolder)
        return;
    QPointer<VLTaskDetailTableViewController> table(this);
    VLOpenWork::shared()->unsentTextHeld(m_commentHolder, [table] {
        if (table && table->m_unsentComment)
            table->sendComment(table->m_unsentComment->first, table->m_unsentComment->second, std::nullopt, true, true);
    });
}

void VLTaskDetailTableViewController::submitAtEndWith(VLFirstCommentRowView *rowView)
{
    const QString text = rowView->contentTextView()->text();
    if (VLUtils::isBlank(text) || !m_rows.hasArea())
        return;
    sendComment(sentencePage()->sentenceIdArray.value(m_rows.areaSentence()), text, std::nullopt, true, true);
}

void VLTaskDetailTableViewController::submitButtonDidClickWith(VLFirstCommentRowView *rowView)
{
    // Sent now: the end of the window does not send it again.
    VLOpenWork::shared()->editClosed(rowView->contentTextView());
    const QString text = rowView->contentTextView()->text();
    if (VLUtils::isBlank(text)) {
        showAlertLater(QStringLiteral("cantEmpty"));
        return;
    }
    // A new comment, with no segment id, on the area's sentence.
    sendComment(sentencePage()->sentenceIdArray.value(m_rows.areaSentence()), text, std::nullopt, true);
}

void VLTaskDetailTableViewController::deleteCommentRowViewWith(VLCommentRowView *rowView)
{
    const int row = rowForView(rowView);
    const int e = m_rows.areaSentence();
    const VLSentenceRowModel::Row mapped = m_rows.mapRow(row);
    const int index = mapped.index;
    const VLSentenceRecord *record = m_rows.sentence(e);
    // Acts only for a widget on a comment row under the area's sentence, with a comment index
    // inside the record's list.
    if (row < 0 || mapped.kind != VLSentenceRowModel::Kind::Comment || !record || index < 0
        || index >= record->SegComs.size())
        return;
    sendComment(sentencePage()->sentenceIdArray.value(e), rowView->contentTextView()->text(),
                record->SegComs.at(index).SegId, false);
}

void VLTaskDetailTableViewController::onVLTranslateRowViewDelegateWith(VLTranslateRowView *rowView, const QString &text)
{
    const VLSentenceRowModel::Row mapped = m_rows.mapRow(rowForView(rowView));
    // Looked up before hideArea, which resets the area's sentence to 0.
    VLSentenceEditCellView *cell = cellForSentence(m_rows.areaSentence(), true);
    const int index = mapped.kind == VLSentenceRowModel::Kind::Match ? mapped.index : -1;
    // The stored match's candidate wins; the text passed in is used only when the row no longer
    // maps to a match.
    const QString candidate = index >= 0 && index < m_rows.translateDataArray.size()
        ? m_rows.translateDataArray.at(index).CandidateTgt
        : text;
    hideArea([this] {
        m_rows.isEditing = false;
        m_rows.isAddingComment = false;
        m_rows.isTranslating = false;
        m_rows.translateRowCount = 0;
    });
    if (cell)
        putTextInTarget(cell, candidate);
}
