/*
 * Runs the common-language picker: a grid of cells, one per language of the main data model, over
 * a working selection that reaches the user setting only through confirm. createWindow() copies
 * the language list and the user's selection first. windowDidLoad() then sets up the form, fills
 * the grid through reloadData() and the table-data methods, and fixes the table's width to its
 * widest cell. Each tick or untick comes back through didClickButtonStateChangeWithTableCellView()
 * and edits the working selection, capped at commonLanguageCount. Confirm saves the selection,
 * filling it up when short, tells the delegate and closes; cancel only closes.
 */
#include "VLCommonLanguageWindowController.h"

#include "app/ui/VLTextFit.h"
#include "app/state/VLMainDataModel.h"
#include "app/ui/VLAlert.h"
#include "app/ui/VLButtonStyle.h"
#include "app/ui/VLModalHost.h"
#include "ui_VLCommonLanguageWindowController.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTableWidget>

VLCommonLanguageWindowController::VLCommonLanguageWindowController(QObject *parent) : VLBasicWindowController(parent) {}

VLCommonLanguageWindowController::~VLCommonLanguageWindowController() = default;

VLCommonLanguageWindowControllerDelegate *VLCommonLanguageWindowController::delegate() const
{
    // A QObject delegate that has been destroyed reads as null through the QPointer; a plain
    // delegate is returned as it was set.
    if (m_delegateIsObject && !m_delegateObject)
        return nullptr;
    return m_delegate;
}

void VLCommonLanguageWindowController::setDelegate(VLCommonLanguageWindowControllerDelegate *delegate)
{
    m_delegate = delegate;
    // dynamic_cast gives null for a delegate that is not a QObject, so m_delegateIsObject stays
    // false and delegate() returns the raw pointer.
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    m_delegateIsObject = !m_delegateObject.isNull();
}

QTableWidget *VLCommonLanguageWindowController::languageTableView() const
{
    // m_ui exists only once windowDidLoad() has run.
    return m_ui ? m_ui->languageTableView : nullptr;
}

QPushButton *VLCommonLanguageWindowController::confirmButton() const
{
    return m_ui ? m_ui->confirmButton : nullptr;
}

QPushButton *VLCommonLanguageWindowController::cancelButton() const
{
    return m_ui ? m_ui->cancelButton : nullptr;
}

void VLCommonLanguageWindowController::windowWillLoad()
{
    VLMainDataModel *model = mainDataModel();
    m_languageDataSource = model->languageList();
    const std::shared_ptr<VLUserSetting> setting = model->userSetting();
    // With no user setting, the picker starts with nothing selected.
    m_selectLanguage = setting ? setting->selectedLanguageList() : QList<VLLanguage>();
}

QWidget *VLCommonLanguageWindowController::createWindow()
{
    // Copies the lists before the base class makes the window, so they are in place when the grid
    // is filled.
    windowWillLoad();
    return VLBasicWindowController::createWindow();
}

void VLCommonLanguageWindowController::windowDidLoad()
{
    QWidget *shown = window();
    m_ui = std::make_unique<Ui::VLCommonLanguageWindowController>();
    m_ui->setupUi(shown);

    QPalette palette = shown->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    shown->setPalette(palette);
    shown->setAutoFillBackground(true);

    shown->setWindowTitle(localizedStringForKey(QStringLiteral("TitleName")));
    m_ui->confirmButton->setText(localizedStringForKey(QStringLiteral("Confirm")));
    m_ui->cancelButton->setText(localizedStringForKey(QStringLiteral("Cancel")));
    VLButtonStyle::setBlueBackgroundColor(m_ui->confirmButton);
    VLButtonStyle::setGrayBackgroundColor(m_ui->cancelButton);

    QTableWidget *table = m_ui->languageTableView;
    table->setColumnCount(columnCount);
    // The header text is the column's identifier, which tableViewObjectValueForTableColumn() reads
    // back; column 2 gets "2".
    for (int column = 0; column < columnCount; ++column)
        table->setHorizontalHeaderItem(column, new QTableWidgetItem(QString::number(column)));
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    reloadData();
    // Wide enough for the longest name of the service's list, in the interface's language.
    int cellWidth = table->minimumWidth() / columnCount;
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < columnCount; ++column) {
            // The name's width is not part of the cell's hint: it gives way when space is short.
            if (const auto *cell = qobject_cast<VLLanguageTableCellView *>(table->cellWidget(row, column)))
                cellWidth = std::max(cellWidth, cell->sizeHint().width() + cell->nationalName()->sizeHint().width());
        }
    }
    // Each of the three columns gets cellWidth, plus the frame on both sides: a cellWidth of 150
    // and a frame of 1 give 452.
    table->setFixedWidth(cellWidth * columnCount + 2 * table->frameWidth());

    // The confirm alert is modal: run it once the click has been handled.
    VLModalHost::connectLater(m_ui->confirmButton, &QPushButton::clicked, this, [this] { confirmButtonAction(); });
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &VLCommonLanguageWindowController::cancelButtonAction);
    setEscapeButton(m_ui->cancelButton);
    setDefaultButton(m_ui->confirmButton);
    // Fixes the window at its size hint, so it keeps the size that suits the fixed-width table.
    shown->setFixedSize(shown->sizeHint());
}

