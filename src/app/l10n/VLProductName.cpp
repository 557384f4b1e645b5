/*
 * Reads the product name from the global table and installs it as the application's display name.
 */
#include "VLProductName.h"

#include "VLLocalizable.h"

#include <QGuiApplication>

namespace VLProductName {

QString displayName()
{
    return VLLocalizable::globalLocalizationService()->localizedStringForKey(QStringLiteral("ProductDisplayName"));
}

void applyAsDisplayName()
{
    const QString name = displayName();
    // Only a GUI application has a display name to set, and an unchanged name is not set again.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        && QGuiApplication::applicationDisplayName() != name)
        QGuiApplication::setApplicationDisplayName(name);
}

} // namespace VLProductName
