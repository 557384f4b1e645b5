/*
 * Lists the user's personal memory stores a page at a time, filtered by name, language pair,
 * domain and a date range, and swaps in one store's detail page when its name is chosen. Each load
 * turns the filter widgets into a GetMemorysByPage request; a successful reply replaces
 * m_lastResponse, which every row lookup (clicks, keys, edit, delete) reads through
 * memoryLangList, and the table is rebuilt from it a few rows per timer turn. The pager is rebuilt
 * on a first-page load or when the record count moved, and a failed load puts it back on the page
 * whose rows are shown. Create and edit windows, like the shared store notices, reload the
 * selected page with the filters as they stand.
 */
#include "VLPersonalMemoryViewController.h"

#include "ui_VLPersonalMemoryViewController.h"

#include "VLMemoryClock.h"
#include "VLPersonalMemoryStoreLanguageTableCellView.h"

#include "api/managers/VLMemoryHTTPManager.h"
#include "editor/VLLoadAfterSaves.h"

#include "app/services/KREventService.h"
#include "app/services/VLWebSiteService.h"
#include "app/state/VLMainDataModel.h"
#include "app/ui/ProgressOverlay.h"
#include "app/ui/VLAlert.h"
#include "app/ui/VLCurrentRowMark.h"
#include "app/ui/VLButtonStyle.h"
#include "app/ui/VLPalette.h"
#include "app/ui/VLTextFit.h"
#include "app/ui/VLModalHost.h"
#include "app/util/VLDateUtils.h"
#include "app/util/VLStringUtils.h"

#include <QCalendarWidget>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTimer>

namespace {

// The format the date buttons show and the request carries; parsing a button's text with it also
// tells an empty or unset button apart, since that gives an invalid date.
const QString dateFormat = QStringLiteral("yyyy-MM-dd");

// The model's column order; it has to match columnIdentifierList and the titles built in
// viewDidLoad index by index.
enum Column { NameColumn, SourceColumn, TargetColumn, RegionColumn, CountColumn, DateColumn, OperationColumn };

// A row without a store gives a default-constructed one, so callers read IsDefault, MeName and Id
// without checking first.
VLTBMemory storeOf(const VLTBMemoryLang &memoryLang)
{
    return memoryLang.Memory.value_or(VLTBMemory());
}

} // namespace

// Each identifier is stored on its header item under Qt::UserRole, and the list's size sets the
// model's column count.
const QStringList &VLPersonalMemoryViewController::columnIdentifierList()
{
    static const QStringList identifiers{QStringLiteral("kColumnIdentifierMemoryName"),
                                         QStringLiteral("kColumnIdentifierSourceLanguage"),
                                         QStringLiteral("kColumnIdentifierTargetLanguage"),
                                         QStringLiteral("kColumnIdentifierRegion"),
                                         QStringLiteral("kColumnIdentifierFragmentCount"),
                                         QStringLiteral("kColumnIdentifierCreateTime"),
                                         QStringLiteral("kColumnIdentifierOperations")};
    return identifiers;
}

// The page is the domain manager's delegate from the start; the boxes the manager drives are only
// connected once the view loads.
VLPersonalMemoryViewController::VLPersonalMemoryViewController(QObject *parent)
    : VLPersonalMemoryPage(parent), m_domainComboBoxesManager(new VLDomainComboBoxesManager(0, this))
{
    m_domainComboBoxesManager->setDelegate(this);
}

VLPersonalMemoryViewController::~VLPersonalMemoryViewController()
{
    // The detail page's view is taken out of its host before the list page goes.
    clearSubViewControllers();
    // A window with a request on its way, or on screen, lives on without the page.
    VLMemoryWindowController::letGo(m_createMemoryWindowController);
    VLMemoryWindowController::letGo(m_editMemoryWindowController);
    // The pickers exist only after viewDidLoad; for a page whose view never loaded both pointers
    // are null and nothing was registered.
    for (QCalendarWidget *picker : {m_startDatePicker.data(), m_endDatePicker.data()}) {
        if (picker)
            KREventService::defaultService()->removeEventReceiver(this, picker);
    }
}

// The factory makes a fresh page each time the slot asks for one.
void VLPersonalMemoryViewController::registerPersonalMemoryPage()
{
    VLPersonalMemoryPageSlot::registerFactory([] { return std::make_unique<VLPersonalMemoryViewController>(); });
}

// Every widget accessor returns null until viewDidLoad has built m_ui.
QTableView *VLPersonalMemoryViewController::tableView() const
{
    return m_ui ? m_ui->tableView : nullptr;
}
QComboBox *VLPersonalMemoryViewController::sourceLanguageComboBox() const
{
    return m_ui ? m_ui->sourceLanguageComboBox : nullptr;
}
QComboBox *VLPersonalMemoryViewController::targetLanguageComboBox() const
{
    return m_ui ? m_ui->targetLanguageComboBox : nullptr;
}
QComboBox *VLPersonalMemoryViewController::firstRegionComboBox() const
{
    return m_ui ? m_ui->firstRegionComboBox : nullptr;
}
QComboBox *VLPersonalMemoryViewController::secondRegionComboBox() const
{
    return m_ui ? m_ui->secondRegionComboBox : nullptr;
}
QPushButton *VLPersonalMemoryViewController::startDateButton() const
{
    return m_ui ? m_ui->startDateButton : nullptr;
}
QPushButton *VLPersonalMemoryViewController::endDateButton() const
{
    return m_ui ? m_ui->endDateButton : nullptr;
}
QPushButton *VLPersonalMemoryViewController::queryButton() const
{
    return m_ui ? m_ui->queryButton : nullptr;
}
QPushButton *VLPersonalMemoryViewController::lookOverSampleButton() const
{
    return m_ui ? m_ui->lookOverSampleButton : nullptr;
}
QPushButton *VLPersonalMemoryViewController::createMemoryStoreButton() const
{
    return m_ui ? m_ui->createMemoryStoreButton : nullptr;
}
QLineEdit *VLPersonalMemoryViewController::memoryStoreNameTextField() const
{
    return m_ui ? m_ui->memoryStoreNameTextField : nullptr;
}