void VLCommonLanguageWindowController::reloadData()
{
    QTableWidget *table = m_ui->languageTableView;
    const qint64 rows = numberOfRowsInTableView(table);
    // Drops the previous items so every place is filled afresh.
    table->clearContents();
    table->setRowCount(int(rows));
    for (int row = 0; row < rows; ++row) {
        table->setRowHeight(row, int(tableViewHeightOfRow(table, row)));
        for (int column = 0; column < table->columnCount(); ++column) {
            // A null cell means the place lies past the end of the list: 27 places with 20
            // languages leave the last 7 empty.
            if (VLLanguageTableCellView *cell = tableViewViewForTableColumn(table, column, row)) {
                // The cell widget draws the language; the item under it names the cell.
                auto *item = new QTableWidgetItem;
                item->setFlags(Qt::ItemIsEnabled);
                item->setData(Qt::AccessibleTextRole, cell->nationalName()->text());
                table->setItem(row, column, item);
                table->setCellWidget(row, column, cell);
            } else {
                // An empty place is nothing a screen reader can land on.
                auto *empty = new QTableWidgetItem;
                empty->setFlags(Qt::NoItemFlags);
                table->setItem(row, column, empty);
            }
        }
    }
}

qint64 VLCommonLanguageWindowController::numberOfRowsInTableView(QTableWidget *) const
{
    return rowCount;
}

qint64 VLCommonLanguageWindowController::tableViewHeightOfRow(QTableWidget *, qint64) const
{
    return rowHeight;
}

QString VLCommonLanguageWindowController::tableViewObjectValueForTableColumn(QTableWidget *tableView, int column,
                                                                             qint64 row) const
{
    // Falls back to the column index when the header is missing or its text is not a number.
    qint64 identifier = column;
    if (const QTableWidgetItem *header = tableView ? tableView->horizontalHeaderItem(column) : nullptr) {
        bool ok = false;
        const qint64 read = header->text().toLongLong(&ok);
        if (ok)
            identifier = read;
    }
    // Column 1, row 4 gives 1 + 3·4 = 13, which is the fourteenth language of the list.
    return QString::number(identifier + columnCount * row);
}

