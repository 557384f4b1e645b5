/*
 * Runs the page of common e-mail addresses as a one-column table. Row 0 shows the registered
 * address, row r shows m_commonEmailList[r-1], and while m_isEditing is set the last entry of the
 * list is an empty placeholder whose row, at index size(), is the input row. reloadData discards
 * every cell and builds new ones, so a cell's "sent" flag never outlives a rebuild. Each cell
 * reports its action to sendActionWith, which checks the address and then appends or removes it
 * through the server. Row selection goes to m_delegate, and an unclear server result asks
 * m_sdelegate to refresh the whole list.
 */
#include "VLAddEmailViewController.h"

#include "api/managers/VLTovikEmailHTTPManager.h"
#include "app/state/VLMainDataModel.h"
#include "app/ui/VLAlert.h"
#include "app/ui/VLModalHost.h"
#include "app/util/VLImageUtils.h"
#include "ui_VLAddEmailViewController.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>

namespace {

QColor tableColor()
{
    return QColor::fromRgbF(0.929f, 0.929f, 0.929f, 1.0f);
}

// Gives an empty account when there is no current user or the user has no Account.
QString accountOf(const VLMainDataModel *model)
{
    const std::optional<VLUserInfo> user = model->currentUser();
    return user ? user->Account.value_or(QString()) : QString();
}

} // namespace

VLAddEmailViewController::VLAddEmailViewController(QObject *parent) : VLSettingsPageController(parent) {}

// Clearing each delegate means a cell that lives on with the view no longer calls into this
// controller.
VLAddEmailViewController::~VLAddEmailViewController()
{
    // The cells go with the view, later.
    if (m_ui) {
        for (int row = 0; row < m_ui->tableView->rowCount(); ++row) {
            if (VLAddEmailCellView *cell = cellAtRow(row))
                cell->setDelegate(nullptr);
        }
    }
}

void VLAddEmailViewController::viewDidLoad()
{
    QWidget *page = view();
    m_ui = std::make_unique<Ui::VLAddEmailViewController>();
    m_ui->setupUi(page);
    QTableWidget *table = m_ui->tableView;
    table->setColumnCount(1);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every row gets the same fixed height, rowHeight.
    table->verticalHeader()->setDefaultSectionSize(rowHeight);
    QPalette palette = table->palette();
    palette.setColor(QPalette::Base, tableColor());
    table->setPalette(palette);
    // reloadData blocks this signal while it rebuilds, so tableViewSelectionDidChange hears only
    // the user's own choices.
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &VLAddEmailViewController::tableViewSelectionDidChange);
    reloadData();
}

QTableWidget *VLAddEmailViewController::tableView() const
{
    return m_ui ? m_ui->tableView : nullptr;
}

VLAddEmailCellView *VLAddEmailViewController::cellAtRow(int row) const
{
    // Returns null before the page loads, for a row out of range, and for a row holding no
    // VLAddEmailCellView.
    return m_ui ? qobject_cast<VLAddEmailCellView *>(m_ui->tableView->cellWidget(row, 0)) : nullptr;
}

QString VLAddEmailViewController::registeredEmail() const
{
    const std::optional<VLUserInfo> user = mainDataModel()->currentUser();
    return user ? user->Email.value_or(QString()) : QString();
}

bool VLAddEmailViewController::validateEmail(const QString &text)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}")));
    return pattern.match(text).hasMatch();
}

bool VLAddEmailViewController::onJudgeLastItemIsAddEmailCellView() const
{
    // The cell at index size() is the input row only while its field is still editable;
    // buttonAction makes it read-only.
    const VLAddEmailCellView *cell = cellAtRow(int(m_commonEmailList.size()));
    return cell && !cell->textLabel()->isReadOnly();
}

void VLAddEmailViewController::setCommonEmailList(const QStringList &list)
{
    // A new list ends any adding in progress, so no placeholder is carried over.
    m_isEditing = false;
    m_commonEmailList = list;
    reloadData();
}

void VLAddEmailViewController::beginAdding()
{
    if (m_isEditing)
        return;
    m_commonEmailList.append(QString());
    m_isEditing = true;
    reloadData();
}

