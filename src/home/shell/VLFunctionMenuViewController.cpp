#include "VLFunctionMenuViewController.h"

#include "app/services/KREventService.h"
#include "app/ui/VLModalHost.h"
#include "app/ui/VLPalette.h"
#include "ui_VLFunctionMenuViewController.h"

#include <QFontMetrics>
#include <QVBoxLayout>

#include <algorithm>

VLFunctionMenuViewController::VLFunctionMenuViewController(QObject *parent) : VLBasicViewController(parent)
{
    for (qint32 operation = VLNavigationOperationEmailSetting; operation <= VLNavigationOperationLogOut; ++operation)
        m_operationItemList.append(VLNavigationTableViewItem(operation));
}

VLFunctionMenuViewController::~VLFunctionMenuViewController()
{
    if (m_registeredView)
        KRViewEvents::removeEventReceiver(m_registeredView, this);
}

void VLFunctionMenuViewController::viewDidLoad()
{
    m_ui = std::make_unique<Ui::VLFunctionMenuViewController>();
    QWidget *menu = view();
    m_ui->setupUi(menu);
    menu->setObjectName(QStringLiteral("functionMenu"));
    menu->setAttribute(Qt::WA_StyledBackground);
    menu->setStyleSheet(QStringLiteral("#functionMenu { background: transparent; }"
                                       "#menuView { background-color: white; border: 1px solid rgb(220, 220, 220); }"));
    m_navigationController = new VLNavigationTableViewController(this);
    m_navigationController->setIsTracking(true);
    m_navigationController->setDelegate(this, this);
    m_ui->menuView->layout()->addWidget(m_navigationController->view());
    // Under the menu's style sheet the list is polished with the desktop's palette, not the home
    // window's: its entries would be dark on a dark theme's base, its selection a pale blue.
    VLPalette::apply(m_navigationController->tableView());
    KRViewEvents::addEventReceiver(menu, this);
    m_registeredView = menu;
}

void VLFunctionMenuViewController::takeKeyboard()
{
    QTableWidget *list = m_navigationController ? m_navigationController->tableView() : nullptr;
    if (!list || list->rowCount() == 0)
        return;
    // Arrows move from the first entry, Return chooses, Escape closes (the home window's key).
    list->setFocus(Qt::OtherFocusReason);
    list->setCurrentCell(0, 0);
}

int VLFunctionMenuViewController::widthFittingEntries(int designed)
{
    const QFontMetrics metrics(view()->font());
    int widest = 0;
    for (const VLNavigationTableViewItem &item : m_operationItemList)
        widest = std::max(widest, metrics.horizontalAdvance(item.title()));
    // The entry's margins (12 and 8) and the menu's border and inner margin on either side.
    const int chrome = 12 + 8 + 2 * (1 + 1);
    return std::max(designed, widest + chrome);
}

QWidget *VLFunctionMenuViewController::menuView() const
{
    return m_ui ? m_ui->menuView : nullptr;
}

QList<VLNavigationTableViewItem>
VLFunctionMenuViewController::navigationTableViewControllerItemList(VLNavigationTableViewController *)
{
    return m_operationItemList;
}

void VLFunctionMenuViewController::closeMenu()
{
    if (QWidget *menu = isViewLoaded() ? view() : nullptr) {
        menu->hide();
        menu->setParent(nullptr);
    }
}

void VLFunctionMenuViewController::navigationTableViewControllerDidSelectItem(VLNavigationTableViewController *,
                                                                              const VLNavigationTableViewItem &item)
{
    // The press that chose the entry is still on its way through the list and its cell: the
    // menu closes, and its list goes, once that press has returned. One choice per menu.
    if (m_choosing)
        return;
    m_choosing = true;
    VLModalHost::runLater(this, [this, item] {
        closeMenu();
        if (m_navigationController)
            m_navigationController->deleteLater();
        m_navigationController = nullptr;
        if (VLFunctionMenuViewControllerDelegate *delegate = m_delegate.get())
            delegate->functionMenuViewControllerShowUpSettingViewWithSelectedItem(this, item);
    });
}

void VLFunctionMenuViewController::mouseLeftButtonDownOutsideView(QWidget *)
{
    closeMenu();
}
