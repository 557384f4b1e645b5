#pragma once

#include <QString>

// The entries of the navigation lists (the user menu, the settings container's side list).
enum VLNavigationOperation : qint32 {
    VLNavigationOperationEmailSetting = 0,
    VLNavigationOperationBuyOrder = 1,
    VLNavigationOperationMyOrders = 2,
    VLNavigationOperationAccountInformation = 3,
    VLNavigationOperationChangePassword = 4,
    VLNavigationOperationFeedback = 5,
    VLNavigationOperationLogOut = 6,
};

// One entry of a navigation list: an operation and its title from the global text table.
// Items are equal by operation, so a freshly made item finds the row of its operation; an
// item of a subclass compares as its base.
class VLNavigationTableViewItem
{
public:
    VLNavigationTableViewItem() = default;
    explicit VLNavigationTableViewItem(qint32 operation) : m_operation(operation) {}
    virtual ~VLNavigationTableViewItem() = default;
    VLNavigationTableViewItem(const VLNavigationTableViewItem &) = default;
    VLNavigationTableViewItem &operator=(const VLNavigationTableViewItem &) = default;

    qint32 operation() const { return m_operation; }
    void setOperation(qint32 operation) { m_operation = operation; }
    // Null for an operation outside 0 to 6.
    QString title() const;

    bool isEqual(const VLNavigationTableViewItem &other) const { return m_operation == other.m_operation; }
    bool operator==(const VLNavigationTableViewItem &other) const { return isEqual(other); }

private:
    qint32 m_operation = 0;
};