void VLAddEmailViewController::endAdding()
{
    if (!m_isEditing)
        return;
    m_isEditing = false;
    if (!m_commonEmailList.isEmpty() && m_commonEmailList.constLast().isEmpty())
        m_commonEmailList.removeLast();
    reloadData();
}

void VLAddEmailViewController::reloadData()
{
    view();
    QTableWidget *table = m_ui->tableView;
    bool hadSelection = false;
    {
        // Rebuilding is not the user's choice: the page hears one "no row" afterwards.
        const QSignalBlocker blocker(table->selectionModel());
        hadSelection = table->selectionModel()->hasSelection();
        table->clearSelection();
        // Setting the count to zero first drops every old cell, so each row gets a new cell with
        // no pending action.
        table->setRowCount(0);
        const int rows = int(numberOfRowsInTableView());
        table->setRowCount(rows);
        for (int row = 0; row < rows; ++row) {
            VLAddEmailCellView *cell = tableViewViewForRow(row);
            // A screen reader reads the table's cell, not the widget drawn in it.
            auto *item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            const QString address = cell->textLabel()->text();
            item->setData(Qt::AccessibleTextRole,
                          address.isEmpty() ? localizedStringForKey(QStringLiteral("NewEmailTip")) : address);
            table->setItem(row, 0, item);
            table->setCellWidget(row, 0, cell);
        }
        // The input row is selected and focused under the blocker, so this selection reports
        // nothing.
        if (m_isEditing) {
            const int input = int(m_commonEmailList.size());
            table->selectRow(input);
            if (VLAddEmailCellView *cell = cellAtRow(input))
                cell->textLabel()->setFocus(Qt::OtherFocusReason);
        }
    }
    unsentTextChanged();
    // If a row was selected before the rebuild, the delegate hears a single -1 now that it is
    // gone.
    if (hadSelection && m_delegate)
        m_delegate->selectedRowWithViewController(this, -1);
}

QString VLAddEmailViewController::typedAddress() const
{
    // Outside adding mode there is no input row and the result is "".
    const VLAddEmailCellView *cell = m_isEditing ? cellAtRow(int(m_commonEmailList.size())) : nullptr;
    return cell ? cell->textLabel()->text() : QString();
}

bool VLAddEmailViewController::holdsUnsentText() const
{
    return !typedAddress().trimmed().isEmpty();
}

std::function<void()> VLAddEmailViewController::unsentTextSender()
{
    const QString typed = typedAddress();
    // Returns an empty sender when the typed text would be refused anyway, so there is nothing to
    // send.
    if (!validateEmail(typed) || typed == registeredEmail())
        return {};
    return [self = QPointer<VLAddEmailViewController>(this)] {
        // The state is checked again when the sender runs, because adding may have ended
        // meanwhile.
        if (!self || !self->m_isEditing)
            return;
        if (VLAddEmailCellView *cell = self->cellAtRow(int(self->m_commonEmailList.size())))
            cell->onCallSendAction();
    };
}

VLAddEmailCellView *VLAddEmailViewController::tableViewViewForRow(int row)
{
    VLAddEmailCellView *cell = VLAddEmailCellView::createAddEmailCellView();
    cell->setDelegate(this);
    QLineEdit *field = cell->textLabel();
    // Row 0 gets no objectValue, so sendActionWith cannot parse a row from it and ignores its
    // action.
    if (row == 0) {
        cell->actionButton()->hide();
        cell->setEditable(false);
        field->setText(localizedStringForKey(QStringLiteral("RegisterEmail")) + registeredEmail());
        field->setCursorPosition(0);
        return cell;
    }
    // The row number is stored as text, and sendActionWith parses it back to find the address.
    cell->setObjectValue(QString::number(row));
    cell->setIsShowPhoto(true);
    cell->setIsTracking(true);
    cell->setEditable(false);
    field->setText(m_commonEmailList.value(row - 1));
    field->setCursorPosition(0);
    // While adding, only the input row takes a Return and reports typing; tracking is turned off
    // on the other rows.
    if (m_isEditing) {
        if (row == m_commonEmailList.size()) {
            cell->setEditable(true);
            cell->setIsShowPhoto(false);
            cell->setIsTracking(false);
            cell->actionButton()->setIcon(VLUtils::imageNamed(QStringLiteral("addEmialView_confirm")));
            cell->actionButton()->show();
            connect(field, &QLineEdit::returnPressed, cell, &VLAddEmailCellView::onCallSendAction);
            connect(field, &QLineEdit::textChanged, this, &VLAddEmailViewController::unsentTextChanged);
        } else {
            cell->setIsTracking(false);
        }
    }
    return cell;
}