// The language boxes list these after their "All" entry, so box index k stands for entry k-1; the
// request reads the list again to map an index back to an Id.
QList<VLLanguage> VLPersonalMemoryViewController::languageList() const
{
    return mainDataModel()->languageList();
}

// Empty until the first successful load; table row i shows entry i, and each click, key and delete
// looks its row up here.
QList<VLTBMemoryLang> VLPersonalMemoryViewController::memoryLangList() const
{
    return m_lastResponse ? m_lastResponse->MemoryLangList.value_or(QList<VLTBMemoryLang>()) : QList<VLTBMemoryLang>();
}

void VLPersonalMemoryViewController::viewDidLoad()
{
    QWidget *page = view();
    // The form is built here, not in the constructor, which is why the accessors check m_ui.
    m_ui = std::make_unique<Ui::VLPersonalMemoryViewController>();
    m_ui->setupUi(page);
    m_pageSize = 10;
    page->setAutoFillBackground(true);
    page->setBackgroundRole(QPalette::Window);

    // Each picker is a hidden child of the page, moved under its button when shown and hidden
    // again rather than deleted.
    const auto makePicker = [this, page](const QString &name) {
        auto *calendar = new QCalendarWidget(page);
        calendar->setObjectName(name);
        calendar->setGridVisible(true);
        calendar->hide();
        connect(calendar, &QCalendarWidget::clicked, this,
                [this, calendar](const QDate &date) { onDataPickerAction(calendar, date); });
        // Escape closes the open picker only (a shortcut of a hidden widget never fires).
        auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), calendar);
        escape->setContext(Qt::WindowShortcut);
        connect(escape, &QShortcut::activated, this, [this, calendar] { removePicker(calendar); });
        return calendar;
    };
    m_startDatePicker = makePicker(QStringLiteral("startDatePicker"));
    m_endDatePicker = makePicker(QStringLiteral("endDatePicker"));

    // One model column per identifier; rows are added only by reloadTable.
    m_model = new QStandardItemModel(0, int(columnIdentifierList().size()), this);
    const QStringList titles{localizedStringForKey(QStringLiteral("MemoryName")),
                             localizedStringForKey(QStringLiteral("TableSrcLanguage")),
                             localizedStringForKey(QStringLiteral("TableTgtLanguage")),
                             localizedStringForKey(QStringLiteral("Domain")),
                             localizedStringForKey(QStringLiteral("NumberOfSentence")),
                             localizedStringForKey(QStringLiteral("CreatDate")),
                             localizedStringForKey(QStringLiteral("Action"))};
    for (int column = 0; column < titles.size(); ++column) {
        auto *header = new QStandardItem(titles.at(column));
        header->setData(columnIdentifierList().at(column), Qt::UserRole);
        m_model->setHorizontalHeaderItem(column, header);
    }
    QTableView *table = m_ui->tableView;
    table->setModel(m_model);
    table->setShowGrid(true);
    // One Tab stop: the arrows move the row, Return opens its store, Delete asks to delete it.
    // The current row is framed, not filled: its cells keep the colours they are readable in.
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setTabKeyNavigation(false);
    table->setFocusPolicy(Qt::StrongFocus);
    // The filter gives the table its keys (Return, Delete) and a current row on focus-in.
    table->installEventFilter(this);
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have one fixed height, since the cell widgets do not size them.
    table->verticalHeader()->setDefaultSectionSize(rowHeight);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->horizontalHeader()->setSectionsClickable(false);
    VLCurrentRowMark::attach(table);

    // The first load goes out before the language boxes are filled: their index of -1 fails the ">
    // 0" test, so the request carries no language filter, as "All" would.
    getMemoryListWithPageNumber(1);

    reloadLanguageBox(m_ui->sourceLanguageComboBox);
    reloadLanguageBox(m_ui->targetLanguageComboBox);
    // Both boxes are set to "All" before their change handlers are connected, so this first
    // selection raises no duplicate check.
    m_ui->sourceLanguageComboBox->setCurrentIndex(0);
    m_ui->targetLanguageComboBox->setCurrentIndex(0);
    // Each box passes itself and the other box, so a change is checked against the other one's
    // selection.
    connect(m_ui->sourceLanguageComboBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        languageSelectionDidChange(m_ui->sourceLanguageComboBox, m_ui->targetLanguageComboBox, index);
    });
    connect(m_ui->targetLanguageComboBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        languageSelectionDidChange(m_ui->targetLanguageComboBox, m_ui->sourceLanguageComboBox, index);
    });

    // The domain boxes start with no first or second domain, so the request leaves both domain
    // fields unset.
    m_domainComboBoxesManager->connectWithFirstDomainComboBox(m_ui->firstRegionComboBox, m_ui->secondRegionComboBox);
    m_domainComboBoxesManager->setFirstDomain(std::nullopt, std::nullopt);

    // Registered so a left click outside a picker reaches mouseLeftButtonDownOutsideView, which
    // hides it.
    KREventService::defaultService()->addEventReceiver(this, m_startDatePicker);
    KREventService::defaultService()->addEventReceiver(this, m_endDatePicker);

    // Windows and imports that outlived the page that opened them.
    connect(VLMemoryNotices::instance(), &VLMemoryNotices::storesDidChange, this, [this] { reloadIfShown(); });
    connect(VLMemoryNotices::instance(), &VLMemoryNotices::importDidEnd, this, [this] { reloadIfShown(); });

    settingNationalLanguage();

    // Wraps an action so it runs through VLModalHost::runLater instead of inside the click's own
    // handling; only the create button uses it.
    const auto later = [this](void (VLPersonalMemoryViewController::*action)()) {
        return [this, action] { VLModalHost::runLater(this, [this, action] { (this->*action)(); }); };
    };
    connect(m_ui->queryButton, &QPushButton::clicked, this, &VLPersonalMemoryViewController::onQueryButtonAction);
    connect(m_ui->lookOverSampleButton, &QPushButton::clicked, this,
            &VLPersonalMemoryViewController::onLookOverSampleButtonAction);
    connect(m_ui->createMemoryStoreButton, &QPushButton::clicked, this,
            later(&VLPersonalMemoryViewController::onCreateMemoryStoreButtonAction));
    // The calendar icons' tooltips name them for a screen reader too.
    m_ui->startDateButton->setToolTip(localizedStringForKey(QStringLiteral("StartDateTip")));
    m_ui->endDateButton->setToolTip(localizedStringForKey(QStringLiteral("EndDateTip")));
    connect(m_ui->startDateButton, &QPushButton::clicked, this,
            &VLPersonalMemoryViewController::onStartDateButtonAction);
    connect(m_ui->endDateButton, &QPushButton::clicked, this, &VLPersonalMemoryViewController::onEndDateButtonAction);
    // Return in the name field runs the same search as the query button, from page 1.
    connect(m_ui->memoryStoreNameTextField, &QLineEdit::returnPressed, this,
            &VLPersonalMemoryViewController::onQueryButtonAction);
}

