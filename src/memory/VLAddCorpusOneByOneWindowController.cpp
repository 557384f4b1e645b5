/*
 * Shows a table of sentence pairs, one row per save request in m_requestList, where the user adds
 * and removes rows, edits texts and picks languages, and then saves the rows one request at a
 * time. m_requestList holds every row's state. Each cell writes its edits back into it through the
 * delegate callbacks, and reloadTable rebuilds every cell from it after any change to the rows. A
 * save run chains sendRequest through each reply and marks saved rows in m_saved. saveRunDidEnd
 * then keeps only the refused rows, or closes the window. When a session ends, non-empty unsaved
 * rows go to VLAccountDrafts under reopenKeyFor, and windowDidLoad takes them back.
 */
#include "VLAddCorpusOneByOneWindowController.h"

#include "ui_VLAddCorpusOneByOneWindowController.h"

#include "api/managers/VLMemoryHTTPManager.h"
#include "app/state/VLAccountDrafts.h"
#include "app/state/VLMainDataModel.h"
#include "app/ui/ProgressOverlay.h"
#include "app/ui/VLAlert.h"
#include "app/ui/VLKeyboardAccess.h"
#include "app/ui/VLButtonStyle.h"
#include "app/ui/VLModalHost.h"
#include "app/util/VLImageUtils.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>

VLAddCorpusOneByOneWindowController::VLAddCorpusOneByOneWindowController(const VLTBMemoryLang &memoryLang,
                                                                         QObject *parent)
    : VLMemoryWindowController(parent), m_memoryLang(memoryLang)
{
}

VLAddCorpusOneByOneWindowController::~VLAddCorpusOneByOneWindowController()
{
    // The window goes after the form: a field that has the focus then reports its last text
    // to no one.
    // The window may be gone already (closed and deleted before this controller).
    if (m_model && m_table) {
        // Only runs while both the model and the table still exist; rows whose index widget is not
        // a cell view give null from cellAt and are skipped.
        for (int row = 0; row < m_model->rowCount(); ++row) {
            if (VLAddCorpusOneByOneTableCellView *cell = cellAt(row))
                cell->setDelegate(nullptr);
        }
    }
}

void VLAddCorpusOneByOneWindowController::setDelegate(VLAddCorpusOneByOneWindowControllerDelegate *delegate)
{
    m_delegate = delegate;
    // dynamic_cast finds the QObject base behind the interface; a delegate that is not a QObject
    // gives null and stays untracked.
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    // Asked once, while it is alive: a gone delegate cannot be asked what it was.
    m_delegateTracked = m_delegateObject != nullptr;
}

VLAddCorpusOneByOneWindowControllerDelegate *VLAddCorpusOneByOneWindowController::delegate() const
{
    // An untracked delegate is returned as set, since its deletion cannot be seen; a tracked one
    // is returned only while the QPointer still holds it.
    if (!m_delegate || (m_delegateTracked && !m_delegateObject))
        return nullptr;
    return m_delegate;
}

QTableView *VLAddCorpusOneByOneWindowController::tableView() const
{
    // Null until windowDidLoad has built m_ui; the other widget accessors follow the same rule.
    return m_ui ? m_ui->tableView : nullptr;
}
QPushButton *VLAddCorpusOneByOneWindowController::confirmButton() const
{
    return m_ui ? m_ui->confirmButton : nullptr;
}
QPushButton *VLAddCorpusOneByOneWindowController::cancelButton() const
{
    return m_ui ? m_ui->cancelButton : nullptr;
}

VLAddCorpusOneByOneTableCellView *VLAddCorpusOneByOneWindowController::cellAt(int row) const
{
    // m_model is created in windowDidLoad after m_ui, so once the model exists m_ui->tableView can
    // be used.
    if (!m_model || row < 0 || row >= m_model->rowCount())
        return nullptr;
    return qobject_cast<VLAddCorpusOneByOneTableCellView *>(m_ui->tableView->indexWidget(m_model->index(row, 0)));
}

// Finds a cell's row by scanning column 0 for its index widget.
int VLAddCorpusOneByOneWindowController::rowForView(const QWidget *cell) const
{
    if (!m_model || !cell)
        return -1;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_ui->tableView->indexWidget(m_model->index(row, 0)) == cell)
            return row < m_requestList.size() ? row : -1;
    }
    return -1;
}

