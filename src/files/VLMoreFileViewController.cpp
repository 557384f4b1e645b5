/*
 * Runs a search page for projects: a name field, source and target language boxes, a date range
 * picked from a calendar frame, a pager, and a VLMoreFileTableController table. getHistoryList
 * builds the request from the fields and the current page, and covers the page with a progress
 * overlay. A reply is applied only if no newer load began after it, and the pager is rebuilt when
 * the record count changes. Deletes in the table come back through the delegate methods and reload
 * the page, possibly one page earlier. An edit request replaces this page's view with an edit page
 * until that page asks to be popped.
 */
#include "VLMoreFileViewController.h"

#include "ui_VLMoreFileViewController.h"

#include "api/http/VLConfiguration.h"
#include "api/managers/VLProjectHTTPManager.h"
#include "api/messages/VLProjectMessages.h"
#include "app/services/KREventService.h"
#include "app/state/VLMainDataModel.h"
#include "app/ui/ProgressOverlay.h"
#include "app/ui/VLAlert.h"
#include "app/ui/VLButtonStyle.h"
#include "app/ui/VLPalette.h"
#include "app/ui/VLModalHost.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Used as the placeholder, for writing picked dates and for parsing typed ones, so typed text must
// match it exactly after trimming.
const QString dateFormat = QStringLiteral("yyyy-MM-dd");

// Gives an invalid QDate for empty text or text in any other form.
QDate dateOf(const QString &text)
{
    return QDate::fromString(text.trimmed(), dateFormat);
}

} // namespace

VLMoreFileViewController::VLMoreFileViewController(QObject *parent) : VLMoreFilePage(parent) {}

// Undoes the registration made in viewDidLoad for presses outside the frame.
VLMoreFileViewController::~VLMoreFileViewController()
{
    if (m_datePickerFrame)
        KRViewEvents::removeEventReceiver(m_datePickerFrame, this);
}

// These accessors return null until viewDidLoad has created m_ui.
QLineEdit *VLMoreFileViewController::fNameText() const
{
    return m_ui ? m_ui->fNameText : nullptr;
}
QLineEdit *VLMoreFileViewController::startDate() const
{
    return m_ui ? m_ui->startDate : nullptr;
}
QLineEdit *VLMoreFileViewController::endDate() const
{
    return m_ui ? m_ui->endDate : nullptr;
}
QComboBox *VLMoreFileViewController::srcComboBox() const
{
    return m_ui ? m_ui->srcComboBox : nullptr;
}
QComboBox *VLMoreFileViewController::tgtComboBox() const
{
    return m_ui ? m_ui->tgtComboBox : nullptr;
}
QToolButton *VLMoreFileViewController::startButton() const
{
    return m_ui ? m_ui->startButton : nullptr;
}
QToolButton *VLMoreFileViewController::endButton() const
{
    return m_ui ? m_ui->endButton : nullptr;
}
QPushButton *VLMoreFileViewController::searchButton() const
{
    return m_ui ? m_ui->searchButton : nullptr;
}
QPushButton *VLMoreFileViewController::batchDeleteButton() const
{
    return m_ui ? m_ui->batchDeleteButton : nullptr;
}

bool VLMoreFileViewController::isDatePickerShown() const
{
    return m_datePickerFrame && m_datePickerFrame->isVisible();
}