void VLAddEmailViewController::tableViewSelectionDidChange()
{
    // During adding, endAdding rebuilds the rows and clears the selection, so the chosen row is
    // read first and then selected again under a blocker.
    auto report = [this] {
        if (m_isEditing) {
            // Choosing a row gives the input row up; the chosen row stays chosen.
            const QModelIndexList chosen = m_ui->tableView->selectionModel()->selectedRows();
            const int row = chosen.isEmpty() ? -1 : chosen.constFirst().row();
            endAdding();
            if (row >= 0 && row < m_ui->tableView->rowCount()) {
                const QSignalBlocker blocker(m_ui->tableView->selectionModel());
                m_ui->tableView->selectRow(row);
            }
        }
        const QModelIndexList chosen = m_ui->tableView->selectionModel()->selectedRows();
        qint64 row = chosen.isEmpty() ? -1 : chosen.constFirst().row();
        // Rows above the list size are reported as -1, while row 0 (the registered address) is
        // reported as 0.
        if (row > m_commonEmailList.size())
            row = -1;
        if (m_delegate)
            m_delegate->selectedRowWithViewController(this, row);
    };
    if (m_isEditing)
        // The rows are rebuilt: not inside the table's own press.
        VLModalHost::runLater(this, report);
    else
        report();
}

void VLAddEmailViewController::refuseInput(const QString &key)
{
    // The rows are deferred and rebuilt by endAdding, which drops the empty placeholder; the new
    // cells can act again.
    VLModalHost::runLater(this, [this, key] {
        endAdding();
        VLAlert::showAlertWithTips(localizedStringForKey(key), key);
    });
}

void VLAddEmailViewController::sendActionWith(VLAddEmailCellView *cell)
{
    bool isRow = false;
    const qint64 row = cell->objectValue().toString().toLongLong(&isRow);
    // An action that is not from a numbered row, or that comes while a request is pending, is
    // undone at once.
    if (!isRow || isWaiting()) {
        // Nothing went out for this press.
        cell->resetAction();
        return;
    }
    if (m_isEditing && row == m_commonEmailList.size()) {
        const QString text = cell->textLabel()->text();
        if (text.isEmpty()) {
            refuseInput(QStringLiteral("EnterEmail"));
            return;
        }
        if (!validateEmail(text) || text == registeredEmail()) {
            refuseInput(QStringLiteral("WrongEmail"));
            return;
        }
        // The text goes into the placeholder so that a rebuild during the request still shows it;
        // finishAppend takes it out again if it is not kept.
        m_commonEmailList.last() = text;
        appendEmail(text);
        return;
    }
    // The address is read from the row now, before anything can change the list.
    if (row < 1 || row > m_commonEmailList.size() || m_commonEmailList.at(row - 1).isEmpty()) {
        cell->resetAction();
        return;
    }
    removeEmail(m_commonEmailList.at(row - 1), cell);
}

