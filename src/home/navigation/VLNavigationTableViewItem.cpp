/*
 * Maps each navigation operation to its title through the global localization service. The text is
 * looked up on every call rather than stored in the item.
 */
#include "VLNavigationTableViewItem.h"

#include "app/l10n/VLLocalizable.h"

QString VLNavigationTableViewItem::title() const
{
    VLLocalizationService *texts = VLLocalizable::globalLocalizationService();
    // The switch is on the raw qint32, so any value set through setOperation can reach it; values
    // outside the enum fall to default.
    switch (m_operation) {
    case VLNavigationOperationEmailSetting: return texts->localizedStringForKey(QStringLiteral("EmailSetting"));
    case VLNavigationOperationBuyOrder: return texts->localizedStringForKey(QStringLiteral("BugOrder"));
    case VLNavigationOperationMyOrders: return texts->localizedStringForKey(QStringLiteral("MyOrders"));
    case VLNavigationOperationAccountInformation:
        return texts->localizedStringForKey(QStringLiteral("AccountInformation"));
    case VLNavigationOperationChangePassword: return texts->localizedStringForKey(QStringLiteral("ChangePwd"));
    case VLNavigationOperationFeedback: return texts->localizedStringForKey(QStringLiteral("Feedback"));
    case VLNavigationOperationLogOut: return texts->localizedStringForKey(QStringLiteral("LoginOut"));
    default: return QString();
    }
}
