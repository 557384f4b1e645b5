/*
 * Shows the application icon in the system tray and runs a one-shot callback when the user clicks
 * or double-clicks it. The icon is made on the first successful show and reused afterwards.
 * Removing it only hides the icon and drops the pending callback.
 */
#include "VLSystemTray.h"

#include "app/util/VLImageUtils.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSystemTrayIcon>

bool VLSystemTray::isAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool VLSystemTray::showIcon(std::function<void()> activated)
{
    if (!isAvailable())
        return false;
    // Each show replaces the earlier callback, even when the icon already exists.
    m_activated = std::move(activated);
    if (!m_icon) {
        m_icon = new QSystemTrayIcon(VLUtils::imageNamed(QStringLiteral("AppIcon")), QCoreApplication::instance());
        m_icon->setToolTip(QGuiApplication::applicationDisplayName());
        // Other activation reasons, such as the context menu, leave the callback in place.
        QObject::connect(m_icon, &QSystemTrayIcon::activated, m_icon, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason != QSystemTrayIcon::Trigger && reason != QSystemTrayIcon::DoubleClick)
                return;
            // Taken first: the work may remove the icon and install another callback.
            std::function<void()> work = std::exchange(m_activated, {});
            if (work)
                work();
        });
    }
    m_icon->show();
    return true;
}

void VLSystemTray::removeIcon()
{
    m_activated = {};
    if (m_icon)
        m_icon->hide();
}
