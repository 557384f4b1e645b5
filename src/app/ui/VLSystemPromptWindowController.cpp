#include "VLSystemPromptWindowController.h"

#include "VLButtonStyle.h"
#include "app/services/VLWebSiteService.h"
#include "ui_VLSystemPromptWindowController.h"

#include <QApplication>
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
    if (kept && kept->isWindowLoaded() && kept->window()->isVisible()) {
        // One at a time: a further answer of maintenance brings the shown prompt forward.
        kept->showWindow();
        return kept.data();
    }
    if (kept)
        kept->deleteLater();
    kept = new VLSystemPromptWindowController(QCoreApplication::instance());
    kept->m_returnTo = QApplication::activeWindow();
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
        Q_EMIT promptClosed();
        // A shown prompt goes once closed: no hidden window of it stays behind for a later
        // alert to open over. The window the user was in gets the keys back, as it would from a
        // dialog: closed by Escape, nothing else would take them.
        if (QWidget *back = m_returnTo.data(); back && back != window()) {
            QMetaObject::invokeMethod(
                back,
                [back] {
                    if (back->isVisible() && !QApplication::activeWindow())
                        back->activateWindow();
                },
                Qt::QueuedConnection);
        }
        if (keptPrompt() == this)
            deleteLater();
    }
    return VLBasicWindowController::eventFilter(watched, event);
}
