/*
 * Shows one store's sentence pairs a page at a time, and opens the windows that import, edit and
 * delete them. viewDidLoad builds the table model and the language boxes and asks for page 1.
 * getMemoryListWithPageNumber sends the search; a successful reply stores the response together
 * with the languages and keyword marking it was made with, then rebuilds the table and the pager.
 * Row cells are widgets set on plain items, and their heights are measured from the pair texts at
 * the current column widths and redone after resizes. The import and edit windows are held in
 * unique_ptrs and let go through VLMemoryWindowController::letGo, so busy or shown ones outlive
 * the page; their delegate callbacks and the shared notices reload the page.
 */
#include "VLPersonalMemoryDetailViewController.h"

#include "ui_VLPersonalMemoryDetailViewController.h"

#include "api/managers/VLMemoryHTTPManager.h"
#include "app/services/VLWebSiteService.h"
#include "app/state/VLMainDataModel.h"
#include "app/ui/ProgressOverlay.h"
#include "app/ui/VLAlert.h"
#include "app/ui/VLCurrentRowMark.h"
#include "app/ui/VLButtonStyle.h"
#include "app/ui/VLPalette.h"
#include "app/ui/VLTextFit.h"
#include "app/ui/VLModalHost.h"
#include "app/util/VLStringUtils.h"
#include "editor/VLLoadAfterSaves.h"
#include "editor/VLMemoryStoreQueryTableCellView.h"
#include "editor/VLTextWrap.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QSignalBlocker>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QTextLayout>

#include <cmath>
#include <limits>

namespace {

// Tint of even rows (0, 2, …); odd rows get white, so the list is striped.
const QColor evenRowColor = QColor::fromRgbF(0.976f, 0.976f, 0.976f, 1.0f);

// One font for drawing and for measuring: columnHeightWithText lays text out in it, so row heights
// match the cells only while both use this.
QFont cellFont()
{
    return VLTextFit::bodyFont();
}

// The room between a pair's text and its cell's grid lines, as the other tables keep it (their
// texts sit a text view's margin in).
const QMargins cellPadding(4, 4, 4, 4);

// A pair text in the body text, wrapped anywhere. Only a search with a keyword marks its hits;
// any other "<em>" is the pair's own text.
QWidget *makeTextCell(const QString &serverText, bool marked)
{
    VLMemoryStoreQueryTableCellView *cell = VLMemoryStoreQueryTableCellView::nib();
    // Marked: the raw server text goes to setServerText with its "<em>" hits; unmarked, the text
    // goes in whole with no ranges, so a literal "<em>" shows as typed.
    if (marked)
        cell->setServerText(serverText);
    else
        cell->contentLabel()->setHighlightedText(VLUtils::VLHighlightedText{serverText, {}});
    cell->contentLabel()->setTextColor(VLPalette::text());
    cell->contentLabel()->setFont(cellFont());
    // The same padding columnHeightWithText subtracts, so the measured and drawn wrap widths
    // agree.
    cell->layout()->setContentsMargins(cellPadding);
    return cell;
}

// A pair text as shown, without a search's marks.
QString plainPairText(const QString &serverText, bool marked)
{
    // Unmarked text is returned as it is, keeping any "<em>" the pair itself contains.
    if (!marked)
        return serverText;
    // For example, "a <em>cat</em> sat" becomes "a cat sat".
    QString text = serverText;
    return text.remove(QStringLiteral("<em>")).remove(QStringLiteral("</em>"));
}

// Any widget that is not a text cell (the operations cell, or null) gives an empty string.
QString textOfCell(const QWidget *cell)
{
    if (const auto *text = qobject_cast<const VLMemoryStoreQueryTableCellView *>(cell))
        return text->contentLabel()->text();
    return QString();
}

} // namespace

// The model's columns in order; each header item also carries its identifier in Qt::UserRole.
const QStringList &VLPersonalMemoryDetailViewController::columnIdentifierList()
{
    static const QStringList identifiers{QStringLiteral("kColumnIdentifierSourceLanguage"),
                                         QStringLiteral("kColumnIdentifierTargetLanguage"),
                                         QStringLiteral("kColumnIdentifierOperations")};
    return identifiers;
}

VLPersonalMemoryDetailViewController::VLPersonalMemoryDetailViewController(const VLTBMemoryLang &memoryLang,
                                                                           QObject *parent)
    : VLPersonalMemoryDetailPage(parent), m_memoryLang(memoryLang)
{
}

VLPersonalMemoryDetailViewController::~VLPersonalMemoryDetailViewController()
{
    // A window with a request on its way, or on screen, lives on without the page.
    VLMemoryWindowController::letGo(m_detailEditWindowController);
    VLMemoryWindowController::letGo(m_createMemoryWindowController);
    VLMemoryWindowController::letGo(m_addCorpusOneByOneWindowController);
}