VLMemorySaveCorporaHTTPRequest VLAddCorpusOneByOneWindowController::createRequest() const
{
    VLESCorpus pair;
    pair.Id = QString();
    // With no signed-in user, Account and CompanyKey stay unset.
    if (const std::optional<VLUserInfo> user = mainDataModel()->currentUser()) {
        pair.Account = user->Account;
        pair.CompanyKey = user->Companykey;
    }
    // A missing Memory gives a default VLTBMemory, so MemoryId takes that default's Id.
    pair.MemoryId = m_memoryLang.Memory.value_or(VLTBMemory()).Id;
    pair.SrcText = QString();
    pair.TgtText = QString();
    pair.IsActive = true;
    VLMemorySaveCorporaHTTPRequest request;
    request.MemoryCopus = QList<VLESCorpus>{pair};
    // A language numbered 1 or 2 that the model cannot find leaves its code unset, and reloadTable
    // then passes -1 for it.
    if (const std::optional<VLLanguage> source = mainDataModel()->getLanguageWithNo(1))
        request.SrcLangCode = source->Code;
    if (const std::optional<VLLanguage> target = mainDataModel()->getLanguageWithNo(2))
        request.TgtLangCode = target->Code;
    return request;
}

// Returns a pointer into m_requestList so the text callbacks write in place; it stays valid only
// until the list changes. Out-of-range rows and rows without pairs give null.
VLESCorpus *VLAddCorpusOneByOneWindowController::pairOfRow(int row)
{
    if (row < 0 || row >= m_requestList.size())
        return nullptr;
    std::optional<QList<VLESCorpus>> &pairs = m_requestList[row].MemoryCopus;
    if (!pairs || pairs->isEmpty())
        return nullptr;
    return &pairs->first();
}

void VLAddCorpusOneByOneWindowController::windowDidLoad()
{
    QWidget *shown = window();
    m_ui = std::make_unique<Ui::VLAddCorpusOneByOneWindowController>();
    m_ui->setupUi(shown);
    // Rows kept from an ended session of this account and store come first; any kept entry that is
    // not a list of requests makes any_cast return null and is skipped.
    m_requestList.clear();
    const std::optional<VLUserInfo> user = mainDataModel()->currentUser();
    for (const std::any &kept :
         VLAccountDrafts::take(user ? user->Account.value_or(QString()) : QString(), reopenKeyFor(m_memoryLang))) {
        if (const auto *rows = std::any_cast<QList<VLMemorySaveCorporaHTTPRequest>>(&kept))
            m_requestList.append(*rows);
    }
    // Restored rows get a plain-text notice at the top of the layout; otherwise the window starts
    // with one fresh row.
    if (!m_requestList.isEmpty()) {
        m_notSavedLabel = new QLabel(localizedStringForKey(QStringLiteral("RowsNotSaved")), shown);
        m_notSavedLabel->setTextFormat(Qt::PlainText);
        m_notSavedLabel->setWordWrap(true);
        m_ui->windowLayout->insertWidget(0, m_notSavedLabel);
    } else {
        m_requestList = {createRequest()};
    }
    // One column: each row's whole editor is a cell widget placed in column 0 by reloadTable.
    m_model = new QStandardItemModel(0, 1, this);
    QTableView *table = m_ui->tableView;
    table->setModel(m_model);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed row height equal to the cell's own height, so every cell fills exactly one row.
    table->verticalHeader()->setDefaultSectionSize(VLAddCorpusOneByOneTableCellView::cellHeight());
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Its rows' controls are the Tab stops; a screen reader finds them in the table.
    m_table = table;
    table->setFocusPolicy(Qt::NoFocus);
    table->setTabKeyNavigation(false);
    VLKeyboardAccess::exposeCellWidgets(table);
    table->setShowGrid(false);
    table->setFrameShape(QFrame::NoFrame);
    table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    QPalette palette = table->palette();
    palette.setColor(QPalette::Base, shown->palette().color(QPalette::Window));
    table->setPalette(palette);
    shown->setWindowTitle(localizedStringForKey(QStringLiteral("ImportCSentence")));
    m_ui->confirmButton->setText(localizedStringForKey(QStringLiteral("Confirm")));
    m_ui->cancelButton->setText(localizedStringForKey(QStringLiteral("Cancel")));
    VLButtonStyle::setBlueBackgroundColor(m_ui->confirmButton);
    VLButtonStyle::setBlueBackgroundColor(m_ui->cancelButton);
    // Confirm is connected through VLModalHost::connectLater, while cancel is connected directly
    // and is also the Escape button.
    VLModalHost::connectLater(m_ui->confirmButton, &QPushButton::clicked, this, [this] { onConfirmButtonAction(); });
    connect(m_ui->cancelButton, &QPushButton::clicked, this,
            &VLAddCorpusOneByOneWindowController::onCancelButtonAction);
    setEscapeButton(m_ui->cancelButton);
    // Rows counted for height are capped at maximumGrownRows - 1 = 2 and floored at 1: five
    // restored rows without the notice give 191 + 2 * 133 = 457, and one fresh row gives 324.
    const int rows = int(std::min<qsizetype>(m_requestList.size(), maximumGrownRows - 1));
    shown->resize(shown->width(),
                  bareWindowHeight + std::max(1, rows) * rowHeight
                      + (m_notSavedLabel ? m_notSavedLabel->sizeHint().height() : 0));
    reloadTable();
    // Reports the starting state, in which restored rows already count as unsent text.
    unsentTextDidChange();
}