// setupUi must come first, since everything below uses m_ui. The page starts at page 1 of 10 rows,
// with m_reloadTabView set so that the first reply builds the pager.
void VLMoreFileViewController::viewDidLoad()
{
    QWidget *page = view();
    m_ui = std::make_unique<Ui::VLMoreFileViewController>();
    m_ui->setupUi(page);
    m_pageSize = 10;
    m_currentPage = 1;
    m_reloadTabView = true;

    // The table is owned by this page and reports deletes and edit requests back to it.
    m_tableController = new VLMoreFileTableController(this);
    m_tableController->setDelegate(this);
    m_tableController->setFontSize(14);
    m_tableController->setColumns(6);
    // These names are the identifiers objectValueForTableColumn reads: "2" to "5" are its text
    // columns.
    m_tableController->setColumnName({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                      QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")});
    m_tableController->setWidArray({QStringLiteral("300"), QStringLiteral("200"), QStringLiteral("200"),
                                    QStringLiteral("250"), QStringLiteral("150"), QStringLiteral("50")});
    m_tableController->setTitleName({localizedStringForKey(QStringLiteral("TableFileName")),
                                     localizedStringForKey(QStringLiteral("TableSrcLanguage")),
                                     localizedStringForKey(QStringLiteral("TableTgtLanguage")),
                                     localizedStringForKey(QStringLiteral("TableCreatDate")),
                                     localizedStringForKey(QStringLiteral("TableState")),
                                     localizedStringForKey(QStringLiteral("TableAction"))});
    m_ui->tableLayout->addWidget(m_tableController->view());

    // The calendar sits in a frame of the page, not a pop-up: a press outside closes it and
    // still does what it hits.
    m_datePickerFrame = new QFrame(page);
    m_datePickerFrame->setObjectName(QStringLiteral("datePickerFrame"));
    m_datePickerFrame->setFrameShape(QFrame::StyledPanel);
    m_datePickerFrame->setAutoFillBackground(true);
    auto *pickerLayout = new QVBoxLayout(m_datePickerFrame);
    pickerLayout->setContentsMargins(1, 1, 1, 1);
    // The frame is a child of the page, hidden until a calendar button opens it; datePicker places
    // it.
    m_datePicker = new QCalendarWidget(m_datePickerFrame);
    m_datePicker->setObjectName(QStringLiteral("datePicker"));
    pickerLayout->addWidget(m_datePicker);
    m_datePickerFrame->hide();
    // A single click or an activation (double click or Return) on a day both write it into the
    // field.
    connect(m_datePicker, &QCalendarWidget::clicked, this, &VLMoreFileViewController::setDateFormatterToText);
    connect(m_datePicker, &QCalendarWidget::activated, this, &VLMoreFileViewController::setDateFormatterToText);
    // Presses outside the frame are reported to mouseLeftButtonDownOutsideView.
    KRViewEvents::addEventReceiver(m_datePickerFrame, this);

    const QString all = localizedStringForKey(QStringLiteral("All"));
    for (QComboBox *box : {m_ui->srcComboBox, m_ui->tgtComboBox}) {
        // Filled with signals blocked and connected only afterwards, so filling never reaches
        // languageSelectionDidChange. Item 0, "All", has no data; each language item carries its
        // No.
        const QSignalBlocker blocker(box);
        box->clear();
        box->addItem(all);
        for (const VLLanguage &language : mainDataModel()->languageList())
            box->addItem(language.localName(), language.No);
        box->setCurrentIndex(0);
        connect(box, &QComboBox::currentIndexChanged, this,
                [this, box](int index) { languageSelectionDidChange(box, index); });
    }

    m_ui->moreLabel->setText(localizedStringForKey(QStringLiteral("MoreLabel")));
    m_ui->fileNameLabel->setText(localizedStringForKey(QStringLiteral("FileNameLabel")));
    m_ui->srcLanguageLabel->setText(localizedStringForKey(QStringLiteral("SrcLanguageLabel")));
    m_ui->tgtLanguageLabel->setText(localizedStringForKey(QStringLiteral("TgtLanguageLabel")));
    m_ui->dateLabel->setText(localizedStringForKey(QStringLiteral("DateLabel")));
    m_ui->batchDeleteButton->setText(localizedStringForKey(QStringLiteral("BatchDelect")));
    m_ui->searchButton->setText(localizedStringForKey(QStringLiteral("CheckButton")));
    m_ui->startDate->setPlaceholderText(dateFormat);
    m_ui->endDate->setPlaceholderText(dateFormat);
    // Named for what they hold, not for the format they are written in.
    m_ui->startDate->setAccessibleName(localizedStringForKey(QStringLiteral("StartDateName")));
    m_ui->endDate->setAccessibleName(localizedStringForKey(QStringLiteral("EndDateName")));
    VLButtonStyle::setBlueBackgroundColor(m_ui->searchButton);
    VLButtonStyle::setTitleColor(m_ui->batchDeleteButton, VLPalette::accentText());
    m_ui->moreLabel->setStyleSheet(
        QStringLiteral("font-size: 16px; font-weight: bold; color: %1;").arg(VLPalette::accentText().name()));

    connect(m_ui->searchButton, &QPushButton::clicked, this, &VLMoreFileViewController::checkButtonAction);
    connect(m_ui->batchDeleteButton, &QPushButton::clicked, this, &VLMoreFileViewController::batchDeleteAction);
    // The calendar icons' tooltips name them for a screen reader too.
    m_ui->startButton->setToolTip(localizedStringForKey(QStringLiteral("StartDateTip")));
    m_ui->endButton->setToolTip(localizedStringForKey(QStringLiteral("EndDateTip")));
    // 1 stands for the start field and 2 for the end field; datePicker stores the value in
    // m_indexButton for setDateFormatterToText.
    connect(m_ui->startButton, &QToolButton::clicked, this, [this] { datePicker(1); });
    connect(m_ui->endButton, &QToolButton::clicked, this, [this] { datePicker(2); });
}

void VLMoreFileViewController::viewDidAppear()
{
    // One load per showing: the window may announce the same showing twice.
    if (m_appeared)
        return;
    // viewWillDisappear clears the flag, so the next showing loads again.
    m_appeared = true;
    getHistoryList();
}

void VLMoreFileViewController::viewWillDisappear()
{
    m_appeared = false;
}

// Empty or unreadable text sends no end bound. addDays moves across month and year ends, so the
// last day of a month gives the first day of the next one.
std::optional<QString> VLMoreFileViewController::endCreateDateFor(const QString &endText)
{
    const QDate end = dateOf(endText);
    if (!end.isValid())
        return std::nullopt;
    // The server's end is exclusive: the day after, by the calendar.
    return end.addDays(1).toString(dateFormat);
}

// Account and company key are set only when a current user exists. A language number of 0, which
// stands for "All", is sent as it is.
VLProjectSearchProjectByParasHTTPRequest VLMoreFileViewController::searchRequest() const
{
    VLProjectSearchProjectByParasHTTPRequest request;
    request.Page = qint32(m_currentPage);
    request.PageSize = qint32(m_pageSize);
    if (const std::optional<VLUserInfo> user = mainDataModel()->currentUser()) {
        request.Account = user->Account;
        request.CompanyKey = user->Companykey;
    }
    request.Seartxt = m_ui ? m_ui->fNameText->text() : QString();
    request.SrcLangNo = m_srcNo;
    request.TgtLangNo = m_tgtNo;
    // A start that does not read as a date sends no bound, as an empty one does (a search
    // refuses it before it gets here).
    const QString start = m_ui ? m_ui->startDate->text().trimmed() : QString();
    request.StartCreateDate = dateOf(start).isValid() ? start : QString();
    if (m_ui)
        request.EndCreateDate = endCreateDateFor(m_ui->endDate->text());
    // Sent the same on every search.
    request.ProjectType = 6;
    return request;
}

// Returns the localization key of the alert to show. Empty fields are accepted, and equal start
// and end dates are accepted.
std::optional<QString> VLMoreFileViewController::dateRangeProblem() const
{
    if (!m_ui)
        return std::nullopt;
    const QString startText = m_ui->startDate->text().trimmed();
    const QString endText = m_ui->endDate->text().trimmed();
    const QDate start = dateOf(startText);
    const QDate end = dateOf(endText);
    if ((!startText.isEmpty() && !start.isValid()) || (!endText.isEmpty() && !end.isValid()))
        return QStringLiteral("DateFormatError");
    if (start.isValid() && end.isValid() && start > end)
        return QStringLiteral("EndDateSize");
    return std::nullopt;
}

// Every call takes a new generation, so any reply still on its way becomes stale and is dropped
// when it arrives.
void VLMoreFileViewController::getHistoryList()
{
    QPointer<QWidget> page = view();
    // A typed range is judged as a picked one is; nothing goes out under a filter the fields
    // do not show.
    if (const std::optional<QString> problem = dateRangeProblem()) {
        // A refused search still cancels the load in flight, and no overlay is left on the page.
        ++m_loadGeneration;
        ProgressOverlay::dismissFromView(page);
        VLModalHost::runLater(this,
                              [this, key = *problem] { VLAlert::showAlertWithTips(localizedStringForKey(key), key); });
        return;
    }
    const quint64 generation = ++m_loadGeneration;
    ProgressOverlay::showWaitingHUDFromView(page);
    QPointer<VLMoreFileViewController> self(this);
    KRRequestContext context;
    // Ended by an event or by logout: no completion, but the page is uncovered.
    context.settle = [self, page, generation](KRSettle settle) {
        // A load that ends without completing uncovers the page only if no newer load has taken
        // over the overlay since.
        if (settle != KRSettle::Completed && (!self || self->m_loadGeneration == generation))
            ProgressOverlay::dismissFromView(page);
    };
    context.timeoutInterval = VLConfiguration::current().startupTimeoutInterval;
    VLProjectHTTPManager().searchProjectByParasWithRequest(
        searchRequest(),
        [self, page, generation](const VLProjectSearchProjectByParasHTTPResponse &reply, const KRError &) {
            // With the controller gone, the overlay is still removed from the page.
            if (!self) {
                ProgressOverlay::dismissFromView(page);
                return;
            }
            // A newer load owns the overlay and the table, so this reply changes nothing.
            if (self->m_loadGeneration != generation)
                return;
            ProgressOverlay::dismissFromView(page);
            if (!reply.isSuccess()) {
                VLAlert::showAlertWithHttpResponse(reply);
                return;
            }
            const QList<SearchPTask> projects =
                reply.JsonData ? reply.JsonData->ProjectList.value_or(QList<SearchPTask>()) : QList<SearchPTask>();
            self->m_recordCount = reply.RecordCount;
            // A negative record count is treated as 0 for the pager.
            const qint64 count = std::max<qint64>(0, reply.RecordCount);
            // A new count means new pages: the old pager would offer pages that are gone.
            if (self->m_reloadTabView || count != self->pagerRecordCount()) {
                self->m_reloadTabView = false;
                // A non-zero return from rebuildPager becomes the page to load: the search is sent
                // again for that page, and this reply's rows are not shown.
                if (const qint64 last = self->rebuildPager(self->m_ui->pagerAreaLayout, self, self->m_pageSize, count,
                                                           self->m_currentPage)) {
                    self->m_currentPage = last;
                    self->getHistoryList();
                    return;
                }
            }
            // The new rows replace the page and no project is open; ticks are kept, since they are
            // held by id.
            self->m_tableController->setProjectArray(projects);
            self->m_tableController->setIsOpen(false);
            self->m_tableController->reloadData();
        },
        std::move(context));
}

// A new search starts at page 1 and rebuilds the pager.
void VLMoreFileViewController::checkButtonAction()
{
    m_reloadTabView = true;
    m_currentPage = 1;
    getHistoryList();
}

// The ids are taken when the button is pressed. The confirmation is asked even when nothing is
// ticked; only after it is accepted does an empty list bring the SelectProject tip.
void VLMoreFileViewController::batchDeleteAction()
{
    // The ticked projects of the page the user sees when pressing the button.
    const QStringList ids = m_tableController ? m_tableController->tickedProjectIdsOnPage() : QStringList();
    VLModalHost::runLater(this, [this, ids] {
        VLAlert question = VLAlert::showAlertWithButtonsAndMessage();
        QPointer<VLMoreFileViewController> self(this);
        if (question.runModal() != VLModalResponse::FirstButton || !self || !m_tableController)
            return;
        if (ids.isEmpty()) {
            VLAlert::showAlertWithTips(localizedStringForKey(QStringLiteral("SelectProject")),
                                       QStringLiteral("SelectProject"));
            return;
        }
        m_tableController->removeProjectList(ids);
    });
}

// Both boxes list the languages in the same order, so equal indexes mean the same language.
// Example: source at 3 and target changed to 3 puts target back to 0 with m_tgtNo 0. Index 0
// ("All") on either side is always accepted and stores 0.
void VLMoreFileViewController::languageSelectionDidChange(QComboBox *box, int index)
{
    QComboBox *other = box == m_ui->srcComboBox ? m_ui->tgtComboBox : m_ui->srcComboBox;
    qint32 &number = box == m_ui->srcComboBox ? m_srcNo : m_tgtNo;
    const int otherIndex = other->currentIndex();
    if (index <= 0 || index != otherIndex) {
        number = index <= 0 ? 0 : box->itemData(index).toInt();
        return;
    }
    // The same language on both sides: the box just changed goes back to "All".
    number = 0;
    QPointer<QComboBox> changed(box);
    VLModalHost::runLater(this, [this, changed] {
        if (changed) {
            const QSignalBlocker blocker(changed);
            // Signals are blocked so that going back to "All" does not come back into this method.
            changed->setCurrentIndex(0);
        }
        VLAlert::showAlertWithTips(localizedStringForKey(QStringLiteral("LanguageRepet")),
                                   QStringLiteral("LanguageRepet"));
    });
}

// An empty field is filled with today's date at once; unreadable text is left in the field, and
// the calendar opens on today. The frame opens 2 pixels below the button, and x is kept inside the
// page: a button at 700 on a 900-wide page with a 280-wide frame gives x = 620.
void VLMoreFileViewController::datePicker(qint64 which)
{
    QWidget *page = view();
    QToolButton *button = which == 1 ? m_ui->startButton : m_ui->endButton;
    QLineEdit *field = which == 1 ? m_ui->startDate : m_ui->endDate;
    m_indexButton = which;
    QDate date = dateOf(field->text());
    if (field->text().trimmed().isEmpty()) {
        date = QDate::currentDate();
        field->setText(date.toString(dateFormat));
    } else if (!date.isValid()) {
        date = QDate::currentDate();
    }
    {
        // Opening on a day picks nothing: only the user's click does.
        const QSignalBlocker blocker(m_datePicker);
        m_datePicker->setSelectedDate(date);
        m_datePicker->setCurrentPage(date.year(), date.month());
    }
    const QSize size = m_datePickerFrame->sizeHint();
    const QPoint origin = button->mapTo(page, QPoint(0, button->height() + 2));
    const int x = std::max(0, std::min(origin.x(), page->width() - size.width()));
    m_datePickerFrame->setGeometry(x, origin.y(), size.width(), size.height());
    m_datePickerFrame->show();
    m_datePickerFrame->raise();
}

// Writes the picked day into the field that opened the picker and hides it. If the start then
// falls after the end, the field just written is cleared and the alert shows later.
void VLMoreFileViewController::setDateFormatterToText(const QDate &date)
{
    if (!m_ui || (m_indexButton != 1 && m_indexButton != 2))
        return;
    QLineEdit *edited = m_indexButton == 1 ? m_ui->startDate : m_ui->endDate;
    edited->setText(date.toString(dateFormat));
    const QDate start = dateOf(m_ui->startDate->text());
    const QDate end = dateOf(m_ui->endDate->text());
    hideDatePicker();
    if (start.isValid() && end.isValid() && start > end) {
        edited->clear();
        VLModalHost::runLater(this, [this] {
            VLAlert::showAlertWithTips(localizedStringForKey(QStringLiteral("EndDateSize")),
                                       QStringLiteral("EndDateSize"));
        });
    }
}

void VLMoreFileViewController::hideDatePicker()
{
    if (m_datePickerFrame)
        m_datePickerFrame->hide();
}

// Acts only when the frame is open and is the view this report is about.
void VLMoreFileViewController::mouseLeftButtonDownOutsideView(QWidget *pressed)
{
    if (!m_datePickerFrame || pressed != m_datePickerFrame || !m_datePickerFrame->isVisible())
        return;
    // The calendar's month menu is a window of its own: a press there is the calendar's.
    for (QWidget *owner = QApplication::activePopupWidget(); owner; owner = owner->parentWidget()) {
        if (owner == m_datePickerFrame)
            return;
    }
    hideDatePicker();
}

// newSize rebuilds the pager. Any open project is closed before the page loads.
void VLMoreFileViewController::reloadPage(qint64 page, qint64 pageSize, bool newSize)
{
    if (newSize)
        m_reloadTabView = true;
    m_pageSize = pageSize;
    if (m_tableController)
        m_tableController->setIsOpen(false);
    m_currentPage = page;
    getHistoryList();
}

// An emptied page steps back one page, but never below 1: page 3 becomes 2 and page 1 stays 1. The
// pager is rebuilt, since the count has dropped.
void VLMoreFileViewController::recoverAfterDelete(bool emptiedPage)
{
    if (emptiedPage) {
        m_reloadTabView = true;
        m_currentPage = std::max<qint64>(1, m_currentPage - 1);
    }
    getHistoryList();
}

void VLMoreFileViewController::tableViewNeedReloadDataByDeleteRow(VLMoreFileTableController *, bool emptiedPage)
{
    recoverAfterDelete(emptiedPage);
}

void VLMoreFileViewController::tableViewNeedReloadDataByDeleteList(VLMoreFileTableController *, bool emptiedPage)
{
    recoverAfterDelete(emptiedPage);
}

// Any edit page already shown is dropped first. The edit view takes this page's place in the same
// holder; without a holder, nothing happens.
void VLMoreFileViewController::moreFileTableControllerDidSelectPFileAndFile(VLMoreFileTableController *,
                                                                            const SearchPTask &project,
                                                                            const TaskFile &task)
{
    QWidget *page = view();
    QWidget *holder = page->parentWidget();
    if (!holder)
        return;
    dropEditTaskPage();
    m_editTaskController = VLEditTaskViewController::initWithPTask(project, task, this);
    m_editTaskController->setDelegate(this);
    QWidget *editView = m_editTaskController->view();
    page->hide();
    // Without a layout, the edit view is sized to the holder once and does not follow later
    // resizes.
    if (holder->layout()) {
        holder->layout()->addWidget(editView);
    } else {
        editView->setParent(holder);
        editView->setGeometry(holder->rect());
    }
    editView->show();
}

void VLMoreFileViewController::popVLEditTaskViewWith(VLEditTaskViewController *page)
{
    // Pops from an edit page other than the current one are ignored.
    if (page != m_editTaskController)
        return;
    dropEditTaskPage();
    // Shown again: the page reloads.
    view()->show();
}

// view() is read only when already loaded, so a page that never loaded is not made to load now.
// The view is detached from its holder and the delegate cleared before deleteLater, so no pop can
// arrive from it afterwards.
void VLMoreFileViewController::dropEditTaskPage()
{
    if (!m_editTaskController)
        return;
    if (m_editTaskController->isViewLoaded()) {
        QWidget *editView = m_editTaskController->view();
        editView->hide();
        editView->setParent(nullptr);
    }
    m_editTaskController->setDelegate(nullptr);
    m_editTaskController->deleteLater();
    m_editTaskController = nullptr;
}

void VLMoreFileViewController::clearSubViewControllers()
{
    // The window switches pages next: this page's view stays hidden until it goes.
    dropEditTaskPage();
}