// The factory makes a page without a store argument; vlCreatePersonalMemoryDetailPage sets the
// store on it afterwards through setMemoryLang.
void VLPersonalMemoryDetailViewController::registerPersonalMemoryDetailPage()
{
    VLPersonalMemoryDetailPageSlot::registerFactory(
        [] { return std::make_unique<VLPersonalMemoryDetailViewController>(); });
}

QTableView *VLPersonalMemoryDetailViewController::tableView() const
{
    // These accessors give null until viewDidLoad has built m_ui.
    return m_ui ? m_ui->tableView : nullptr;
}
QLabel *VLPersonalMemoryDetailViewController::titleLabel() const
{
    return m_ui ? m_ui->titleLabel : nullptr;
}
QLineEdit *VLPersonalMemoryDetailViewController::keywordTextField() const
{
    return m_ui ? m_ui->keywordTextField : nullptr;
}
QComboBox *VLPersonalMemoryDetailViewController::sourceLanguageComboBox() const
{
    return m_ui ? m_ui->sourceLanguageComboBox : nullptr;
}
QComboBox *VLPersonalMemoryDetailViewController::targetLanguageComboBox() const
{
    return m_ui ? m_ui->targetLanguageComboBox : nullptr;
}
QPushButton *VLPersonalMemoryDetailViewController::searchButton() const
{
    return m_ui ? m_ui->searchButton : nullptr;
}
QPushButton *VLPersonalMemoryDetailViewController::lookOverSampleButton() const
{
    return m_ui ? m_ui->lookOverSampleButton : nullptr;
}
QPushButton *VLPersonalMemoryDetailViewController::importCFileButton() const
{
    return m_ui ? m_ui->importCFileButton : nullptr;
}
QPushButton *VLPersonalMemoryDetailViewController::importCSentenceButton() const
{
    return m_ui ? m_ui->importCSentenceButton : nullptr;
}

// Empty before the first successful reply, or when that reply carries no list.
QList<VLESCorpus> VLPersonalMemoryDetailViewController::corpusList() const
{
    return m_lastResponse ? m_lastResponse->CorpusList.value_or(QList<VLESCorpus>()) : QList<VLESCorpus>();
}