bool VLAddCorpusOneByOneWindowController::hasKeptRowsFor(const VLTBMemoryLang &memoryLang)
{
    // Static, so it uses the shared model; the empty account for no user and the key match what
    // windowDidLoad and sessionDidEnd use.
    const std::optional<VLUserInfo> user = VLMainDataModel::shareModel()->currentUser();
    return VLAccountDrafts::has(user ? user->Account.value_or(QString()) : QString(), reopenKeyFor(memoryLang));
}

void VLAddCorpusOneByOneWindowController::reloadTable()
{
    if (!m_model)
        return;
    // Removing the rows discards the old cells; each is then rebuilt from its request, so no cell
    // keeps state of its own.
    m_model->removeRows(0, m_model->rowCount());
    m_model->setRowCount(int(m_requestList.size()));
    const QList<VLLanguage> languages = mainDataModel()->languageList();
    // A code's index in languageList, or -1 when unset or unknown: with the list zh, en, ja, the
    // code en gives 1. The language callbacks read indices in the same order.
    const auto positionOf = [&](const std::optional<QString> &code) -> qint64 {
        if (!code)
            return -1;
        for (qsizetype i = 0; i < languages.size(); ++i) {
            if (languages.at(i).Code == code)
                return i;
        }
        return -1;
    };
    for (int row = 0; row < m_requestList.size(); ++row) {
        auto *cell = VLAddCorpusOneByOneTableCellView::cellNib();
        const VLMemorySaveCorporaHTTPRequest &request = m_requestList.at(row);
        const VLESCorpus pair =
            request.MemoryCopus && !request.MemoryCopus->isEmpty() ? request.MemoryCopus->first() : VLESCorpus();
        cell->srcContentTextField()->setText(pair.SrcText.value_or(QString()));
        cell->tgtContentTextField()->setText(pair.TgtText.value_or(QString()));
        cell->showLanguages(positionOf(request.SrcLangCode), positionOf(request.TgtLangCode));
        // Only row 0 carries the add button; every other row carries its own delete button.
        cell->controlButton()->setIcon(VLUtils::imageNamed(
            needCreateOperationForRow(row) ? QStringLiteral("popup_add") : QStringLiteral("popup_delete")));
        cell->setDelegate(this);
        const QModelIndex index = m_model->index(row, 0);
        // A screen reader reads the row's controls (the table exposes its cell widgets), each
        // named for its row.
        const QString number = QString::number(row + 1);
        // Names are one-based: row 0 is announced with 1.
        const QString rowName = localizedStringForKey(QStringLiteral("PairRow")).arg(number);
        m_model->setData(index, rowName, Qt::AccessibleTextRole);
        cell->setAccessibleName(rowName);
        cell->srcContentTextField()->setAccessibleName(
            localizedStringForKey(QStringLiteral("PairSourceTextName")).arg(number));
        cell->tgtContentTextField()->setAccessibleName(
            localizedStringForKey(QStringLiteral("PairTargetTextName")).arg(number));
        cell->srcLanguageCombobox()->setAccessibleName(
            localizedStringForKey(QStringLiteral("PairSourceLanguageName")).arg(number));
        cell->tgtLanguageCombobox()->setAccessibleName(
            localizedStringForKey(QStringLiteral("PairTargetLanguageName")).arg(number));
        // The add tip has no number; the remove tip names the row it removes.
        cell->controlButton()->setToolTip(needCreateOperationForRow(row)
                                              ? localizedStringForKey(QStringLiteral("AddPairRowTip"))
                                              : localizedStringForKey(QStringLiteral("RemovePairRowTip")).arg(number));
        m_ui->tableView->setIndexWidget(index, cell);
    }
}