VLLanguageTableCellView *VLCommonLanguageWindowController::tableViewViewForTableColumn(QTableWidget *tableView,
                                                                                       int column, qint64 row)
{
    const QString position = tableViewObjectValueForTableColumn(tableView, column, row);
    const qint64 index = position.toLongLong();
    if (index < 0 || index >= m_languageDataSource.size())
        return nullptr;
    const VLLanguage &language = m_languageDataSource.at(index);
    VLLanguageTableCellView *cell = VLLanguageTableCellView::createCell();
    cell->setDelegate(this);
    // The position text travels with the cell; the click handler parses it back to find the
    // language.
    cell->setObjectValue(position);
    const QIcon flag = qvariant_cast<QIcon>(language.icon());
    const qreal ratio = tableView ? tableView->devicePixelRatioF() : 1.0;
    // A missing icon leaves the flag empty; otherwise the icon is drawn at the view's maximum size
    // and the table's device pixel ratio.
    cell->flagImageView()->setPixmap(flag.isNull() ? QPixmap()
                                                   : flag.pixmap(cell->flagImageView()->maximumSize(), ratio));
    cell->nationalName()->setTextFormat(Qt::PlainText);
    cell->nationalName()->setText(language.localName());
    cell->nationalName()->setToolTip(VLTextFit::plainToolTip(language.localName()));
    // The box shows whether the language is already in the working selection.
    cell->clickButton()->setChecked(m_selectLanguage.contains(language));
    // The box is what a keyboard reaches; the name beside it is only drawn.
    cell->clickButton()->setAccessibleName(language.localName());
    return cell;
}

void VLCommonLanguageWindowController::didClickButtonStateChangeWithTableCellView(VLLanguageTableCellView *cell)
{
    if (!cell)
        return;
    bool ok = false;
    const qint64 index = cell->objectValue().toString().toLongLong(&ok);
    // A position that is not a number, or that is out of range, is ignored.
    if (!ok || index < 0 || index >= m_languageDataSource.size())
        return;
    const VLLanguage &language = m_languageDataSource.at(index);
    switch (cell->clickButton()->checkState()) {
    case Qt::Checked:
        // At the cap the tick is undone at once, so the selection never grows past twelve: a
        // thirteenth tick is reverted and the alert is shown.
        if (m_selectLanguage.size() >= commonLanguageCount) {
            cell->clickButton()->setChecked(false);
            // Called from the box's click: the alert waits until the click is handled.
            VLModalHost::runLater(this, [this] {
                VLAlert::showAlertWithTips(localizedStringForKey(QStringLiteral("SelectUp")),
                                           QStringLiteral("SelectUp"));
            });
        } else if (!m_selectLanguage.contains(language)) {
            m_selectLanguage.append(language);
        }
        break;
    // removeAll() also clears the language if it somehow appears more than once.
    case Qt::Unchecked: m_selectLanguage.removeAll(language); break;
    default: break;
    }
}

void VLCommonLanguageWindowController::confirmButtonAction()
{
    // A second confirm, such as a queued click, does nothing.
    if (m_confirmed)
        return;
    m_confirmed = true;
    // The alert's modal loop can destroy the picker; self then becomes null, and the method stops
    // before it touches any member.
    const QPointer<VLCommonLanguageWindowController> self(this);
    // Twelve or more languages are saved as they are.
    if (m_selectLanguage.size() >= commonLanguageCount) {
        saveSelection(m_selectLanguage);
    } else {
        VLAlert alert;
        alert.setMessageText(localizedStringForKey(QStringLiteral("fillUp")));
        alert.setMessageKey(QStringLiteral("fillUp"));
        alert.addButtonWithTitle(localizedStringForKey(QStringLiteral("AlertSureButton")),
                                 VLAlert::ButtonRole::Dismiss);
        alert.runModal();
        if (!self)
            return;
        // Too few languages in the whole list: the previous selection stays.
        for (const VLLanguage &language : std::as_const(m_languageDataSource)) {
            if (m_selectLanguage.contains(language))
                continue;
            m_selectLanguage.append(language);
            if (m_selectLanguage.size() >= commonLanguageCount) {
                saveSelection(m_selectLanguage);
                break;
            }
        }
    }
    // The delegate is told even when the fill-up saved nothing.
    if (VLCommonLanguageWindowControllerDelegate *told = delegate())
        told->updateCommonLanguageWith(this);
    // The delegate's handler may have destroyed the picker, so self is checked again before
    // close().
    if (self)
        close();
}

void VLCommonLanguageWindowController::cancelButtonAction()
{
    close();
}

void VLCommonLanguageWindowController::saveSelection(const QList<VLLanguage> &list) const
{
    // Without a user setting, the selection is dropped and nothing is saved.
    if (const std::shared_ptr<VLUserSetting> setting = mainDataModel()->userSetting())
        setting->setSelectedLanguageList(list);
}