void VLPersonalMemoryDetailViewController::viewDidLoad()
{
    QWidget *page = view();
    m_ui = std::make_unique<Ui::VLPersonalMemoryDetailViewController>();
    m_ui->setupUi(page);
    // Ten rows a page until reloadPage is given another size.
    m_pageSize = 10;
    page->setAutoFillBackground(true);
    page->setBackgroundRole(QPalette::Window);

    // "EditState" names a column the table does not have.
    const QHash<QString, QString> titleKeys{{QStringLiteral("kColumnIdentifierSourceLanguage"),
                                             QStringLiteral("TableSrcLanguage")},
                                            {QStringLiteral("kColumnIdentifierTargetLanguage"),
                                             QStringLiteral("TableTgtLanguage")},
                                            {QStringLiteral("kColumnIdentifierEditingStatus"),
                                             QStringLiteral("EditState")},
                                            {QStringLiteral("kColumnIdentifierOperations"), QStringLiteral("Action")}};
    // Header titles are looked up in titleKeys by identifier.
    m_model = new QStandardItemModel(0, int(columnIdentifierList().size()), this);
    for (int column = 0; column < columnIdentifierList().size(); ++column) {
        const QString identifier = columnIdentifierList().at(column);
        auto *header = new QStandardItem(localizedStringForKey(titleKeys.value(identifier)));
        header->setData(identifier, Qt::UserRole);
        m_model->setHorizontalHeaderItem(column, header);
    }
    QTableView *table = m_ui->tableView;
    table->setModel(m_model);
    table->setShowGrid(true);
    // Clicks select nothing and cells are not edited in place: users work through the widgets set
    // on each index.
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One Tab stop: the arrows move the current row (framed), Return edits its pair as Edit
    // does, Delete asks to delete it as Delete does.
    table->setFocusPolicy(Qt::StrongFocus);
    table->setTabKeyNavigation(false);
    // The filter turns Return/Enter and Delete on the current row into Edit and Delete; see
    // eventFilter.
    table->installEventFilter(this);
    VLCurrentRowMark::attach(table);
    table->setWordWrap(true);
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows start at minimumRowHeight; in Fixed mode the header does not size them, so
    // updateRowHeights resizes them by hand.
    table->verticalHeader()->setDefaultSectionSize(minimumRowHeight);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->horizontalHeader()->setSectionsClickable(false);
    // Wrapped texts take another height at another width.
    connect(table->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this] { VLModalHost::runLater(this, [this] { updateRowHeights(); }); });

    // Both boxes list the main data model's languages in the same order, so an index means the
    // same language in either box; the swap in exchangeLanguageSelection relies on this.
    m_sourceLanguageList = mainDataModel()->languageList();
    m_targetLanguageList = mainDataModel()->languageList();
    reloadLanguageBoxes();
    // The remembered indices start on the first two languages, like the start selection below;
    // exchangeLanguageSelection restores them when the boxes clash.
    m_previousSourceIndex = 0;
    m_previousTargetIndex = 1;
    {
        const QSignalBlocker source(m_ui->sourceLanguageComboBox);
        const QSignalBlocker target(m_ui->targetLanguageComboBox);
        // With fewer than two languages a box stays without a selection.
        m_ui->targetLanguageComboBox->setCurrentIndex(m_targetLanguageList.size() > 1 ? 1 : -1);
        m_ui->sourceLanguageComboBox->setCurrentIndex(m_sourceLanguageList.size() > 1 ? 0 : -1);
    }
    // Connected only after the start selection, so the initial setCurrentIndex calls never reach
    // comboBoxSelectionDidChange.
    connect(m_ui->sourceLanguageComboBox, &QComboBox::currentIndexChanged, this,
            [this](int index) { comboBoxSelectionDidChange(m_ui->sourceLanguageComboBox, index); });
    connect(m_ui->targetLanguageComboBox, &QComboBox::currentIndexChanged, this,
            [this](int index) { comboBoxSelectionDidChange(m_ui->targetLanguageComboBox, index); });

    // The first page loads with the start languages and whatever the keyword field holds.
    getMemoryListWithPageNumber(1);

    settingNationalLanguage();

    for (QPushButton *button :
         {m_ui->searchButton, m_ui->lookOverSampleButton, m_ui->importCFileButton, m_ui->importCSentenceButton})
        VLButtonStyle::setBlueBackgroundColor(button);

    connect(m_ui->searchButton, &QPushButton::clicked, this,
            &VLPersonalMemoryDetailViewController::onQueryButtonAction);
    // Return in the keyword field searches as the button does, from page 1.
    connect(m_ui->keywordTextField, &QLineEdit::returnPressed, this,
            &VLPersonalMemoryDetailViewController::onQueryButtonAction);
    connect(m_ui->lookOverSampleButton, &QPushButton::clicked, this,
            &VLPersonalMemoryDetailViewController::onLookOverSampleButtonAction);
    connect(m_ui->importCFileButton, &QPushButton::clicked, this,
            &VLPersonalMemoryDetailViewController::onImportCorpusFileButtonAction);
    connect(m_ui->importCSentenceButton, &QPushButton::clicked, this,
            &VLPersonalMemoryDetailViewController::onImportCorpusOneByOneButtonAction);
    // Kept so eventFilter can recognise the viewport's resize events; a resize changes column
    // widths and so the wrapped row heights.
    m_tableViewport = table->viewport();
    m_tableViewport->installEventFilter(this);

    // Windows and imports that outlived the page that opened them.
    connect(VLMemoryNotices::instance(), &VLMemoryNotices::storesDidChange, this, [this] { reloadIfShown({}); });
    // An import's end reloads only when it went into this page's store; see reloadIfShown.
    connect(VLMemoryNotices::instance(), &VLMemoryNotices::importDidEnd, this,
            [this](const QString &memoryId) { reloadIfShown(memoryId); });

    // Rows that a session of this account ended under come back in their window, not saved.
    if (VLAddCorpusOneByOneWindowController::hasKeptRowsFor(m_memoryLang))
        VLModalHost::runLater(this, [this] { onImportCorpusOneByOneButtonAction(); });
}

bool VLPersonalMemoryDetailViewController::eventFilter(QObject *watched, QEvent *event)
{
    // Queued through runLater, as the header's sectionResized handler is, rather than measured
    // within the resize event.
    if (m_tableViewport && watched == m_tableViewport && event->type() == QEvent::Resize)
        VLModalHost::runLater(this, [this] { updateRowHeights(); });
    // Keys on the table itself: Return or Enter edits the current row's pair, and Delete asks to
    // delete it.
    if (m_ui && watched == m_ui->tableView && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool edits = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const int row = m_ui->tableView->currentIndex().row();
        // Null when there is no current row (row -1 reaches cellAt) or the row has no operations
        // cell; the key then goes on to the base filter.
        auto *operations = qobject_cast<VLPersonalMemoryStoreOperationTableCellView *>(cellAt(row, OperationColumn));
        // Only the bare key counts: the keypad modifier is masked out so keypad Enter edits, while
        // Shift+Delete or Ctrl+Return falls through.
        if ((edits || key->key() == Qt::Key_Delete)
            && (key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) == Qt::NoModifier && operations) {
            if (edits)
                personalMemoryStoreOperationTableCellViewDidTapEditButton(operations);
            else
                personalMemoryStoreOperationTableCellViewDidTapDeleteButton(operations);
            // Consumed, so the table does not also handle the key.
            return true;
        }
    }
    return VLPersonalMemoryDetailPage::eventFilter(watched, event);
}

