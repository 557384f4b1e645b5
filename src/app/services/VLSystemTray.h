#pragma once

#include "VLTray.h"

#include <QPointer>

class QSystemTrayIcon;

// The session's notification area, through QSystemTrayIcon. The icon is a child of the
// application, made when first shown.
class VLSystemTray final : public VLTray
{
public:
    bool isAvailable() const override;
    bool showIcon(std::function<void()> activated) override;
    void removeIcon() override;

private:
    QPointer<QSystemTrayIcon> m_icon;
    std::function<void()> m_activated;
};
