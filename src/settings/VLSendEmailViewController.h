#pragma once

#include "VLSelectEmailDelegate.h"
#include "app/ui/VLBasicViewController.h"

#include <QStringList>

#include <memory>

class QTableWidget;

namespace Ui {
class VLSendEmailViewController;
}

// The addresses notifications are sent to, without the registered one; one row each.
class VLSendEmailViewController : public VLBasicViewController
{
    Q_OBJECT
    VL_LOCALIZED(VLSendEmailViewController)
public:
    static constexpr int rowHeight = 40;

    explicit VLSendEmailViewController(QObject *parent = nullptr);
    ~VLSendEmailViewController() override;

    void setDelegate(VLSelectEmailDelegate *delegate) { m_delegate = delegate; }
    const QStringList &sendEmailList() const { return m_sendEmailList; }
    void setSendEmailList(const QStringList &list);

    QTableWidget *tableView() const;
    qint64 numberOfRowsInTableView() const { return m_sendEmailList.size(); }
    // Builds every row anew; the selection is cleared and the page told so.
    void reloadData();

protected:
    void viewDidLoad() override;

private:
    void tableViewSelectionDidChange();

    std::unique_ptr<Ui::VLSendEmailViewController> m_ui;
    QStringList m_sendEmailList;
    VLSelectEmailDelegate *m_delegate = nullptr;
};