void VLPersonalMemoryDetailViewController::settingNationalLanguage()
{
    // Plain text, so a store name or a translation that contains markup shows literally.
    for (QLabel *label : {m_ui->titleLabel, m_ui->detailLabel, m_ui->sourceLanguageLabel, m_ui->targetLanguageLabel,
                          m_ui->keywordLabel})
        label->setTextFormat(Qt::PlainText);
    QFont titleFont = VLTextFit::fontForDesignSize(16);
    titleFont.setBold(true);
    m_ui->titleLabel->setFont(titleFont);
    // Elided to the label's width; a missing store or name gives an empty title.
    VLTextFit::setElidedText(m_ui->titleLabel, m_memoryLang.Memory.value_or(VLTBMemory()).MeName.value_or(QString()));
    m_ui->detailLabel->setText(localizedStringForKey(QStringLiteral("Detail")));
    m_ui->sourceLanguageLabel->setText(localizedStringForKey(QStringLiteral("SourceLanguage")));
    m_ui->targetLanguageLabel->setText(localizedStringForKey(QStringLiteral("TargetLanguage")));
    m_ui->keywordLabel->setText(localizedStringForKey(QStringLiteral("Keyword")));
    m_ui->searchButton->setText(localizedStringForKey(QStringLiteral("CheckButton")));
    m_ui->lookOverSampleButton->setText(localizedStringForKey(QStringLiteral("CheckSample")));
    m_ui->importCFileButton->setText(localizedStringForKey(QStringLiteral("ImportCFile")));
    m_ui->importCSentenceButton->setText(localizedStringForKey(QStringLiteral("ImportCSentence")));
    // Only when the app's system language setting is 2 do the three buttons get these minimum
    // widths.
    if (mainDataModel()->appSetting()->systemLanguage() == 2) {
        m_ui->lookOverSampleButton->setMinimumWidth(120);
        m_ui->importCFileButton->setMinimumWidth(180);
        m_ui->importCSentenceButton->setMinimumWidth(180);
    }
}

// ---- language boxes ------------------------------------------------------------------------

void VLPersonalMemoryDetailViewController::reloadLanguageBoxes()
{
    // Blocked while refilling: clear() and the first addItem move the current index, which would
    // otherwise reach comboBoxSelectionDidChange as a user's choice.
    const auto fill = [](QComboBox *box, const QList<VLLanguage> &list) {
        const QSignalBlocker blocker(box);
        box->clear();
        for (const VLLanguage &language : list)
            box->addItem(language.localName());
    };
    fill(m_ui->sourceLanguageComboBox, m_sourceLanguageList);
    fill(m_ui->targetLanguageComboBox, m_targetLanguageList);
}

std::optional<VLLanguage> VLPersonalMemoryDetailViewController::languageAt(const QList<VLLanguage> &list,
                                                                           const QComboBox *box) const
{
    // Null when the box is null, has no selection (-1), or its index lies past the end of the
    // list.
    const int index = box ? box->currentIndex() : -1;
    if (index < 0 || index >= list.size())
        return std::nullopt;
    return list.at(index);
}

std::optional<VLLanguage> VLPersonalMemoryDetailViewController::getCurrentSourceLanguage() const
{
    return m_ui ? languageAt(m_sourceLanguageList, m_ui->sourceLanguageComboBox) : std::nullopt;
}

std::optional<VLLanguage> VLPersonalMemoryDetailViewController::getCurrentTargetLanguage() const
{
    return m_ui ? languageAt(m_targetLanguageList, m_ui->targetLanguageComboBox) : std::nullopt;
}

void VLPersonalMemoryDetailViewController::comboBoxSelectionDidChange(QComboBox *box, int index)
{
    // -1 comes from a cleared box, so there is nothing to record.
    if (index < 0)
        return;
    QComboBox *other =
        box == m_ui->sourceLanguageComboBox ? m_ui->targetLanguageComboBox : m_ui->sourceLanguageComboBox;
    // Choosing in one box the language the other box shows swaps them. For example, with source 0
    // and target 1, setting source to 1 leaves source on 1 and moves target to 0.
    if (other->currentIndex() == index) {
        exchangeLanguageSelection();
        return;
    }
    // Otherwise the new index is remembered, so a later clash swaps back to it.
    if (box == m_ui->sourceLanguageComboBox)
        m_previousSourceIndex = index;
    else
        m_previousTargetIndex = index;
}

void VLPersonalMemoryDetailViewController::exchangeLanguageSelection()
{
    // Swapping the remembered indices gives each box the other's last distinct choice.
    std::swap(m_previousSourceIndex, m_previousTargetIndex);
    // Both boxes are set here; their handlers would take the half-done swap for a new choice.
    const QSignalBlocker source(m_ui->sourceLanguageComboBox);
    const QSignalBlocker target(m_ui->targetLanguageComboBox);
    m_ui->sourceLanguageComboBox->setCurrentIndex(int(m_previousSourceIndex));
    m_ui->targetLanguageComboBox->setCurrentIndex(int(m_previousTargetIndex));
}

// ---- loading -------------------------------------------------------------------------------