void VLPersonalMemoryViewController::settingNationalLanguage()
{
    // Plain text, so any markup characters in a localized string show as they are.
    for (QLabel *label : {m_ui->personalTitleTextField, m_ui->explainTextField, m_ui->memoryStoreNameLabel,
                          m_ui->sourceLanguageLabel, m_ui->targetLanguageLabel, m_ui->regionLabel, m_ui->dateLabel})
        label->setTextFormat(Qt::PlainText);
    m_ui->personalTitleTextField->setText(localizedStringForKey(QStringLiteral("PersonalMemory")));
    QFont title = m_ui->personalTitleTextField->font();
    title.setBold(true);
    m_ui->personalTitleTextField->setFont(title);
    m_ui->explainTextField->setText(localizedStringForKey(QStringLiteral("Explain")));
    m_ui->memoryStoreNameLabel->setText(localizedStringForKey(QStringLiteral("MemoryName")));
    m_ui->sourceLanguageLabel->setText(localizedStringForKey(QStringLiteral("SourceLanguage")));
    m_ui->targetLanguageLabel->setText(localizedStringForKey(QStringLiteral("TargetLanguage")));
    m_ui->regionLabel->setText(localizedStringForKey(QStringLiteral("Domain")));
    m_ui->dateLabel->setText(localizedStringForKey(QStringLiteral("Date")));
    m_ui->queryButton->setText(localizedStringForKey(QStringLiteral("CheckButton")));
    m_ui->lookOverSampleButton->setText(localizedStringForKey(QStringLiteral("CheckSample")));
    m_ui->createMemoryStoreButton->setText(localizedStringForKey(QStringLiteral("CreatMemory")));
    // For this one system-language setting, both buttons get a 130-pixel minimum width.
    if (mainDataModel()->appSetting()->systemLanguage() == 2) {
        m_ui->lookOverSampleButton->setMinimumWidth(130);
        m_ui->createMemoryStoreButton->setMinimumWidth(130);
    }
    VLButtonStyle::setBlueBackgroundColor(m_ui->queryButton);
    VLButtonStyle::setBlueBackgroundColor(m_ui->lookOverSampleButton);
    VLButtonStyle::setBlueBackgroundColor(m_ui->createMemoryStoreButton);
}

void VLPersonalMemoryViewController::clearSubViewControllers()
{
    // Only a detail page whose view was built has anything to detach; hiding and unparenting takes
    // it out of the host it was added to.
    if (m_personalMemoryDetailViewController && m_personalMemoryDetailViewController->isViewLoaded()) {
        QWidget *detail = m_personalMemoryDetailViewController->view();
        detail->hide();
        detail->setParent(nullptr);
    }
}

// ---- filters -------------------------------------------------------------------------------

void VLPersonalMemoryViewController::reloadLanguageBox(QComboBox *box)
{
    // Signals are blocked so refilling the box never runs languageSelectionDidChange.
    const QSignalBlocker blocker(box);
    box->clear();
    box->addItem(localizedStringForKey(QStringLiteral("All")));
    for (const VLLanguage &language : languageList())
        box->addItem(language.localName());
    // No selection is left; the caller chooses one.
    box->setCurrentIndex(-1);
}

