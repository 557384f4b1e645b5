/*
 * A search panel: the query button or Return in the keyword field makes getProjectWith send one
 * related-search request for the task's language pair, always asking the server for page 1 with 30
 * entries. The whole reply is kept in m_lastResponse. The pager divides it locally into pages of
 * resultPageSize, and m_shownPage picks the slice that the model and the cell widgets show. The
 * table model only reports the row count and accessible text; each visible cell is an index
 * widget, and row heights are measured with the same wrap the cells use. A toggle button lays a
 * dictionary web view, or a label when none can be made, over the results and loads the combo's
 * site under a time-out. Event filters on the panel, the pager area and the table viewport turn
 * resizes into placement and height updates.
 */
#include "VLMemoryStoreQueryViewController.h"

#include "VLMemoryStoreQueryTableCellView.h"
#include "VLTextWrap.h"

#include "api/http/VLConfiguration.h"
#include "api/managers/VLMemoryHTTPManager.h"
#include "app/state/VLMainDataModel.h"
#include "app/ui/ProgressOverlay.h"
#include "app/ui/VLAlert.h"
#include "app/ui/VLButtonStyle.h"
#include "app/ui/VLPalette.h"
#include "app/ui/VLDictionaryView.h"
#include "app/ui/VLModalHost.h"
#include "app/ui/VLOnlyPopulateTableView.h"
#include "app/util/VLColorUtils.h"
#include "home/pager/VLSelectTabController.h"
#include "ui_VLMemoryStoreQueryViewController.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTextLayout>
#include <QTimer>
#include <QUrl>

#include <cmath>

namespace {

const QString srcColumnIdentifier = QStringLiteral("SrcLanuageTableColumnIdentifier");
const QString tgtColumnIdentifier = QStringLiteral("TgtLanuageTableColumnIdentifier");

// Where the sites cover the results: below the title row, inset 5 on the other sides.
QRect sitesRect(const QWidget *panel)
{
    // For example, a 600 by 400 panel gives a rect at (5, 41) that is 590 wide and 354 high.
    return panel->rect().adjusted(5, 41, -5, -5);
}

} // namespace

// The result rows of the selected page; the cells are views of their own.
class VLMemoryQueryResultModel final : public QAbstractTableModel
{
public:
    VLMemoryQueryResultModel(VLMemoryStoreQueryViewController *panel, QStringList titles)
        : QAbstractTableModel(panel), m_panel(panel), m_titles(std::move(titles))
    {
    }

    // Top-level rows only; the count is whatever reload last set.
    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Reads through the panel, so it always follows the current m_shownPage. Only the
        // accessible text is answered, with the "<em>" markers removed; the visible text comes
        // from the cell widgets.
        const VLESCorpus *item = m_panel->itemAtRow(index.row());
        if (!item || role != Qt::AccessibleTextRole)
            return QVariant();
        const std::optional<QString> &text = index.column() == 0 ? item->SrcText : item->TgtText;
        return VLUtils::toHighlightedFormatString(text.value_or(QString())).text;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return m_titles.value(section);
        return QVariant();
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Enabled but neither selectable nor editable.
        return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
    }
    void reload(int rows)
    {
        // A reset drops the old rows, and reloadResults then puts new cell widgets in place.
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }

private:
    VLMemoryStoreQueryViewController *m_panel;
    QStringList m_titles;
    int m_rows = 0;
};

VLMemoryStoreQueryViewController::VLMemoryStoreQueryViewController(QObject *parent) : VLBasicViewController(parent)
{
    // Single-shot: each site load starts it, and the web view's load-finished handler stops it.
    m_loadTimer = new QTimer(this);
    m_loadTimer->setSingleShot(true);
    // A site that hangs is stopped; the view then shows what the engine shows.
    connect(m_loadTimer, &QTimer::timeout, this, [this] {
        if (m_webView)
            m_webView->stop();
    });
}

VLMemoryStoreQueryViewController::~VLMemoryStoreQueryViewController()
{
    // The web view's widget may sit in the panel's view: it goes with its view first.
    m_webView.reset();
    // The model reads this object, which is half gone when the base deletes the view.
    if (m_table)
        m_table->setModel(nullptr);
}