VLMemorySearchHTTPRequest VLPersonalMemoryDetailViewController::memorySearchRequestWithPageNumber(qint64 page) const
{
    const VLTBMemory store = m_memoryLang.Memory.value_or(VLTBMemory());
    const std::optional<VLUserInfo> user = mainDataModel()->currentUser();
    VLMemorySearchHTTPRequest request;
    request.MemoryId = store.Id;
    // Without a signed-in user, CompanyKey and Account stay unset.
    if (user)
        request.CompanyKey = user->Companykey;
    request.Keyword = m_ui ? m_ui->keywordTextField->text() : QString();
    request.MemoryIds = QStringList{store.Id.value_or(QString())};
    // A box without a selection leaves its language fields unset; the source code also serves as
    // KeyLangCode.
    if (const std::optional<VLLanguage> source = getCurrentSourceLanguage()) {
        request.SrcLangNo = source->No;
        request.SrcLangCode = source->Code;
        request.KeyLangCode = source->Code;
    }
    if (const std::optional<VLLanguage> target = getCurrentTargetLanguage()) {
        request.TgtLangNo = target->No;
        request.TgtLangCode = target->Code;
    }
    request.PageCurrent = qint32(page);
    request.PageSize = qint32(m_pageSize);
    request.Minimum = 0;
    if (user)
        request.Account = user->Account;
    return request;
}

QWidget *VLPersonalMemoryDetailViewController::overlayView()
{
    QWidget *page = view();
    // The progress overlay covers the page's parent when it has one, and the page itself
    // otherwise.
    return page->parentWidget() ? page->parentWidget() : page;
}

void VLPersonalMemoryDetailViewController::getMemoryListWithPageNumber(qint64 page)
{
    // A QPointer, because the covered widget may be gone by the time the reply or the give-up
    // arrives.
    QPointer<QWidget> covered = overlayView();
    ProgressOverlay::showWaitingHUDFromView(covered);
    const VLMemorySearchHTTPRequest request = memorySearchRequestWithPageNumber(page);
    // The rows that come back are in these languages, whatever the boxes show by then.
    const ShownPair languages{getCurrentSourceLanguage(), getCurrentTargetLanguage()};
    // Fixed at send time: only a search with a keyword has its hits marked, and the rows are later
    // drawn and measured by this flag, not by the field's current text.
    const bool marked = !request.Keyword.value_or(QString()).isEmpty();
    // The page may be destroyed before the reply comes; self then turns null and neither callback
    // touches the page.
    QPointer<VLPersonalMemoryDetailViewController> self(this);
    KRRequestContext context;
    context.settle = [self, covered](KRSettle settle) {
        // Any settle other than Completed dismisses the overlay and puts the pager back on the
        // rows on show; Completed leaves both to the reply handler.
        if (settle == KRSettle::Completed)
            return;
        ProgressOverlay::dismissFromView(covered);
        if (self)
            self->pageDidNotLoad();
    };
    VLMemoryHTTPManager().searchWithRequest(
        request,
        [self, covered, page, languages, marked](const VLMemorySearchHTTPResponse &reply, const KRError &error) {
            ProgressOverlay::dismissFromView(covered);
            if (!self)
                return;
            // A failed reply keeps the table as it was, puts the pager back, and shows the reply's
            // alert.
            if (!reply.isSuccess() || error) {
                self->pageDidNotLoad();
                return VLAlert::showAlertWithHttpResponse(reply);
            }
            // Only a successful reply replaces the response and the languages and marking its rows
            // are shown with; edit and delete read these, not the boxes.
            self->m_lastResponse = reply;
            self->m_shownSourceLanguage = languages.source;
            self->m_shownTargetLanguage = languages.target;
            self->m_shownMarked = marked;
            self->reloadTable();
            // The count moved under the pager: a new pager on this page, or on the last page
            // when this one is gone.
            if (page == 1) {
                // Page 1 always gets a fresh pager for the new count.
                self->initTabController(reply.RecordCount, 1);
            } else if (reply.RecordCount != self->pagerRecordCount()) {
                if (const qint64 last = self->initTabController(reply.RecordCount, page))
                    return self->getMemoryListWithPageNumber(last);
            }
            // Skipped when the last page was reloaded instead; that load records these itself.
            // pageDidNotLoad puts the pager back to them.
            self->m_shownPage = self->selectedPage();
            self->m_shownPageSize = self->m_pageSize;
        },
        vlWithPageTimeout(std::move(context)));
}

qint64 VLPersonalMemoryDetailViewController::initTabController(qint64 recordCount, qint64 page)
{
    // The new pager goes into the bar's layout: put in the old one's place it would take that
    // one's size, none at all for a list that had no rows.
    dropPager();
    // Returns rebuildPager's result, which the reply handler treats as a page to load instead when
    // it is nonzero.
    return rebuildPager(m_ui->pagerLayout, this, m_pageSize, recordCount, page);
}