void VLPersonalMemoryViewController::languageSelectionDidChange(QComboBox *changed, QComboBox *other, int index)
{
    // "All" never clashes, so both boxes may show it. For example, if the target box shows index 3
    // and the source box is set to 3, the alert shows and the source box goes back to 0.
    if (index == 0 || other->currentIndex() != index)
        return;
    // The alert and the revert wait until the box's own handling is over.
    QPointer<QComboBox> box(changed);
    VLModalHost::runLater(this, [this, box] {
        VLAlert::showAlertWithTips(localizedStringForKey(QStringLiteral("LanguageRepet")),
                                   QStringLiteral("LanguageRepet"));
        if (box)
            box->setCurrentIndex(0);
    });
}

// Builds the request from what the widgets show right now, not from the last search, so an edited
// but unsubmitted filter also applies to a reload of the selected page.
VLMemoryGetMemorysByPageRequest VLPersonalMemoryViewController::memoryListRequestWithPageNumber(qint64 page) const
{
    VLMemoryGetMemorysByPageRequest request;
    // Before the view loads, the request has no filters, no account and no page.
    if (!m_ui)
        return request;
    const QString name = m_ui->memoryStoreNameTextField->text();
    if (!name.isEmpty())
        request.MeName = name;
    const QList<VLLanguage> languages = languageList();
    // Index 0 is "All" and -1 is no selection, and neither sets a filter; index k maps to
    // languages[k-1], so target index 2 sends the Id of languages.at(1).
    const int source = m_ui->sourceLanguageComboBox->currentIndex();
    if (source > 0 && source - 1 < languages.size())
        request.SrcLang = qint32(languages.at(source - 1).Id);
    const int target = m_ui->targetLanguageComboBox->currentIndex();
    if (target > 0 && target - 1 < languages.size())
        request.TgtLang = qint32(languages.at(target - 1).Id);
    if (const std::optional<VLDomain> &first = m_domainComboBoxesManager->firstDomain())
        request.DomainFirst = QString::number(first->Code);
    if (const std::optional<VLDomain> &second = m_domainComboBoxesManager->secondDomain())
        request.DomainSecond = QString::number(second->Code);
    const QString start = m_ui->startDateButton->text();
    if (!start.isEmpty())
        request.StartTime = start;
    const QString end = m_ui->endDateButton->text();
    if (!end.isEmpty()) {
        // The day after, by the calendar: the stores of the end date itself are included.
        const QDate endDate = QDate::fromString(end, dateFormat);
        if (endDate.isValid())
            request.EndTime = endDate.addDays(1).toString(dateFormat);
    }
    // Sent only when a current user exists; otherwise the account field stays unset.
    if (const std::optional<VLUserInfo> user = mainDataModel()->currentUser())
        request.Account = user->Account;
    // The page number and page size go out as 32-bit values, with the page numbered from 1 as the
    // pager gives it.
    request.From = qint32(page);
    request.Limit = qint32(m_pageSize);
    // Results are ordered by CreateDate with the value -1.
    request.Orderby = QJsonObject{{QStringLiteral("CreateDate"), -1}};
    return request;
}

// The progress HUD covers the page's host when there is one, otherwise the page itself.
QWidget *VLPersonalMemoryViewController::overlayView()
{
    QWidget *page = view();
    return page->parentWidget() ? page->parentWidget() : page;
}

void VLPersonalMemoryViewController::getMemoryListWithPageNumber(qint64 page)
{
    // Held as a QPointer, so a covered widget deleted before the reply arrives reads as null.
    QPointer<QWidget> covered = overlayView();
    ProgressOverlay::showWaitingHUDFromView(covered);
    const VLMemoryGetMemorysByPageRequest request = memoryListRequestWithPageNumber(page);
    QPointer<VLPersonalMemoryViewController> self(this);
    KRRequestContext context;
    // For any settle other than Completed, the HUD is dismissed and the pager returns to the rows
    // shown; a completed request is left to the reply handler below.
    context.settle = [self, covered](KRSettle settle) {
        if (settle == KRSettle::Completed)
            return;
        ProgressOverlay::dismissFromView(covered);
        if (self)
            self->pageDidNotLoad();
    };
    VLMemoryHTTPManager().GetMemorysByPageWithRequest(
        request,
        [self, covered, page](const VLMemoryGetMemorysByPageResponse &reply, const KRError &error) {
            ProgressOverlay::dismissFromView(covered);
            if (!self)
                return;
            // On any failure the pager is put back first. The alert then uses the reply when the
            // reply failed or the error has no text, and the error's own description otherwise.
            if (!reply.isSuccess() || error)
                self->pageDidNotLoad();
            if (!reply.isSuccess())
                return VLAlert::showAlertWithHttpResponse(reply);
            if (error) {
                if (error->localizedDescription.isEmpty())
                    return VLAlert::showAlertWithHttpResponse(reply);
                return VLAlert::showAlertWithTips(error->localizedDescription);
            }
            // Stored before reloadTable, which reads the rows through memoryLangList.
            self->m_lastResponse = reply;
            self->reloadTable();
            // A page-1 load is a new search, so it always gets a new pager. On another page, a
            // nonzero result from initTabController is a page to load instead, and that load
            // replaces the rows just filled.
            if (page == 1) {
                self->initTabController(reply.RecordCount, 1);
            } else if (reply.RecordCount != self->pagerRecordCount()) {
                // The count moved under the pager (a delete, an edit elsewhere): a new pager on
                // the same page, or on the last page when this one is gone.
                if (const qint64 last = self->initTabController(reply.RecordCount, page))
                    return self->getMemoryListWithPageNumber(last);
            }
            // Recorded only after a successful load, so pageDidNotLoad can restore exactly these
            // values.
            self->m_shownPage = self->selectedPage();
            self->m_shownPageSize = self->m_pageSize;
            // The signal waits for every row's widgets, which can take several timer turns, and is
            // dropped if the page is gone by then.
            self->afterTableFilled([self, page] {
                if (self)
                    Q_EMIT self->memoryListDidLoad(page);
            });
        },
        vlWithPageTimeout(std::move(context)));
}