void VLAddCorpusOneByOneWindowController::endEditing()
{
    // Takes focus from whatever widget in this window holds it before rows are read or rebuilt;
    // focus in other windows is left alone.
    QWidget *focused = QApplication::focusWidget();
    if (focused && m_ui && window()->isAncestorOf(focused))
        focused->clearFocus();
}

void VLAddCorpusOneByOneWindowController::setWindowHeight(int height)
{
    QWidget *shown = window();
    shown->resize(shown->width(), height);
    shown->update();
}

void VLAddCorpusOneByOneWindowController::addCorpusOneByOneTableCellViewDidTapControlButton(
    VLAddCorpusOneByOneTableCellView *cell)
{
    // Rows are sent by index during a run, so adding or removing one then is ignored.
    if (m_saving)
        return;
    endEditing();
    const int row = rowForView(cell);
    if (row < 0)
        return;
    const int height = window()->height();
    // Growth stops below bareWindowHeight + maximumGrownRows * rowHeight = 590: from 324 a first
    // add gives 457, and a second add would reach 590, so the height stays at 457.
    if (needCreateOperationForRow(row)) {
        m_requestList.append(createRequest());
        const int grown = height + rowHeight;
        if (grown < bareWindowHeight + maximumGrownRows * rowHeight)
            setWindowHeight(grown);
    } else {
        // The window shrinks only once two rows or fewer remain and only while staying above 191:
        // at 457, a removal that leaves two rows gives 324.
        m_requestList.removeAt(row);
        if (m_requestList.size() <= 2) {
            const int shrunk = height - rowHeight;
            if (shrunk > bareWindowHeight)
                setWindowHeight(shrunk);
        }
    }
    // The cell that asked goes with the reload, after its click has returned.
    reloadTable();
    // Shows the newest row after an add.
    m_ui->tableView->scrollToBottom();
    unsentTextDidChange();
}

void VLAddCorpusOneByOneWindowController::addCorpusOneByOneTableCellDidSelectSrcLanguageAtIndex(
    VLAddCorpusOneByOneTableCellView *cell, qint64 index)
{
    const int row = rowForView(cell);
    const QList<VLLanguage> languages = mainDataModel()->languageList();
    // The index is a position in languageList; an unmapped cell or an index outside the list
    // changes nothing.
    if (row < 0 || index < 0 || index >= languages.size())
        return;
    // Languages are not text, so unsent state is not reported again here.
    m_requestList[row].SrcLangCode = languages.at(index).Code;
}

void VLAddCorpusOneByOneWindowController::addCorpusOneByOneTableCellViewDidSelectTgtLanguageAtIndex(
    VLAddCorpusOneByOneTableCellView *cell, qint64 index)
{
    const int row = rowForView(cell);
    const QList<VLLanguage> languages = mainDataModel()->languageList();
    if (row < 0 || index < 0 || index >= languages.size())
        return;
    m_requestList[row].TgtLangCode = languages.at(index).Code;
}

void VLAddCorpusOneByOneWindowController::addCorpusOneByOneTableCellDidChangeSrcContentWithText(
    VLAddCorpusOneByOneTableCellView *cell, const QString &text)
{
    // An unmapped cell stores nothing, but unsent state is still reported.
    if (VLESCorpus *pair = pairOfRow(rowForView(cell)))
        pair->SrcText = text;
    unsentTextDidChange();
}

void VLAddCorpusOneByOneWindowController::addCorpusOneByOneTableCellViewDidChangeTgtContentWithText(
    VLAddCorpusOneByOneTableCellView *cell, const QString &text)
{
    if (VLESCorpus *pair = pairOfRow(rowForView(cell)))
        pair->TgtText = text;
    unsentTextDidChange();
}

void VLAddCorpusOneByOneWindowController::onCancelButtonAction()
{
    if (m_ui)
        endEditing();
    close();
}