void VLAddEmailViewController::appendEmail(const QString &address)
{
    VLTovikEmailTovikEmailAppendHTTPRequest request;
    request.account = accountOf(mainDataModel());
    request.emails = QStringList{address};
    QPointer<VLAddEmailViewController> self(this);
    KRRequestContext context = showWaiting();
    // Without its answer (passport expired, maintenance, logout) the address is not kept.
    context.settle = [self, address, dismiss = context.settle](KRSettle how) {
        if (dismiss)
            dismiss(how);
        if (self && how != KRSettle::Completed)
            self->finishAppend(address, false);
    };
    unsentTextChanged();
    // A page gone meanwhile (its window closed) still has its answer told.
    const QString added = localizedStringForKey(QStringLiteral("AddSuccess"));
    // Captured now, because a reply to a page that is gone still needs its texts and class name.
    const QString className = localizationClassName();
    VLTovikEmailHTTPManager().tovikEmailAppendWithRequest(
        request,
        [self, address, added, className](const VLTovikEmailTovikEmailAppendHTTPResponse &reply, const KRError &) {
            if (!self) {
                if (reply.ServiceCode != 0)
                    VLAlert::showAlertWithHttpResponse(reply);
                else if (reply.isCodeSuccess())
                    VLAlert::showInformationWithTips(added, QStringLiteral("AddSuccess"));
                else
                    VLSettingsPageController::showCodeAlert(reply, className);
                return;
            }
            self->dismissWaiting();
            if (reply.ServiceCode != 0) {
                self->finishAppend(address, false);
                VLAlert::showAlertWithHttpResponse(reply);
                // Given up on, it may have been added: the page shows what the server holds.
                if (reply.gaveUp() && self && self->m_sdelegate)
                    self->m_sdelegate->onRefreshAllEmailTableWith(self);
            } else if (reply.isCodeSuccess()) {
                self->finishAppend(address, true);
                VLAlert::showInformationWithTips(self->localizedStringForKey(QStringLiteral("AddSuccess")),
                                                 QStringLiteral("AddSuccess"));
            } else {
                self->finishAppend(address, false);
                self->showCodeAlert(reply);
            }
        },
        context);
}

void VLAddEmailViewController::finishAppend(const QString &address, bool kept)
{
    m_isEditing = false;
    if (!kept) {
        // lastIndexOf removes the entry added last: in ["a", "b", "a"] it removes index 2 and
        // keeps the first "a".
        const qsizetype at = m_commonEmailList.lastIndexOf(address);
        if (at >= 0)
            m_commonEmailList.removeAt(at);
    }
    // Any placeholder left is dropped, because adding has ended.
    m_commonEmailList.removeAll(QString());
    reloadData();
}

void VLAddEmailViewController::removeEmail(const QString &address, VLAddEmailCellView *sender)
{
    VLTovikEmailTovikEmailRemoveHTTPRequest request;
    request.account = accountOf(mainDataModel());
    request.emails = QStringList{address};
    QPointer<VLAddEmailViewController> self(this);
    KRRequestContext context = showWaiting();
    // However the request settles (answered, an event, given up, logout), the row's button
    // works again.
    context.settle = [dismiss = context.settle, cell = QPointer<VLAddEmailCellView>(sender)](KRSettle how) {
        if (dismiss)
            dismiss(how);
        if (cell)
            cell->resetAction();
    };
    // A page gone meanwhile (its window closed) still has its answer told.
    const QString failed = localizedStringForKey(QStringLiteral("DelectFail"));
    const QString deleted = localizedStringForKey(QStringLiteral("DelectSuccess"));
    VLTovikEmailHTTPManager().tovikEmailRemoveWithRequest(
        request,
        [self, address, failed, deleted](const VLTovikEmailTovikEmailRemoveHTTPResponse &reply, const KRError &) {
            if (self)
                self->dismissWaiting();
            if (reply.ServiceCode != 0) {
                // New cells: the row's delete button works again.
                if (self)
                    self->reloadData();
                VLAlert::showAlertWithTips(failed, QStringLiteral("DelectFail"));
                // Given up on, it may have been removed: the page shows what the server holds.
                if (reply.gaveUp() && self && self->m_sdelegate)
                    self->m_sdelegate->onRefreshAllEmailTableWith(self);
                return;
            }
            if (self) {
                // removeOne removes the first matching entry, and the table is rebuilt to match
                // before the list is refreshed from the server.
                self->m_commonEmailList.removeOne(address);
                self->reloadData();
            }
            VLAlert::showInformationWithTips(deleted, QStringLiteral("DelectSuccess"));
            if (self && self->m_sdelegate)
                self->m_sdelegate->onRefreshAllEmailTableWith(self);
        },
        std::move(context));
}