// Returns rebuildPager's result; getMemoryListWithPageNumber loads that page when it is nonzero.
qint64 VLPersonalMemoryViewController::initTabController(qint64 recordCount, qint64 page)
{
    // The new pager goes into the bar's layout: put in the old one's place it would take that
    // one's size, none at all for a list that had no rows.
    dropPager();
    return rebuildPager(m_ui->pagerLayout, this, m_pageSize, recordCount, page);
}

// For example, with 10 rows shown on page 1, choosing 20 per page starts a load; if that load
// fails, m_pageSize goes back to 10, so the next load asks for the size still on screen.
void VLPersonalMemoryViewController::pageDidNotLoad()
{
    // The pager goes back to the rows on show, as the size box does.
    m_pageSize = m_shownPageSize;
    VLLoadAfterSaves::showPageInPager(tabController(), m_shownPage, m_shownPageSize);
}

// Uses the pager's page and the current m_pageSize, with the filters as the widgets now show them.
void VLPersonalMemoryViewController::reloadSelectedPage()
{
    getMemoryListWithPageNumber(selectedPage());
}

// Called by the pager; the size is stored before the load because the request reads m_pageSize.
// The newSize flag plays no part.
void VLPersonalMemoryViewController::reloadPage(qint64 page, qint64 pageSize, bool)
{
    m_pageSize = pageSize;
    getMemoryListWithPageNumber(page);
}

// Always page 1, so a new search also rebuilds the pager.
void VLPersonalMemoryViewController::onQueryButtonAction()
{
    getMemoryListWithPageNumber(1);
}

void VLPersonalMemoryViewController::onLookOverSampleButtonAction()
{
    VLWebSiteService::sharedService()->openWebSiteForCheckMemoryExample();
}

// ---- dates ---------------------------------------------------------------------------------

QPushButton *VLPersonalMemoryViewController::buttonOfPicker(const QCalendarWidget *picker) const
{
    // Maps a picker to its button; anything else gives null, which onDataPickerAction takes as a
    // click to ignore.
    if (!m_ui || !picker)
        return nullptr;
    return picker == m_startDatePicker ? m_ui->startDateButton
        : picker == m_endDatePicker    ? m_ui->endDateButton
                                       : nullptr;
}

void VLPersonalMemoryViewController::onStartDateButtonAction()
{
    showDatePicker(m_startDatePicker, m_ui->startDateButton);
}

void VLPersonalMemoryViewController::onEndDateButtonAction()
{
    showDatePicker(m_endDatePicker, m_ui->endDateButton);
}

// Opening a picker on an empty button first writes today's date into it, so that date becomes a
// filter even if the picker is closed without a click.
void VLPersonalMemoryViewController::showDatePicker(QCalendarWidget *picker, QPushButton *button)
{
    if (!picker || !button)
        return;
    QWidget *page = view();
    if (button->text().isEmpty()) {
        const QDate today = VLMemoryClock::now().date();
        button->setText(today.toString(dateFormat));
    }
    // The picker opens on the date the button shows; unreadable text leaves the picker's own
    // selection unchanged.
    const QDate shown = QDate::fromString(button->text(), dateFormat);
    if (shown.isValid()) {
        const QSignalBlocker blocker(picker);
        picker->setSelectedDate(shown);
    }
    picker->adjustSize();
    // Centred under the button and kept inside the page. For example, with an 800-wide page, a
    // 300-wide picker and the button centred at 700, x = 550 is clamped to 500, one pixel below
    // the button.
    const QRect frame(button->mapTo(page, QPoint(0, 0)), button->size());
    int x = frame.center().x() - picker->width() / 2;
    x = std::clamp(x, 0, std::max(0, page->width() - picker->width()));
    picker->move(x, frame.bottom() + 1);
    picker->show();
    picker->raise();
}

// The new date is written first, then the pair is checked. Whichever button was just set is the
// one cleared, so picking a start after the end clears the start, and picking an end before the
// start clears the end.
void VLPersonalMemoryViewController::onDataPickerAction(QCalendarWidget *picker, const QDate &date)
{
    QPushButton *button = buttonOfPicker(picker);
    if (!button)
        return;
    button->setText(date.toString(dateFormat));
    // Compared as the dates the buttons show: a same-day range is a range.
    const QDate start = QDate::fromString(m_ui->startDateButton->text(), dateFormat);
    const QDate end = QDate::fromString(m_ui->endDateButton->text(), dateFormat);
    if (start.isValid() && end.isValid() && end < start) {
        button->setText(QString());
        VLModalHost::runLater(this, [this] {
            VLAlert::showAlertWithTips(localizedStringForKey(QStringLiteral("EndDateSize")),
                                       QStringLiteral("EndDateSize"));
        });
    }
    // The picker closes whether or not the date was kept.
    removePicker(picker);
}

// Only hidden, so the same picker and its Escape shortcut are used again next time.
void VLPersonalMemoryViewController::removePicker(QCalendarWidget *picker)
{
    if (picker)
        picker->hide();
}

// Only the picker the click landed outside of is hidden; other widgets registered with the service
// are ignored.
void VLPersonalMemoryViewController::mouseLeftButtonDownOutsideView(QWidget *view)
{
    if (view == m_startDatePicker)
        removePicker(m_startDatePicker);
    else if (view == m_endDatePicker)
        removePicker(m_endDatePicker);
}