void VLPersonalMemoryDetailViewController::pageDidNotLoad()
{
    // The pager goes back to the rows on show, as the size box does.
    m_pageSize = m_shownPageSize;
    // For example: page 2 of size 10 is shown, the user picks size 20, and the load fails.
    // m_pageSize and the pager go back to page 2 and size 10.
    VLLoadAfterSaves::showPageInPager(tabController(), m_shownPage, m_shownPageSize);
}

void VLPersonalMemoryDetailViewController::reloadSelectedPage()
{
    // Reloads the pager's current page with the current boxes and keyword.
    getMemoryListWithPageNumber(selectedPage());
}

void VLPersonalMemoryDetailViewController::reloadPage(qint64 page, qint64 pageSize, bool)
{
    // Set before the request, so the request asks for the new size; a failed load sets it back
    // through pageDidNotLoad.
    m_pageSize = pageSize;
    getMemoryListWithPageNumber(page);
}

void VLPersonalMemoryDetailViewController::onQueryButtonAction()
{
    // A new search always starts from page 1.
    getMemoryListWithPageNumber(1);
}

void VLPersonalMemoryDetailViewController::onLookOverSampleButtonAction()
{
    VLWebSiteService::sharedService()->openWebSiteForCheckMemoryExample();
}

void VLPersonalMemoryDetailViewController::onImportCorpusFileButtonAction()
{
    // First the window this page holds is checked, then one for this store opened by an earlier
    // page, found by its reopen key. Either one, if it is shown or busy and its session is alive,
    // is brought forward instead of opening a second window.
    if (raiseShown(m_createMemoryWindowController.get())
        || raiseShown(
            VLMemoryWindowController::openWindowFor(VLCreateMemoryWindowController::reopenKeyFor(m_memoryLang))))
        return;
    // letGo destroys the held window unless it is busy or shown; in that case it lives on alone
    // while the new one takes its place.
    VLMemoryWindowController::letGo(m_createMemoryWindowController);
    m_createMemoryWindowController = std::make_unique<VLCreateMemoryWindowController>(m_memoryLang);
    m_createMemoryWindowController->setDelegate(this);
    // Owned by the page's top-level window, so it stays in front of that window and closes with
    // it.
    m_createMemoryWindowController->setOwnerWindow(view()->window());
    m_createMemoryWindowController->showWindow();
}

void VLPersonalMemoryDetailViewController::onImportCorpusOneByOneButtonAction()
{
    // The same steps as the file import, for the one-by-one window and its own reopen key.
    if (raiseShown(m_addCorpusOneByOneWindowController.get())
        || raiseShown(
            VLMemoryWindowController::openWindowFor(VLAddCorpusOneByOneWindowController::reopenKeyFor(m_memoryLang))))
        return;
    VLMemoryWindowController::letGo(m_addCorpusOneByOneWindowController);
    m_addCorpusOneByOneWindowController = std::make_unique<VLAddCorpusOneByOneWindowController>(m_memoryLang);
    m_addCorpusOneByOneWindowController->setDelegate(this);
    m_addCorpusOneByOneWindowController->setOwnerWindow(view()->window());
    m_addCorpusOneByOneWindowController->showWindow();
}

void VLPersonalMemoryDetailViewController::createMemoryWindowControllerCreateDone(VLCreateMemoryWindowController *)
{
    // The pager's current page reloads, so the new pairs appear where the user is.
    reloadSelectedPage();
}

void VLPersonalMemoryDetailViewController::addCorpusOneByOneWindowControllerOperationDone(
    VLAddCorpusOneByOneWindowController *)
{
    reloadSelectedPage();
}

void VLPersonalMemoryDetailViewController::onMemoryDetailViewNeedReloadWith(VLMemoryDetailEditWindowController *)
{
    // After an edit the list reloads from page 1, which also rebuilds the pager.
    getMemoryListWithPageNumber(1);
}

bool VLPersonalMemoryDetailViewController::raiseShown(VLMemoryWindowController *controller)
{
    // Also when it was closed while its request is on its way: its outcome is still to come.
    if (!controller || !(controller->isShown() || controller->isBusy()) || controller->isSessionEnded())
        return false;
    controller->showWindow();
    return true;
}

void VLPersonalMemoryDetailViewController::reloadIfShown(const QString &memoryId)
{
    // Skipped before the view is built or while it is hidden.
    if (!m_ui || !view()->isVisible())
        return;
    // An empty memoryId means some store changed; otherwise only a change to this store's id
    // reloads.
    if (!memoryId.isEmpty() && memoryId != m_memoryLang.Memory.value_or(VLTBMemory()).Id.value_or(QString()))
        return;
    reloadSelectedPage();
}

// ---- the table -----------------------------------------------------------------------------

