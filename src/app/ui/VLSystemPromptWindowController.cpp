#include "VLSystemPromptWindowController.h"

#include "VLButtonStyle.h"
#include "app/services/VLWebSiteService.h"
#include "ui_VLSystemPromptWindowController.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

namespace {
QPointer<VLSystemPromptWindowController> &keptPrompt()
{
    static QPointer<VLSystemPromptWindowController> prompt;
    return prompt;
}
} // namespace

VLSystemPromptWindowController::VLSystemPromptWindowController(QObject *parent) : VLBasicWindowController(parent) {}

VLSystemPromptWindowController::~VLSystemPromptWindowController() = default;

VLSystemPromptWindowController *VLSystemPromptWindowController::showPrompt()
{
    QPointer<VLSystemPromptWindowController> &kept = keptPrompt();
    if (kept) {
        // The user may be reading it or reaching for "Details": it stays until they close it.
        kept->m_replaced = true;
        if (!kept->isWindowLoaded() || !kept->window()->isVisible())
            kept->deleteLater();
    }
    kept = new VLSystemPromptWindowController(QCoreApplication::instance());
    kept->showWindow();
    return kept.data();
}

VLSystemPromptWindowController *VLSystemPromptWindowController::currentPrompt()
{
    return keptPrompt().data();
}

void VLSystemPromptWindowController::windowDidLoad()
{
    QWidget *shown = window();
    m_ui = std::make_unique<Ui::VLSystemPromptWindowController>();
    m_ui->setupUi(shown);
    VLButtonStyle::setBlueBackgroundColor(m_ui->okButton);
    VLButtonStyle::setGrayBackgroundColor(m_ui->infoButton);
    updateLocalizationString();
    connect(m_ui->infoButton, &QPushButton::clicked, this, &VLSystemPromptWindowController::openWeb);
    connect(m_ui->okButton, &QPushButton::clicked, this, &VLSystemPromptWindowController::exitApplication);
    setEscapeButton(m_ui->okButton);
    setDefaultButton(m_ui->okButton);
    shown->installEventFilter(this);
    shown->setFixedSize(shown->sizeHint().expandedTo(QSize(420, 200)));
}

void VLSystemPromptWindowController::updateLocalizationString()
{
    m_ui->infoButton->setText(localizedStringForKey(QStringLiteral("Details")));
    m_ui->okButton->setText(localizedStringForKey(QStringLiteral("Confirm")));
    window()->setWindowTitle(localizedStringForKey(QStringLiteral("WindowTitle")));
    // The window's own heading repeats its title: the prompt shows no text beyond these three.
    m_ui->messageLabel->setText(localizedStringForKey(QStringLiteral("WindowTitle")));
}

void VLSystemPromptWindowController::openWeb()
{
    VLWebSiteService::sharedService()->openWebSiteForSystemMaintenance();
}

void VLSystemPromptWindowController::exitApplication()
{
    close();
}

bool VLSystemPromptWindowController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window() && event->type() == QEvent::Close) {
        if (!m_replaced)
            Q_EMIT promptClosed();
        else
            deleteLater();
    }
    return VLBasicWindowController::eventFilter(watched, event);
}
