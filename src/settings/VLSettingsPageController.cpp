#include "VLSettingsPageController.h"

#include "app/ui/ProgressOverlay.h"

#include <QWidget>

VLSettingsPageController::VLSettingsPageController(QObject *parent) : VLBasicViewController(parent) {}

VLSettingsPageController::~VLSettingsPageController()
{
    dismissWaiting();
}

QWidget *VLSettingsPageController::settingsArea()
{
    if (m_settingsArea)
        return m_settingsArea.data();
    QWidget *page = view();
    if (page && page->parentWidget())
        return page->parentWidget();
    return page;
}

KRRequestContext VLSettingsPageController::showWaiting()
{
    QWidget *area = settingsArea();
    ProgressOverlay::showWaitingHUDFromView(area);
    m_waitingView = area;
    KRRequestContext context;
    context.settle = [self = QPointer<VLSettingsPageController>(this)](KRSettle) {
        if (self)
            self->dismissWaiting();
    };
    return context;
}

void VLSettingsPageController::dismissWaiting()
{
    if (QWidget *covered = std::exchange(m_waitingView, nullptr).data())
        ProgressOverlay::dismissFromView(covered);
}