void VLPersonalMemoryDetailViewController::reloadTable()
{
    if (!m_model)
        return;
    // The table is rebuilt whole from the last response: old rows go, then one row is added per
    // pair.
    const QList<VLESCorpus> rows = corpusList();
    m_model->removeRows(0, m_model->rowCount());
    m_model->setRowCount(int(rows.size()));
    QTableView *table = m_ui->tableView;
    for (int row = 0; row < rows.size(); ++row) {
        const QColor tint = row % 2 == 0 ? evenRowColor : QColor(Qt::white);
        const VLESCorpus &corpus = rows.at(row);
        // The cells' widgets are not in Qt 6.4's accessible tree of a table: the items carry
        // what a screen reader reads, the texts shown and the row's buttons.
        const QStringList names{plainPairText(corpus.SrcText.value_or(QString()), m_shownMarked),
                                plainPairText(corpus.TgtText.value_or(QString()), m_shownMarked),
                                localizedStringForKey(QStringLiteral("PairActionsAccessibleName"))};
        // Every column gets an item, also those covered by widgets, because the item carries the
        // tint and the accessible name.
        for (int column = 0; column < m_model->columnCount(); ++column) {
            auto *item = new QStandardItem;
            item->setBackground(tint);
            // Selectable: a screen reader hears the row the keys are on as the focused one.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            item->setData(names.value(column), Qt::AccessibleTextRole);
            m_model->setItem(row, column, item);
        }
        // The text cells use m_shownMarked, the marking of the search that returned these rows.
        table->setIndexWidget(m_model->index(row, SourceColumn),
                              makeTextCell(corpus.SrcText.value_or(QString()), m_shownMarked));
        table->setIndexWidget(m_model->index(row, TargetColumn),
                              makeTextCell(corpus.TgtText.value_or(QString()), m_shownMarked));
        // The operations cell knows only its delegate; rowForView later finds its row.
        auto *operations = new VLPersonalMemoryStoreOperationTableCellView;
        operations->setDelegate(this);
        table->setIndexWidget(m_model->index(row, OperationColumn), operations);
    }
    // Heights are set at the current column widths; later width changes redo them through the
    // queued updates.
    updateRowHeights();
}

qreal VLPersonalMemoryDetailViewController::columnHeightWithText(const QString &text, qreal columnWidth)
{
    // An empty text adds no height, so the row falls back to minimumRowHeight.
    if (text.isEmpty())
        return 0;
    // As the text cells wrap it, inside their padding.
    QTextLayout layout(text, cellFont());
    // At least 1, so a column narrower than its padding still lays out. For example, width 200
    // gives 192 of room, and the laid-out height is rounded up with 8 added for the top and bottom
    // padding.
    const qreal room = std::max<qreal>(1, columnWidth - cellPadding.left() - cellPadding.right());
    return std::ceil(VLTextWrap::layOut(layout, room)) + cellPadding.top() + cellPadding.bottom();
}

qreal VLPersonalMemoryDetailViewController::heightOfRow(int row) const
{
    const QList<VLESCorpus> rows = corpusList();
    // Rows outside the response, or any row before m_ui exists, get minimumRowHeight.
    if (!m_ui || row < 0 || row >= rows.size())
        return minimumRowHeight;
    const VLESCorpus &corpus = rows.at(row);
    // Measured as shown, without the marks.
    const auto shown = [this](const std::optional<QString> &text) {
        // Marked texts are measured after highlightedFormatStringWithString takes their tags out,
        // so "<em>" adds no width.
        return m_shownMarked ? VLUtils::highlightedFormatStringWithString(text.value_or(QString())).text
                             : text.value_or(QString());
    };
    const QString source = shown(corpus.SrcText);
    const QString target = shown(corpus.TgtText);
    // The largest of the minimum and the two texts. For example, a source of 40 and a target of
    // 58, both above the minimum, give 58.
    const float height = std::max({float(minimumRowHeight),
                                   float(columnHeightWithText(source, m_ui->tableView->columnWidth(SourceColumn))),
                                   float(columnHeightWithText(target, m_ui->tableView->columnWidth(TargetColumn)))});
    return height;
}

void VLPersonalMemoryDetailViewController::updateRowHeights()
{
    if (!m_model)
        return;
    QHeaderView *rows = m_ui->tableView->verticalHeader();
    for (int row = 0; row < m_model->rowCount(); ++row) {
        // Rounded up, so the last wrapped line is not clipped.
        const int height = int(std::ceil(heightOfRow(row)));
        // Only sections whose size changed are resized.
        if (rows->sectionSize(row) != height)
            rows->resizeSection(row, height);
    }
}

QWidget *VLPersonalMemoryDetailViewController::cellAt(int row, int column) const
{
    // Null for any row or column outside the model, as when eventFilter passes row -1 because
    // there is no current row.
    if (!m_model || row < 0 || row >= m_model->rowCount() || column < 0 || column >= m_model->columnCount())
        return nullptr;
    return m_ui->tableView->indexWidget(m_model->index(row, column));
}

QString VLPersonalMemoryDetailViewController::cellText(int row, int column) const
{
    return textOfCell(cellAt(row, column));
}

