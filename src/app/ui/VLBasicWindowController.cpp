#include "VLBasicWindowController.h"

#include "app/state/VLMainDataModel.h"
#include "app/ui/VLButtonStyle.h"
#include "app/ui/VLKeyboardAccess.h"
#include "app/ui/VLModalHost.h"
#include "app/ui/ProgressOverlay.h"

#include <QPushButton>
#include <QShortcut>
#include <QWidget>

VLBasicWindowController::VLBasicWindowController(QObject *parent) : QObject(parent)
{
    VLKeyboardAccess::ensure();
}

VLBasicWindowController::~VLBasicWindowController()
{
    if (m_window) {
        m_window->hide();
        m_window->deleteLater();
    }
}

QWidget *VLBasicWindowController::window()
{
    if (!m_loaded) {
        m_loaded = true;
        m_window = createWindow();
        windowDidLoad();
    }
    return m_window.data();
}

void VLBasicWindowController::showWindow()
{
    QWidget *shown = window();
    if (!shown)
        return;
    shown->show();
    shown->raise();
    shown->activateWindow();
}

void VLBasicWindowController::close()
{
    if (m_window)
        m_window->close();
}

VLMainDataModel *VLBasicWindowController::mainDataModel() const
{
    return VLMainDataModel::shareModel();
}

QWidget *VLBasicWindowController::createWindow()
{
    return new QWidget(nullptr, Qt::Window);
}

void VLBasicWindowController::setUpConfirmCancelButtons(QPushButton *confirm, QPushButton *cancel,
                                                        std::function<void()> confirmAction,
                                                        std::function<void()> cancelAction)
{
    confirm->setText(localizedStringForKey(QStringLiteral("Confirm")));
    cancel->setText(localizedStringForKey(QStringLiteral("Cancel")));
    VLButtonStyle::setBlueBackgroundColor(confirm);
    VLButtonStyle::setGrayBackgroundColor(cancel);
    VLModalHost::connectLater(confirm, &QPushButton::clicked, this, std::move(confirmAction));
    connect(cancel, &QPushButton::clicked, this, std::move(cancelAction));
    setEscapeButton(cancel);
}

void VLBasicWindowController::setEscapeButton(QAbstractButton *button)
{
    QWidget *shown = window();
    if (!shown)
        return;
    m_escapeButton = button;
    if (!m_escapeShortcut) {
        m_escapeShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), shown);
        m_escapeShortcut->setContext(Qt::WindowShortcut);
        connect(m_escapeShortcut, &QShortcut::activated, this, &VLBasicWindowController::escape);
    }
}

void VLBasicWindowController::setDefaultButton(QPushButton *button)
{
    if (!button)
        return;
    button->setDefault(true);
    // Given before the window shows, the focus lands there when it is activated.
    button->setFocus(Qt::OtherFocusReason);
}

void VLBasicWindowController::escape()
{
    if (m_escapeButton) {
        // A hidden or disabled button cannot be pressed, and neither can its key.
        if (m_escapeButton->isVisible() && m_escapeButton->isEnabled())
            m_escapeButton->click();
        return;
    }
    close();
}

KRRequestContext VLBasicWindowController::beginSending(bool covered)
{
    m_sending = true;
    m_sendingCovered = covered;
    if (covered)
        ProgressOverlay::showWaitingHUDFromView(window());
    KRRequestContext context;
    context.settle = [self = QPointer<VLBasicWindowController>(this)](KRSettle settle) {
        if (settle != KRSettle::Completed && self)
            self->endSending();
    };
    return context;
}

void VLBasicWindowController::endSending()
{
    if (!m_sending)
        return;
    m_sending = false;
    if (m_sendingCovered)
        ProgressOverlay::dismissFromView(window());
}