void VLAddCorpusOneByOneWindowController::onConfirmButtonAction()
{
    window();
    // Ignored while a run is going or once the session has ended.
    if (m_saving || isSessionEnded())
        return;
    endEditing();
    // Any row with an empty side stops the save before anything is sent.
    if (!rowsComplete())
        return VLAlert::showAlertWithTips(localizedStringForKey(QStringLiteral("NoEmptyProject")),
                                          QStringLiteral("NoEmptyProject"));
    m_numberOfRequestDone = 0;
    m_numberOfOperationDone = 0;
    m_someGivenUp = false;
    // One false mark per row; replies set their row's mark to true.
    m_saved = QList<bool>(m_requestList.size(), false);
    m_saving = true;
    unsentTextDidChange();
    ProgressOverlay::showWaitingHUDFromView(window());
    // Sends the first row only; each reply sends the next.
    sendRequest();
}

void VLAddCorpusOneByOneWindowController::sendRequest()
{
    if (!m_saving)
        return;
    // With three rows, rows 0, 1 and 2 are sent in turn, and the fourth call ends the run.
    if (m_numberOfRequestDone >= m_requestList.size()) {
        saveRunDidEnd();
        return;
    }
    QPointer<VLAddCorpusOneByOneWindowController> self(this);
    KRRequestContext context;
    context.settle = [self](KRSettle settle) {
        // Passport expired, maintenance or logout: the run ends here and the rows stay.
        if (settle != KRSettle::Completed && self)
            self->saveRunDidStop();
    };
    // The row is captured by value, so its reply marks the row it was sent for.
    const qint64 row = m_numberOfRequestDone;
    VLMemoryHTTPManager().saveCorporaWithRequest(
        m_requestList.at(row),
        [self, row](const VLMemorySaveCorporaHTTPResponse &reply, const KRError &) {
            if (!self || !self->m_saving)
                return;
            // Every reply counts as done, saved or not, so the run always moves on to the next
            // row.
            ++self->m_numberOfRequestDone;
            if (reply.isSaved()) {
                ++self->m_numberOfOperationDone;
                self->m_saved[row] = true;
            }
            // A row given up on is not marked saved, but it is remembered so the host still hears
            // of the run.
            self->m_someGivenUp = self->m_someGivenUp || reply.gaveUp();
            self->sendRequest();
        },
        vlWithPageTimeout(std::move(context)));
}

void VLAddCorpusOneByOneWindowController::saveRunDidStop()
{
    // No summary is shown; rows and the marks made so far stay as they are.
    m_saving = false;
    ProgressOverlay::dismissFromView(window());
    workDidSettle();
}

void VLAddCorpusOneByOneWindowController::saveRunDidEnd()
{
    m_saving = false;
    ProgressOverlay::dismissFromView(window());
    const qint64 all = m_requestList.size();
    const qint64 saved = m_numberOfOperationDone;
    QString message;
    if (saved == all) {
        message = localizedStringForKey(QStringLiteral("CompareAddSuccess"));
    } else {
        // With three rows and two saved, the text reads part 1, then 3, then parts 2 and 3, then
        // 2, then part 4.
        message = QStringLiteral("%1%2%3%4%5%6")
                      .arg(localizedStringForKey(QStringLiteral("ApplyCompare-1")))
                      .arg(all)
                      .arg(localizedStringForKey(QStringLiteral("ApplyCompare-2")),
                           localizedStringForKey(QStringLiteral("ApplyCompare-3")))
                      .arg(saved)
                      .arg(localizedStringForKey(QStringLiteral("ApplyCompare-4")));
    }
    // The alert can outlast this controller, so self is checked after it.
    QPointer<VLAddCorpusOneByOneWindowController> self(this);
    if (saved == all)
        VLAlert::showInformationWithTips(message, QStringLiteral("CompareAddSuccess"));
    else
        VLAlert::showAlertWithTips(message, QStringLiteral("ApplyCompare"));
    if (!self)
        return;
    if (saved < all) {
        // The refused rows stay with their texts for another try; the saved ones go.
        QList<VLMemorySaveCorporaHTTPRequest> refused;
        for (qsizetype row = 0; row < m_requestList.size(); ++row) {
            if (!m_saved.value(row))
                refused.append(m_requestList.at(row));
        }
        m_requestList = refused;
        m_saved.clear();
        if (m_ui && !isSessionEnded()) {
            // The height is capped at two rows, with no floor and no notice: one refused row gives
            // 191 + 133 = 324.
            const int rows = int(std::min<qsizetype>(m_requestList.size(), maximumGrownRows - 1));
            setWindowHeight(bareWindowHeight + rows * rowHeight);
            reloadTable();
            // Closed during the run: the refused rows come back into view.
            showWindow();
        }
    } else {
        // Everything was saved: the window closes without asking about unsent text.
        closeWithoutAsking();
    }
    // The host hears of the run when rows were saved or a row's outcome is unknown; with no live
    // host the change is broadcast instead.
    if (saved > 0 || m_someGivenUp) {
        if (VLAddCorpusOneByOneWindowControllerDelegate *host = delegate())
            host->addCorpusOneByOneWindowControllerOperationDone(this);
        else
            Q_EMIT VLMemoryNotices::instance()->storesDidChange();
    }
    // Settles only if the controller still exists after the host was told.
    if (self)
        workDidSettle();
}