int VLPersonalMemoryDetailViewController::rowForView(const QWidget *cell) const
{
    // Searches every cell for the widget; -1 when it is not set on any index.
    if (!m_model || !cell)
        return -1;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        for (int column = 0; column < m_model->columnCount(); ++column) {
            if (m_ui->tableView->indexWidget(m_model->index(row, column)) == cell)
                return row;
        }
    }
    return -1;
}

// ---- edit and delete -----------------------------------------------------------------------

void VLPersonalMemoryDetailViewController::personalMemoryStoreOperationTableCellViewDidTapEditButton(
    VLPersonalMemoryStoreOperationTableCellView *cell)
{
    const int row = rowForView(cell);
    const QList<VLESCorpus> rows = corpusList();
    // Needs the languages the rows were loaded in; without either one, no window opens.
    if (row < 0 || row >= rows.size() || !m_shownSourceLanguage || !m_shownTargetLanguage)
        return;
    // The same pair again brings its window forward; another pair gets a window of its own.
    if (m_detailEditWindowController && m_detailEditWindowController->corpus().Id == rows.at(row).Id
        && raiseShown(m_detailEditWindowController.get()))
        return;
    VLMemoryWindowController::letGo(m_detailEditWindowController);
    m_detailEditWindowController = std::make_unique<VLMemoryDetailEditWindowController>();
    m_detailEditWindowController->setDelegate(this);
    // The pair is passed with the marking flag its row was loaded with.
    m_detailEditWindowController->setCorpus(rows.at(row), m_shownMarked);
    // The languages the rows were loaded in, not what the boxes show now.
    m_detailEditWindowController->setSrcLanguage(*m_shownSourceLanguage);
    m_detailEditWindowController->setTgtLanguage(*m_shownTargetLanguage);
    m_detailEditWindowController->setOwnerWindow(view()->window());
    m_detailEditWindowController->showWindow();
}

void VLPersonalMemoryDetailViewController::personalMemoryStoreOperationTableCellViewDidTapDeleteButton(
    VLPersonalMemoryStoreOperationTableCellView *cell)
{
    const int row = rowForView(cell);
    const QList<VLESCorpus> rows = corpusList();
    if (row < 0 || row >= rows.size())
        return;
    // The pair and its languages as shown at the click, whatever loads while the question is up.
    const VLESCorpus corpus = rows.at(row);
    const ShownPair languages{m_shownSourceLanguage, m_shownTargetLanguage};
    const QString shown = plainPairText(corpus.SrcText.value_or(QString()), m_shownMarked);
    // The question runs through VLModalHost::runLater with the pair, languages and text captured
    // by value, so it does not depend on the rows still being there.
    VLModalHost::runLater(this, [this, corpus, languages, shown] { confirmAndDeletePair(corpus, languages, shown); });
}

void VLPersonalMemoryDetailViewController::confirmAndDeletePair(const VLESCorpus &corpus, const ShownPair &languages,
                                                                const QString &shown)
{
    VLAlert question = VLAlert::showAlertWithButtonsAndMessage(localizedStringForKey(QStringLiteral("SureDelectSent")));
    question.setMessageKey(QStringLiteral("SureDelectSent"));
    // The question names what it deletes: the pair's source as shown.
    question.setInformativeText(shown);
    // Taken before runModal, because the page may be destroyed while the question waits.
    QPointer<VLPersonalMemoryDetailViewController> self(this);
    // Only OK deletes: Escape, the close button and a question gone under it are Cancel.
    if (question.runModal() != VLModalResponse::FirstButton || !self)
        return;
    // Deletes by the pair's own id and store id; the language codes are sent only when they were
    // known at the click.
    KRMemoryDeleteCorporaByIdsRequest request;
    request.Ids = QStringList{corpus.Id.value_or(QString())};
    request.MemoryIds = QStringList{corpus.MemoryId.value_or(QString())};
    if (languages.source)
        request.SrcLangCode = languages.source->Code;
    if (languages.target)
        request.TgtLangCode = languages.target->Code;
    VLMemoryHTTPManager().DeleteCorporaByIdsWithRequest(
        request,
        [self](const KRMemoryDeleteCorporaByIdsResponse &reply, const KRError &) {
            if (!self)
                return;
            // A failure shows its alert; vlReloadIfGivenUp then reloads the pages on show if the
            // request was given up, because the delete may have happened anyway.
            if (!reply.isSuccess()) {
                VLAlert::showAlertWithHttpResponse(reply);
                return vlReloadIfGivenUp(reply);
            }
            // On success a tip shows, then the same page reloads; if the delete emptied that page,
            // the reply's changed count moves the list to the last page.
            VLAlert::showInformationWithTips(self->localizedStringForKey(QStringLiteral("DelectSentenceSuccess")),
                                             QStringLiteral("DelectSentenceSuccess"));
            if (self)
                self->reloadSelectedPage();
        },
        vlWithPageTimeout());
}