// ---- the table -----------------------------------------------------------------------------

QStringList VLPersonalMemoryViewController::getLanguageNameListWithTBMemoryLang(const VLTBMemoryLang &memoryLang) const
{
    // Starts with "All", as the cell's box shows its first entry. Each group adds its source and
    // target, numbers the data model does not know are skipped, and repeats are dropped by name,
    // so groups A→B and B→A give "All", A, B.
    QStringList names{localizedStringForKey(QStringLiteral("All"))};
    const auto add = [&](qint32 number) {
        const std::optional<VLLanguage> language = mainDataModel()->getLanguageWithNo(number);
        if (!language)
            return;
        const QString name = language->localName();
        if (!names.contains(name))
            names.append(name);
    };
    for (const VLTBMemoryGroup &group : memoryLang.MemoryGroup.value_or(QList<VLTBMemoryGroup>())) {
        add(group.SrcLangNo);
        add(group.TgtLangNo);
    }
    return names;
}

// The generation bump makes any timer left from an earlier fill do nothing. The current row is
// read before the old rows go, because removing them clears it.
void VLPersonalMemoryViewController::reloadTable()
{
    if (!m_model)
        return;
    ++m_fillGeneration;
    m_fillRows = memoryLangList();
    m_filledRows = 0;
    const int current = m_ui->tableView->currentIndex().row();
    m_model->removeRows(0, m_model->rowCount());
    // The rows exist but stay empty until fillSomeRows puts in their items and widgets.
    m_model->setRowCount(int(m_fillRows.size()));
    // A keyboard user stays on the same line of the new rows.
    if (current >= 0 && m_model->rowCount() > 0 && m_ui->tableView->hasFocus())
        m_ui->tableView->setCurrentIndex(m_model->index(std::min(current, m_model->rowCount() - 1), NameColumn));
    fillSomeRows();
}

// A few rows at a time, the rest after the events that wait: a page of 20 rows of cell widgets
// built at once froze the window for a tenth of a second.
void VLPersonalMemoryViewController::fillSomeRows()
{
    // Rows are filled until 15 ms have passed, and at least one row is filled per turn; the rest
    // wait for a 1 ms timer that runs only if no newer reloadTable has started.
    QElapsedTimer clock;
    clock.start();
    while (m_filledRows < m_fillRows.size()) {
        fillRow(int(m_filledRows), m_fillRows.at(m_filledRows));
        ++m_filledRows;
        if (m_filledRows < m_fillRows.size() && clock.elapsed() >= 15) {
            // A real timer, not a queued call: queued calls run in the same pass as the reply,
            // before the window's timers and paints get a turn.
            QTimer::singleShot(1, this, [this, generation = m_fillGeneration] {
                if (generation == m_fillGeneration)
                    fillSomeRows();
            });
            return;
        }
    }
    // The list is emptied before the callbacks run, so a callback that queues another one lands in
    // a fresh list. A callback queued during an earlier fill that was replaced runs when the
    // latest fill ends.
    for (auto &then : std::exchange(m_afterFill, {}))
        then();
}

// Runs the callback at once when the fill is done, which includes a reply with no rows; otherwise
// it waits for fillSomeRows to finish.
void VLPersonalMemoryViewController::afterTableFilled(std::function<void()> then)
{
    if (m_filledRows >= m_fillRows.size())
        return then();
    m_afterFill.push_back(std::move(then));
}

void VLPersonalMemoryViewController::fillRow(int row, const VLTBMemoryLang &memoryLang)
{
    const VLTBMemory store = storeOf(memoryLang);
    // Even rows get the light tint and odd rows white, set on the items because the cell widgets
    // sit on top of them.
    const QColor tint = row % 2 == 0 ? QColor::fromRgbF(0.976f, 0.976f, 0.976f, 1.0f) : QColor(Qt::white);
    for (int column = 0; column < m_model->columnCount(); ++column) {
        auto *item = new QStandardItem;
        item->setBackground(tint);
        // Selectable: a screen reader hears the row the keys are on as the focused one.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_model->setItem(row, column, item);
    }
    const auto normalCell = [this](const QString &text) {
        auto *cell = new VLPersonalMemoryStoreNormalTableCellView;
        VLTextFit::setElidedText(cell->titleButton(), text);
        cell->setDelegate(this);
        return cell;
    };
    // A default store shows the localized default name instead of its own MeName.
    const QString name = store.IsDefault != 0 ? localizedStringForKey(QStringLiteral("DefaultMemory"))
                                              : store.MeName.value_or(QString());
    const QStringList languages = getLanguageNameListWithTBMemoryLang(memoryLang);
    // What a screen reader says of each cell: the text it shows.
    const QString domain = VLUtils::titleForDomainCode(store.Domain);
    const QString count = QString::number(store.MemoryCorpusCount);
    const QString created = VLUtils::changeNSStringFromYearToSecondWithStr(store.CreateDate);
    // The list minus its leading "All", so "All", X, Y gives "X, Y"; a store with no known
    // languages is read as "All". The source and target columns are given the same text.
    const QString languageNames =
        languages.size() > 1 ? languages.mid(1).join(QStringLiteral(", ")) : languages.value(0);
    const QStringList cellNames{
        name, languageNames, languageNames, domain, count, created, localizedStringForKey(QStringLiteral("Action"))};
    for (int column = 0; column < m_model->columnCount(); ++column)
        m_model->item(row, column)->setData(cellNames.value(column), Qt::AccessibleTextRole);
    VLPersonalMemoryStoreNormalTableCellView *nameCell = normalCell(name);
    VLButtonStyle::setUnderLineAndTitleColor(nameCell->titleButton(), VLPalette::secondaryText(), 14);
    // A store with a MemoryCorpusCount below 1 gets the empty-store tip; setting the text again
    // here adds that tip to the name cell.
    const QString tip = store.MemoryCorpusCount < 1 ? localizedStringForKey(QStringLiteral("MemoryEmptyTips"))
                                                    : localizedStringForKey(QStringLiteral("MemoryNotEmptyTips"));
    VLTextFit::setElidedText(nameCell->titleButton(), name, tip);
    QTableView *table = m_ui->tableView;
    table->setIndexWidget(m_model->index(row, NameColumn), nameCell);

    // Both language columns show the same list of every language the store's groups name.
    for (const int column : {int(SourceColumn), int(TargetColumn)}) {
        auto *cell = new VLPersonalMemoryStoreLanguageTableCellView;
        cell->updateLanguageNameList(languages);
        table->setIndexWidget(m_model->index(row, column), cell);
    }
    table->setIndexWidget(m_model->index(row, RegionColumn), normalCell(domain));
    table->setIndexWidget(m_model->index(row, CountColumn), normalCell(count));
    table->setIndexWidget(m_model->index(row, DateColumn), normalCell(created));

    auto *operations = new VLPersonalMemoryStoreOperationTableCellView;
    operations->setDelegate(this);
    // The default store cannot be edited or deleted, and the Delete key in eventFilter follows the
    // same rule.
    operations->editButton()->setEnabled(store.IsDefault == 0);
    operations->deleteButton()->setEnabled(store.IsDefault == 0);
    table->setIndexWidget(m_model->index(row, OperationColumn), operations);
}