bool VLAddCorpusOneByOneWindowController::rowsComplete() const
{
    for (qsizetype row = 0; row < m_requestList.size(); ++row) {
        const auto &pairs = m_requestList.at(row).MemoryCopus;
        // A row without pairs counts as having both sides empty; an empty list passes.
        const VLESCorpus pair = pairs && !pairs->isEmpty() ? pairs->first() : VLESCorpus();
        // A blank is text: only an empty side is refused.
        if (pair.SrcText.value_or(QString()).isEmpty() || pair.TgtText.value_or(QString()).isEmpty())
            return false;
    }
    return true;
}

// Any text on either side of any pair counts, even blanks, unlike rowsComplete, which needs both
// sides filled.
bool VLAddCorpusOneByOneWindowController::hasUnsentText() const
{
    for (const VLMemorySaveCorporaHTTPRequest &request : m_requestList) {
        for (const VLESCorpus &pair : request.MemoryCopus.value_or(QList<VLESCorpus>())) {
            if (!pair.SrcText.value_or(QString()).isEmpty() || !pair.TgtText.value_or(QString()).isEmpty())
                return true;
        }
    }
    return false;
}

std::function<void()> VLAddCorpusOneByOneWindowController::unsentTextSender()
{
    // An empty function means the rows cannot be sent as they stand; otherwise the caller gets a
    // guarded confirm.
    if (!rowsComplete())
        return {};
    return [self = QPointer<VLAddCorpusOneByOneWindowController>(this)] {
        if (self)
            self->onConfirmButtonAction();
    };
}

void VLAddCorpusOneByOneWindowController::unsentTextWasLetGo()
{
    // Discards every row and goes back to one fresh row; the restored-rows notice is hidden.
    m_requestList = {createRequest()};
    m_saved.clear();
    if (m_notSavedLabel)
        m_notSavedLabel->hide();
    reloadTable();
}

void VLAddCorpusOneByOneWindowController::sessionDidEnd()
{
    // Rows typed and not on the server cannot be sent now: they wait for the account's next
    // sign-in, in memory only.
    QList<VLMemorySaveCorporaHTTPRequest> unsaved;
    QString account;
    for (qsizetype row = 0; row < m_requestList.size(); ++row) {
        // Rows saved in the last run are already on the server.
        if (m_saved.value(row))
            continue;
        const VLMemorySaveCorporaHTTPRequest &request = m_requestList.at(row);
        const QList<VLESCorpus> pairs = request.MemoryCopus.value_or(QList<VLESCorpus>());
        const VLESCorpus pair = pairs.isEmpty() ? VLESCorpus() : pairs.first();
        // Rows with both sides empty are not worth keeping.
        if (pair.SrcText.value_or(QString()).isEmpty() && pair.TgtText.value_or(QString()).isEmpty())
            continue;
        // The account is taken from the last kept row that has one; without any, it stays empty.
        account = pair.Account.value_or(account);
        unsaved.append(request);
    }
    if (!unsaved.isEmpty())
        VLAccountDrafts::keep(account, reopenKeyFor(m_memoryLang), QString(), unsaved);
    // The list is emptied before the table reloads, so the window shows no rows after the session.
    m_requestList.clear();
    m_saved.clear();
    reloadTable();
    // The base class runs last, after the rows are gone.
    VLMemoryWindowController::sessionDidEnd();
}
