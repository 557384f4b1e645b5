/*
 * The settings frame: a side list of four entries and a content area that shows one page
 * controller at a time. viewDidLoad builds the entry list, creates the navigation list with this
 * class as its delegate, sizes the side column to fit the entries, then creates the four pages and
 * hands each the frame as its settings area. A choice in the list goes through
 * navigationTableViewControllerDidSelectItem to updateSelfViewWithItem, which sets the titles and
 * lets initContentViewWithItem swap the pages in contentLayout. displayingViewController finds the
 * shown page by asking each page in turn.
 */
#include "VLSettingViewController.h"

#include "VLAccountViewController.h"
#include "VLChangePwdViewController.h"
#include "VLEmailSettingViewController.h"
#include "VLFeedbackViewController.h"
#include "app/util/VLImageUtils.h"
#include "ui_VLSettingViewController.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLayout>

VLSettingViewController::VLSettingViewController(QObject *parent) : VLSettingPage(parent) {}

VLSettingViewController::~VLSettingViewController() = default;

void VLSettingViewController::registerSettingPage()
{
    // The factory builds the page without a parent, and the returned unique_ptr owns it.
    VLSettingPageSlot::registerFactory([] { return std::make_unique<VLSettingViewController>(); });
}

void VLSettingViewController::viewDidLoad()
{
    QWidget *frame = view();
    m_ui = std::make_unique<Ui::VLSettingViewController>();
    m_ui->setupUi(frame);
    frame->setAutoFillBackground(true);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, Qt::white);
    frame->setPalette(palette);

    // This order is the order of the side list's entries.
    for (const qint32 operation : {VLNavigationOperationEmailSetting, VLNavigationOperationAccountInformation,
                                   VLNavigationOperationChangePassword, VLNavigationOperationFeedback})
        m_operationItemList.append(VLNavigationTableViewItem(operation));

    // The delegate first: the list asks it for the entries when its view loads.
    m_navigationController = new VLNavigationTableViewController(this);
    m_navigationController->setDelegate(this);
    m_ui->navigationLayout->addWidget(m_navigationController->view());
    // The design's width, wider where the desktop's font needs it for an entry.
    {
        const QMargins margins = m_ui->navigationLayout->contentsMargins();
        // The width starts at the designed minimum and only grows: with a minimum of 200 and a
        // cell hint of 190 plus margins of 10 and 10, it becomes 210.
        int width = m_ui->sideView->minimumWidth();
        for (int row = 0; row < m_navigationController->tableView()->rowCount(); ++row) {
            if (VLNavigationTableCellView *cell = m_navigationController->cellAtRow(row))
                width = qMax(width, cell->sizeHint().width() + margins.left() + margins.right());
        }
        // The page's title beside its icon sits in the same column.
        const int tabRest = m_ui->tabLayout->sizeHint().width() - m_ui->tabLabel->sizeHint().width();
        const QFontMetrics metrics(m_ui->tabLabel->font());
        for (const VLNavigationTableViewItem &item : std::as_const(m_operationItemList))
            width = qMax(width, tabRest + metrics.horizontalAdvance(item.title()));
        m_ui->sideView->setFixedWidth(width);
    }

    // The pages get this controller as their parent.
    m_accountViewController = new VLAccountViewController(this);
    m_emailViewController = new VLEmailSettingViewController(this);
    m_changePwdViewController = new VLChangePwdViewController(this);
    m_feedbackViewController = new VLFeedbackViewController(this);
    // Their overlays cover the whole settings area, the side list too.
    for (VLSettingsPageController *page : {static_cast<VLSettingsPageController *>(m_accountViewController),
                                           static_cast<VLSettingsPageController *>(m_emailViewController),
                                           static_cast<VLSettingsPageController *>(m_changePwdViewController),
                                           static_cast<VLSettingsPageController *>(m_feedbackViewController)})
        page->setSettingsArea(frame);
}

QWidget *VLSettingViewController::contentView() const
{
    return m_ui ? m_ui->contentView : nullptr;
}

QString VLSettingViewController::tabTitle() const
{
    return m_ui ? m_ui->tabLabel->text() : QString();
}

QString VLSettingViewController::mainTitle() const
{
    return m_ui ? m_ui->mainLabel->text() : QString();
}

QList<VLNavigationTableViewItem>
VLSettingViewController::navigationTableViewControllerItemList(VLNavigationTableViewController *)
{
    return m_operationItemList;
}

void VLSettingViewController::navigationTableViewControllerDidSelectItem(VLNavigationTableViewController *,
                                                                         const VLNavigationTableViewItem &item)
{
    updateSelfViewWithItem(item);
}

void VLSettingViewController::updateSelfViewWithItem(const VLNavigationTableViewItem &item)
{
    view();
    // An item not among the four leaves the page unchanged.
    if (!m_operationItemList.contains(item))
        return;
    const QString title = item.title();
    m_ui->tabLabel->setText(title);
    m_ui->mainLabel->setText(title);
    // Every entry shows the same icon.
    m_ui->tabImageView->setPixmap(
        VLUtils::imageNamed(QStringLiteral("addEmialView_setting")).pixmap(m_ui->tabImageView->size()));
    // Keeps the list's selection in step when the change did not start in the list.
    m_navigationController->selectItem(item);
    initContentViewWithItem(item);
}

VLSettingsPageController *VLSettingViewController::pageOfOperation(qint32 operation) const
{
    switch (operation) {
    case VLNavigationOperationEmailSetting: return m_emailViewController;
    case VLNavigationOperationAccountInformation: return m_accountViewController;
    case VLNavigationOperationChangePassword: return m_changePwdViewController;
    case VLNavigationOperationFeedback: return m_feedbackViewController;
    default: return nullptr;
    }
}

void VLSettingViewController::initContentViewWithItem(const VLNavigationTableViewItem &item)
{
    VLSettingsPageController *chosen = pageOfOperation(item.operation());
    VLSettingsPageController *shown = displayingViewController();
    // Choosing the page already shown does nothing, so its view is never removed and added again.
    if (!chosen || chosen == shown)
        return;
    if (shown) {
        // Hidden first: the page is told it goes before it leaves the area.
        QWidget *leaving = shown->view();
        leaving->hide();
        m_ui->contentLayout->removeWidget(leaving);
        // Taking the parent away takes the leaving view out of the frame until it is chosen again.
        leaving->setParent(nullptr);
    }
    QWidget *coming = chosen->view();
    m_ui->contentLayout->addWidget(coming);
    coming->show();
}

VLSettingsPageController *VLSettingViewController::displayingViewController() const
{
    // Checked in this order, so the first page that reports itself shown is returned; null pages
    // are skipped.
    for (VLSettingsPageController *page : {static_cast<VLSettingsPageController *>(m_accountViewController),
                                           static_cast<VLSettingsPageController *>(m_emailViewController),
                                           static_cast<VLSettingsPageController *>(m_changePwdViewController),
                                           static_cast<VLSettingsPageController *>(m_feedbackViewController)}) {
        if (page && page->isShowUpInCurrentView())
            return page;
    }
    return nullptr;
}