// Null for a row or column outside the model, and for a cell with no widget.
QWidget *VLPersonalMemoryViewController::cellAt(int row, int column) const
{
    if (!m_model || row < 0 || row >= m_model->rowCount() || column < 0 || column >= m_model->columnCount())
        return nullptr;
    return m_ui->tableView->indexWidget(m_model->index(row, column));
}

// Scans every cell of every row for the widget; the column is written only when a match is found,
// and -1 means the widget is not in the table.
int VLPersonalMemoryViewController::rowForView(const QWidget *cell, int *column) const
{
    if (!m_model || !cell)
        return -1;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        for (int c = 0; c < m_model->columnCount(); ++c) {
            if (m_ui->tableView->indexWidget(m_model->index(row, c)) == cell) {
                if (column)
                    *column = c;
                return row;
            }
        }
    }
    return -1;
}

bool VLPersonalMemoryViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_ui || watched != m_ui->tableView)
        return VLPersonalMemoryPage::eventFilter(watched, event);
    QTableView *table = m_ui->tableView;
    // Gives the arrows a starting row when the table is entered by keyboard with no current row.
    if (event->type() == QEvent::FocusIn && !table->currentIndex().isValid() && m_model->rowCount() > 0)
        table->setCurrentIndex(m_model->index(0, NameColumn));
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const int row = table->currentIndex().row();
    const QList<VLTBMemoryLang> rows = memoryLangList();
    // Only unmodified keys are handled, with the keypad flag allowed, so Enter on the keypad
    // works; anything else, or a current row past the loaded rows, goes on to the table.
    if ((key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) != Qt::NoModifier || row < 0
        || row >= rows.size())
        return false;
    // The store is copied before the deferred open, so a reload in between cannot change which
    // store opens.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        const VLTBMemoryLang memoryLang = rows.at(row);
        VLModalHost::runLater(this, [this, memoryLang] { openStore(memoryLang); });
        return true;
    }
    if (key->key() == Qt::Key_Delete) {
        // As the row's bin: not for the default store.
        if (storeOf(rows.at(row)).IsDefault == 0) {
            const VLTBMemoryLang memoryLang = rows.at(row);
            VLModalHost::runLater(this, [this, memoryLang] { confirmAndDeleteMemory(memoryLang); });
        }
        // Delete is consumed even on the default store, so the table does nothing else with it.
        return true;
    }
    return false;
}

void VLPersonalMemoryViewController::personalMemoryStoreNormalTableCellViewDidTapTitleButton(
    VLPersonalMemoryStoreNormalTableCellView *cell)
{
    int column = -1;
    const int row = rowForView(cell, &column);
    const QList<VLTBMemoryLang> rows = memoryLangList();
    // Only the name cell opens a store; clicks on the domain, count and date cells land here too
    // and are ignored.
    if (column != NameColumn || row < 0 || row >= rows.size())
        return;
    openStore(rows.at(row));
}

void VLPersonalMemoryViewController::openStore(const VLTBMemoryLang &memoryLang)
{
    if (!m_ui)
        return;
    QWidget *page = view();
    QWidget *host = page->parentWidget();
    // Any earlier detail page's view is detached before the new page replaces it.
    clearSubViewControllers();
    m_personalMemoryDetailViewController = vlCreatePersonalMemoryDetailPage(memoryLang);
    QWidget *detail = m_personalMemoryDetailViewController->view();
    page->hide();
    // The detail view joins the host's layout when there is one, or else covers the host's whole
    // area; with no host it has no parent and so shows as a window of its own.
    if (host) {
        if (host->layout()) {
            host->layout()->addWidget(detail);
        } else {
            detail->setParent(host);
            detail->setGeometry(host->rect());
        }
    }
    detail->show();
}