VLMemoryStoreQueryViewControllerDelegate *VLMemoryStoreQueryViewController::delegate() const
{
    // When the delegate is a QObject and m_delegateObject no longer holds it, null is returned
    // instead of the stored raw pointer.
    if (m_delegateIsObject && !m_delegateObject)
        return nullptr;
    return m_delegate;
}

void VLMemoryStoreQueryViewController::setDelegate(VLMemoryStoreQueryViewControllerDelegate *delegate)
{
    m_delegate = delegate;
    // A delegate that is not a QObject is returned as stored. Setting null leaves
    // m_delegateIsObject false.
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

QLineEdit *VLMemoryStoreQueryViewController::keywordTextField()
{
    // view() is called first because m_ui is only made in viewDidLoad. The getters below return
    // null while m_ui is unset.
    view();
    return m_ui->keywordTextField;
}

QComboBox *VLMemoryStoreQueryViewController::networkServerCombobox() const
{
    return m_ui ? m_ui->networkServerCombobox : nullptr;
}
VLOnlyPopulateTableView *VLMemoryStoreQueryViewController::tableView() const
{
    return m_ui ? m_ui->tableView : nullptr;
}
QLabel *VLMemoryStoreQueryViewController::titleLabel() const
{
    return m_ui ? m_ui->titleLabel : nullptr;
}
QLabel *VLMemoryStoreQueryViewController::keywordLabel() const
{
    return m_ui ? m_ui->keywordLabel : nullptr;
}
QPushButton *VLMemoryStoreQueryViewController::queryButton() const
{
    return m_ui ? m_ui->queryButton : nullptr;
}
QPushButton *VLMemoryStoreQueryViewController::moreNetworkGlossaryButton() const
{
    return m_ui ? m_ui->moreNetworkGlossaryButton : nullptr;
}
QPushButton *VLMemoryStoreQueryViewController::closeRelatedSearchButton() const
{
    return m_ui ? m_ui->closeRelatedSearchButton : nullptr;
}

void VLMemoryStoreQueryViewController::viewDidLoad()
{
    m_ui = std::make_unique<Ui::VLMemoryStoreQueryViewController>();
    QWidget *panel = view();
    m_ui->setupUi(panel);

    // The combo is filled with its signals blocked and no current item, so setting it up loads no
    // site.
    m_relatedNetworkServerList = VLRelatedNetworkServer::createRelatedNetworkServerList();
    QComboBox *combo = m_ui->networkServerCombobox;
    {
        const QSignalBlocker blocker(combo);
        for (const VLRelatedNetworkServer &site : m_relatedNetworkServerList)
            combo->addItem(site.name());
        combo->setCurrentIndex(-1);
    }
    // Hidden and 5 wide until the sites toggle widens it to 100.
    combo->setFixedWidth(5);
    combo->hide();
    connect(combo, &QComboBox::currentIndexChanged, this,
            &VLMemoryStoreQueryViewController::comboBoxSelectionDidChange);

    m_ui->separatorLineImageView->setAutoFillBackground(true);
    QPalette line = m_ui->separatorLineImageView->palette();
    line.setColor(QPalette::Window, VLUtils::colorForHexRGB(0x929292));
    m_ui->separatorLineImageView->setPalette(line);
    QPalette title = m_ui->titleLabel->palette();
    title.setColor(QPalette::WindowText, VLPalette::accentText());
    m_ui->titleLabel->setPalette(title);

    VLOnlyPopulateTableView *table = m_ui->tableView;
    // The model keeps a pointer back to this panel; the destructor detaches it from the table.
    m_model = new VLMemoryQueryResultModel(this,
                                           {localizedStringForKey(QStringLiteral("TableSrcLanguage")),
                                            localizedStringForKey(QStringLiteral("TableTgtLanguage"))});
    table->setModel(m_model);
    m_table = table;
    table->setObjectName(QStringLiteral("tableView"));
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    table->setWordWrap(true);
    // Columns stretch with the viewport, so a resize changes wrapping and therefore row heights.
    table->viewport()->installEventFilter(this);

    m_ui->titleLabel->setText(localizedStringForKey(QStringLiteral("MemoryTitle")));
    m_ui->keywordLabel->setText(localizedStringForKey(QStringLiteral("Keyword")));
    m_ui->moreNetworkGlossaryButton->setText(localizedStringForKey(QStringLiteral("MoreRelevantSearch")));
    m_ui->closeRelatedSearchButton->setText(localizedStringForKey(QStringLiteral("CloseRelevantSearch")));
    m_ui->queryButton->setText(localizedStringForKey(QStringLiteral("CheckButton")));
    for (QPushButton *button : {m_ui->moreNetworkGlossaryButton, m_ui->closeRelatedSearchButton, m_ui->queryButton})
        VLButtonStyle::setBlueBackgroundColor(button);

    // Alerts are queued: a click's handler runs no modal.
    VLModalHost::connectLater(m_ui->queryButton, &QPushButton::clicked, this, [this] { onQueryButtonAction(); });
    // Return in the keyword field runs the same query as the button.
    VLModalHost::connectLater(m_ui->keywordTextField, &QLineEdit::returnPressed, this,
                              [this] { onQueryButtonAction(); });
    connect(m_ui->moreNetworkGlossaryButton, &QPushButton::clicked, this,
            &VLMemoryStoreQueryViewController::onMoreNetworkGlossaryButtonAction);
    connect(m_ui->closeRelatedSearchButton, &QPushButton::clicked, this,
            &VLMemoryStoreQueryViewController::onCloseRelatedSearchButtonAction);

    // Panel resizes re-place the sites view, and pager-area resizes re-centre the pager.
    panel->installEventFilter(this);
    m_ui->pagerArea->installEventFilter(this);
}

bool VLMemoryStoreQueryViewController::eventFilter(QObject *watched, QEvent *event)
{
    // Only resizes after setup are handled here; every event still goes on to the base filter.
    if (event->type() == QEvent::Resize && m_ui) {
        if (watched == view())
            placeSitesView();
        else if (watched == m_ui->pagerArea)
            placeTabController();
        else if (watched == m_ui->tableView->viewport())
            updateRowHeights();
    }
    return VLBasicViewController::eventFilter(watched, event);
}

// ---- search

void VLMemoryStoreQueryViewController::onStartSearch()
{
    // Unlike the button, this stays silent without a keyword or a task file.
    if (keywordTextField()->text().isEmpty() || !m_taskFile)
        return;
    getProjectWith(m_tabController, 1, resultPageSize);
}

void VLMemoryStoreQueryViewController::onQueryButtonAction()
{
    if (keywordTextField()->text().isEmpty()) {
        VLAlert::showAlertWithTips(localizedStringForKey(QStringLiteral("KeywordEmptyAlert")),
                                   QStringLiteral("KeywordEmptyAlert"));
        return;
    }
    // A new query always starts on the first local page.
    getProjectWith(m_tabController, 1, resultPageSize);
}

// The pager and page-size arguments are not used. page only decides which local page shows once
// the reply arrives.
void VLMemoryStoreQueryViewController::getProjectWith(VLSelectTabController *, qint64 page, qint64)
{
    QPointer<QWidget> panel(view());
    // The overlay goes once: in the reply handler, or in settle when the request ends without
    // completing.
    ProgressOverlay::showWaitingHUDFromView(panel);
    m_searching = true;

    VLMemoryRelatedSearchHTTPRequest request;
    if (const std::optional<VLUserInfo> user = mainDataModel()->currentUser())
        request.Account = user->Account;
    request.KeyWord = m_ui->keywordTextField->text();
    request.Minimum = QStringLiteral("0");
    request.PageIndex = 1;
    request.PageSize = 30;
    // Without a task file, or when a language number has no match, that language code stays unset.
    const std::optional<VLTask> task = m_taskFile ? m_taskFile->TaskInfo : std::nullopt;
    if (task) {
        if (const std::optional<VLLanguage> src = mainDataModel()->getLanguageWithNo(task->SrcLangNo))
            request.SrcLangCode = src->Code;
        if (const std::optional<VLLanguage> tgt = mainDataModel()->getLanguageWithNo(task->TgtLangNo))
            request.TgtLangCode = tgt->Code;
    }

    QPointer<VLMemoryStoreQueryViewController> self(this);
    KRRequestContext context;
    // Ended by an event or by logout: no completion, but the panel is given back.
    context.settle = [self, panel](KRSettle how) {
        // A completed request has already run the reply handler, which dismisses the overlay
        // itself.
        if (how == KRSettle::Completed)
            return;
        ProgressOverlay::dismissFromView(panel);
        if (self)
            self->m_searching = false;
    };
    VLMemoryHTTPManager().RelatedSearchWithRequest(
        request,
        [self, panel, page](const VLMemoryRelatedSearchHTTPResponse &reply, const KRError &) {
            // Dismissed before the check on self, because the panel widget can outlive this
            // controller.
            ProgressOverlay::dismissFromView(panel);
            if (!self)
                return;
            self->m_searching = false;
            if (!reply.isSuccess()) {
                // The previous results stay, and so does the page they show.
                if (VLSelectTabController *pager = self->m_tabController;
                    pager && pager->paging().hasButtons() && pager->selectIndex() != self->m_shownPage)
                    pager->moveSelectPageWithIndex(self->m_shownPage, 0);
                VLAlert::showAlertWithHttpResponse(reply);
                return;
            }
            self->m_lastResponse = reply;
            // A count that moved since the pager was built gets a new pager on this page, or
            // on the last one when this page is gone.
            if (page == 1 || self->resultCount() != self->m_pagerCount)
                self->initTabController(page);
            // Follows the pager's selection, never below 1; without a pager, page 1.
            self->m_shownPage = self->m_tabController ? std::max<qint64>(1, self->m_tabController->selectIndex()) : 1;
            self->reloadResults();
        },
        std::move(context));
}

qsizetype VLMemoryStoreQueryViewController::resultCount() const
{
    // No reply or no corpus list counts as 0.
    return m_lastResponse && m_lastResponse->CorpusList ? m_lastResponse->CorpusList->size() : 0;
}

void VLMemoryStoreQueryViewController::initTabController(qint64 page)
{
    // The old pager's delegate is cleared so it calls nothing here, and its view leaves the pager
    // area before deleteLater.
    if (m_tabController) {
        m_tabController->setDelegate(nullptr);
        if (m_tabController->isViewLoaded()) {
            m_tabController->view()->hide();
            m_tabController->view()->setParent(nullptr);
        }
        m_tabController->deleteLater();
    }
    const qsizetype count = resultCount();
    m_pagerCount = count;
    auto *pager = new VLSelectTabController(this);
    pager->setIsHiddenGoto(true);
    // Ceiling division: 25 results with a page size of 10 give (25 + 9) / 10 = 3 pages, and 0
    // results give 0.
    pager->setPages((count + resultPageSize - 1) / resultPageSize);
    pager->setDelegate(this);
    m_tabController = pager;
    QWidget *pagerView = pager->view();
    // Clamped so a page that no longer exists lands on the last one: page 5 with only 3 pages
    // shows 3.
    if (pager->paging().hasButtons() && page > 1) {
        const qint64 shown = qBound<qint64>(1, page, pager->pages());
        pager->moveSelectPageWithIndex(shown, shown - pager->maxIndex());
    }
    // Placed in the pager area only after its pages are set.
    pagerView->setParent(m_ui->pagerArea);
    pagerView->show();
    placeTabController();
}

// Centred by its numbered buttons: the pager keeps the room of its hidden controls.
void VLMemoryStoreQueryViewController::placeTabController()
{
    if (!m_tabController || !m_tabController->isViewLoaded())
        return;
    QWidget *pagerView = m_tabController->view();
    // Activating the layout after the resize makes the button geometries current before they are
    // read below.
    pagerView->resize(pagerView->sizeHint());
    if (pagerView->layout())
        pagerView->layout()->activate();
    QRect buttons;
    for (QPushButton *button : m_tabController->pageButtons())
        buttons = buttons.united(button->geometry());
    const int areaWidth = m_ui->pagerArea->width();
    const int areaHeight = m_ui->pagerArea->height();
    // Centres the union of the numbered buttons, not the whole pager. A 400-wide area with buttons
    // spanning x 30 to 230 gives x = (400 - 200) / 2 - 30 = 70, so the buttons sit at 100 to 300.
    // The pager also sits on the bottom of the area.
    const int x = buttons.isEmpty() ? 0 : (areaWidth - buttons.width()) / 2 - buttons.left();
    pagerView->move(x, areaHeight - pagerView->height());
}

// ---- result pages

int VLMemoryStoreQueryViewController::numberOfRowsInTableView() const
{
    const qsizetype count = m_lastResponse && m_lastResponse->CorpusList ? m_lastResponse->CorpusList->size() : 0;
    // Index of the page's first result. With a page size of 10 and 25 results, page 2 starts at 10
    // and has 10 rows, page 3 starts at 20 and has 5, and page 4 has none.
    const qint64 first = (m_shownPage - 1) * resultPageSize;
    if (count == 0 || first < 0 || first >= count)
        return 0;
    return int(std::min<qint64>(resultPageSize, count - first));
}

const VLESCorpus *VLMemoryStoreQueryViewController::itemAtRow(int row) const
{
    if (row < 0 || row >= numberOfRowsInTableView())
        return nullptr;
    // The row was checked against the row count, so the index stays inside the list.
    return &m_lastResponse->CorpusList->at((m_shownPage - 1) * resultPageSize + row);
}

double VLMemoryStoreQueryViewController::textHeight(const QString &text, double width)
{
    // Same point size and wrap as the result cell, so the row fits the cell's text.
    QFont font = QApplication::font();
    font.setPointSizeF(14);
    // As the result cell lays its text out.
    QTextLayout layout(text, font);
    return std::ceil(VLTextWrap::layOut(layout, width));
}

double VLMemoryStoreQueryViewController::tableViewHeightOfRow(int row) const
{
    const VLESCorpus *item = itemAtRow(row);
    // Gives 0 for a row outside the shown page, and updateRowHeights leaves such rows alone.
    if (!item || !m_ui)
        return 0;
    const QHeaderView *header = m_ui->tableView->horizontalHeader();
    // Markers are removed before measuring, as the cell shows the text without them.
    const QString src = VLUtils::toHighlightedFormatString(item->SrcText.value_or(QString())).text;
    const QString tgt = VLUtils::toHighlightedFormatString(item->TgtText.value_or(QString())).text;
    // The taller of the two columns, each measured at its current header width.
    return std::max(textHeight(src, header->sectionSize(0)), textHeight(tgt, header->sectionSize(1)));
}

void VLMemoryStoreQueryViewController::reloadResults()
{
    if (!m_model)
        return;
    VLOnlyPopulateTableView *table = m_ui->tableView;
    // New cell widgets are made on every reload. The table owns each one once setIndexWidget
    // passes it in.
    const int rows = numberOfRowsInTableView();
    m_model->reload(rows);
    for (int row = 0; row < rows; ++row) {
        const VLESCorpus *item = itemAtRow(row);
        for (int column = 0; column < 2; ++column) {
            VLMemoryStoreQueryTableCellView *cell = VLMemoryStoreQueryTableCellView::nib();
            // item is never null here, because row is below the row count.
            cell->setServerText((column == 0 ? item->SrcText : item->TgtText).value_or(QString()));
            table->setIndexWidget(m_model->index(row, column), cell);
        }
    }
    updateRowHeights();
}

void VLMemoryStoreQueryViewController::updateRowHeights()
{
    if (!m_model)
        return;
    VLOnlyPopulateTableView *table = m_ui->tableView;
    // Uses the model's count so only rows the view actually has are sized.
    const int rows = m_model->rowCount(QModelIndex());
    for (int row = 0; row < rows; ++row) {
        const double height = tableViewHeightOfRow(row);
        if (height > 0)
            table->setRowHeight(row, int(std::ceil(height)));
    }
}

// ---- dictionary sites

void VLMemoryStoreQueryViewController::ensureSitesView()
{
    // Tried at most once: after a failed creation the fallback label stays and no further attempt
    // is made.
    if (m_triedWebView)
        return;
    m_triedWebView = true;
    m_webView = VLDictionaryViewHost::createDictionaryView();
    if (m_webView) {
        QPointer<VLMemoryStoreQueryViewController> self(this);
        // Any finished load, successful or not, stops the time-out.
        m_webView->setLoadFinishedHandler([self](bool) {
            if (self)
                self->m_loadTimer->stop();
        });
        return;
    }
    // The label gets no parent until the sites are shown; its text is plain, not markup.
    auto *label = new QLabel(localizedStringForKey(QStringLiteral("DictionaryUnavailable")));
    label->setObjectName(QStringLiteral("dictionaryUnavailableLabel"));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setAutoFillBackground(true);
    m_unavailableLabel = label;
}

void VLMemoryStoreQueryViewController::placeSitesView()
{
    // Whichever of the two exists; it is placed only while the sites are shown.
    QWidget *sites = m_webView ? m_webView->widget() : m_unavailableLabel.data();
    if (sites && m_showingSites)
        sites->setGeometry(sitesRect(view()));
}

void VLMemoryStoreQueryViewController::onMoreNetworkGlossaryButtonAction()
{
    view();
    QComboBox *combo = m_ui->networkServerCombobox;
    QPushButton *toggle = m_ui->moreNetworkGlossaryButton;
    // Showing: widen the combo, relabel the toggle, create the sites view if needed and put it
    // over the results in sitesRect.
    if (!m_showingSites) {
        combo->setFixedWidth(100);
        combo->show();
        toggle->setText(localizedStringForKey(QStringLiteral("MemoryQuerySearch")));
        VLButtonStyle::setBlueBackgroundColor(toggle);
        ensureSitesView();
        m_showingSites = true;
        if (QWidget *sites = m_webView ? m_webView->widget() : m_unavailableLabel.data()) {
            sites->setParent(view());
            placeSitesView();
            sites->show();
            sites->raise();
        }
        // Selecting the first site and showing it are one load.
        {
            // Blocked so comboBoxSelectionDidChange does not start a second load of the same site.
            const QSignalBlocker blocker(combo);
            combo->setCurrentIndex(0);
        }
        showWebviewWithRelatedNetworkServerIndex(0);
        return;
    }
    // Hiding: stop the time-out and any load, and take the widgets off the panel.
    m_showingSites = false;
    m_loadTimer->stop();
    if (m_webView) {
        m_webView->stop();
        if (QWidget *sites = m_webView->widget()) {
            sites->hide();
            sites->setParent(nullptr);
        }
    }
    if (m_unavailableLabel) {
        m_unavailableLabel->hide();
        m_unavailableLabel->setParent(nullptr);
    }
    toggle->setText(localizedStringForKey(QStringLiteral("MoreRelevantSearch")));
    VLButtonStyle::setBlueBackgroundColor(toggle);
    combo->hide();
    combo->setFixedWidth(5);
}

void VLMemoryStoreQueryViewController::comboBoxSelectionDidChange(int index)
{
    // Ignores a cleared selection and any change made while the sites are hidden.
    if (index < 0 || !m_showingSites)
        return;
    showWebviewWithRelatedNetworkServerIndex(index);
}

void VLMemoryStoreQueryViewController::showWebviewWithRelatedNetworkServerIndex(int index)
{
    // With only the fallback label there is nothing to load and no time-out starts.
    if (index < 0 || index >= m_relatedNetworkServerList.size() || !m_webView)
        return;
    const QUrl url(m_relatedNetworkServerList.at(index).website());
    m_webView->load(url);
    // The configured time-out is in seconds: 15 becomes 15000 ms.
    m_loadTimer->start(int(VLConfiguration::current().dictionaryLoadTimeout * 1000));
}

void VLMemoryStoreQueryViewController::onCloseRelatedSearchButtonAction()
{
    // delegate() is null once a QObject delegate has been destroyed, and then nothing is called.
    if (VLMemoryStoreQueryViewControllerDelegate *host = delegate())
        host->memoryStoreQueryViewControllerDidTapCloseRelatedSearchButton(this);
}