void VLPersonalMemoryViewController::personalMemoryStoreOperationTableCellViewDidTapEditButton(
    VLPersonalMemoryStoreOperationTableCellView *cell)
{
    const int row = rowForView(cell);
    const QList<VLTBMemoryLang> rows = memoryLangList();
    if (row < 0 || row >= rows.size())
        return;
    // The same store again brings its window forward; another store gets a window of its own.
    const std::optional<QString> id = rows.at(row).Memory.value_or(VLTBMemory()).Id;
    // Stores are compared by Id, and an existing window is only raised when raiseShown accepts it.
    if (m_editMemoryWindowController && m_editMemoryWindowController->memory().Memory.value_or(VLTBMemory()).Id == id
        && raiseShown(m_editMemoryWindowController.get()))
        return;
    // Any previous edit window is handed to letGo before the new one replaces the pointer.
    VLMemoryWindowController::letGo(m_editMemoryWindowController);
    m_editMemoryWindowController = std::make_unique<VLEditMemoryWindowController>(rows.at(row));
    m_editMemoryWindowController->setDelegate(this);
    // The owner is the window holding the page, not the page itself.
    m_editMemoryWindowController->setOwnerWindow(view()->window());
    m_editMemoryWindowController->showWindow();
}

// A window counts when it is on screen or still busy with a request, and not when its session has
// ended.
bool VLPersonalMemoryViewController::raiseShown(VLMemoryWindowController *controller)
{
    // Also when it was closed while its request is on its way: its outcome is still to come.
    if (!controller || !(controller->isShown() || controller->isBusy()) || controller->isSessionEnded())
        return false;
    controller->showWindow();
    return true;
}

// A hidden page, for example while a store's detail page is open, skips the reload.
void VLPersonalMemoryViewController::reloadIfShown()
{
    if (m_ui && view()->isVisible())
        reloadSelectedPage();
}

// The page's own window is tried first, then any create window registered under the key for no
// store; a new window is made only when neither can be raised.
void VLPersonalMemoryViewController::onCreateMemoryStoreButtonAction()
{
    // Also the one a page since rebuilt opened.
    if (raiseShown(m_createMemoryWindowController.get())
        || raiseShown(
            VLMemoryWindowController::openWindowFor(VLCreateMemoryWindowController::reopenKeyFor(std::nullopt))))
        return;
    VLMemoryWindowController::letGo(m_createMemoryWindowController);
    m_createMemoryWindowController = std::make_unique<VLCreateMemoryWindowController>();
    m_createMemoryWindowController->setDelegate(this);
    m_createMemoryWindowController->setOwnerWindow(view()->window());
    m_createMemoryWindowController->showWindow();
}

// The created store shows up under the filters as the widgets now stand, on the selected page.
void VLPersonalMemoryViewController::createMemoryWindowControllerCreateDone(VLCreateMemoryWindowController *)
{
    reloadSelectedPage();
}

void VLPersonalMemoryViewController::editMemoryWindowControllerEditDone(VLEditMemoryWindowController *)
{
    reloadSelectedPage();
}

// The click is handled after the button's own handling returns.
void VLPersonalMemoryViewController::personalMemoryStoreOperationTableCellViewDidTapDeleteButton(
    VLPersonalMemoryStoreOperationTableCellView *cell)
{
    const int row = rowForView(cell);
    const QList<VLTBMemoryLang> rows = memoryLangList();
    if (row < 0 || row >= rows.size())
        return;
    // The store of the row clicked, whatever a load does to the rows while the question is up.
    const VLTBMemoryLang memoryLang = rows.at(row);
    VLModalHost::runLater(this, [this, memoryLang] { confirmAndDeleteMemory(memoryLang); });
}

// The message is the localized question followed by the store's name, or an empty name when the
// store has none. runModal blocks here, and the page is checked afterwards because it may be
// deleted while the question is up.
void VLPersonalMemoryViewController::confirmAndDeleteMemory(const VLTBMemoryLang &memoryLang)
{
    const VLTBMemory store = storeOf(memoryLang);
    const QString message = QStringLiteral("%1 %2 ?").arg(localizedStringForKey(QStringLiteral("ConfirmDelect")),
                                                          store.MeName.value_or(QString()));
    VLAlert question = VLAlert::showAlertWithButtonsAndMessage(message);
    question.setMessageKey(QStringLiteral("ConfirmDelect"));
    QPointer<VLPersonalMemoryViewController> self(this);
    // Only OK deletes: Escape, the close button and a question gone under it are Cancel.
    if (question.runModal() != VLModalResponse::FirstButton || !self)
        return;
    // Only the store's Id is sent; the error argument of the reply handler plays no part, as only
    // the reply's success is checked.
    VLMemoryRemoveDocsHTTPRequest request;
    request.MemoryIds = store.Id;
    VLMemoryHTTPManager().RemoveDocsWithRequest(
        request,
        [self](const VLMemoryRemoveDocsHTTPResponse &reply, const KRError &) {
            if (!self)
                return;
            // A failed delete shows the reply's text, then hands the reply to vlReloadIfGivenUp.
            if (!reply.isSuccess()) {
                VLAlert::showAlertWithReplyText(reply);
                return vlReloadIfGivenUp(reply);
            }
            // After a successful delete, the selected page is reloaded, so the pager can move to
            // the last page if that page is now gone.
            VLAlert::showInformationWithTips(self->localizedStringForKey(QStringLiteral("DelectMemorySuccess")),
                                             QStringLiteral("DelectMemorySuccess"));
            if (self)
                self->reloadSelectedPage();
        },
        vlWithPageTimeout());
}
