/*
 * Shows a window that asks whether to delete a store, and on Confirm sends one remove request for
 * that store's id. On success the window closes, then either the delegate is told or, with no live
 * delegate, a store-change notice goes out to everyone. The delegate is kept as a raw pointer plus
 * a QPointer when it is a QObject, so a destroyed QObject delegate is never called. The reply
 * handler holds the controller only through a QPointer, since the window may be gone before the
 * server answers.
 */
#include "VLDeleteMemoryWindowController.h"

#include "ui_VLDeleteMemoryWindowController.h"

#include "api/managers/VLMemoryHTTPManager.h"
#include "app/ui/VLAlert.h"
#include "app/ui/VLButtonStyle.h"
#include "app/ui/VLModalHost.h"

VLDeleteMemoryWindowController::VLDeleteMemoryWindowController(const VLTBMemoryLang &memory, QObject *parent)
    : VLMemoryWindowController(parent), m_memory(memory)
{
}

VLDeleteMemoryWindowController::~VLDeleteMemoryWindowController() = default;

void VLDeleteMemoryWindowController::setDelegate(VLDeleteMemoryWindowControllerDelegate *delegate)
{
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    // Asked once, while it is alive: a gone delegate cannot be asked what it was.
    m_delegateTracked = m_delegateObject != nullptr;
}

VLDeleteMemoryWindowControllerDelegate *VLDeleteMemoryWindowController::delegate() const
{
    // No delegate, or a QObject delegate that has been destroyed, gives null. A delegate that is
    // not a QObject cannot be checked and is returned as set.
    if (!m_delegate || (m_delegateTracked && !m_delegateObject))
        return nullptr;
    return m_delegate;
}

QLabel *VLDeleteMemoryWindowController::titleLabel() const
{
    return m_ui ? m_ui->titleLabel : nullptr;
}
QPushButton *VLDeleteMemoryWindowController::confirmButton() const
{
    return m_ui ? m_ui->confirmButton : nullptr;
}
QPushButton *VLDeleteMemoryWindowController::cancelButton() const
{
    return m_ui ? m_ui->cancelButton : nullptr;
}

void VLDeleteMemoryWindowController::windowDidLoad()
{
    QWidget *shown = window();
    m_ui = std::make_unique<Ui::VLDeleteMemoryWindowController>();
    m_ui->setupUi(shown);
    // Plain text keeps a store name with markup characters from being shown as rich text.
    m_ui->titleLabel->setTextFormat(Qt::PlainText);
    // With no store record or no name, the title ends in an empty name.
    m_ui->titleLabel->setText(
        QStringLiteral("%1%2 ?").arg(localizedStringForKey(QStringLiteral("ConfirmDelect")),
                                     m_memory.Memory.value_or(VLTBMemory()).MeName.value_or(QString())));
    shown->setWindowTitle(localizedStringForKey(QStringLiteral("DelectTips")));
    setUpConfirmCancelButtons(
        m_ui->confirmButton, m_ui->cancelButton, [this] { onConfirmButtonAction(); },
        [this] { onCancelButtonAction(); });
}

void VLDeleteMemoryWindowController::onCancelButtonAction()
{
    close();
}

void VLDeleteMemoryWindowController::onConfirmButtonAction()
{
    window();
    // While a request is out or after logout, Confirm does nothing, so repeated clicks send one
    // request.
    if (isSending() || isSessionEnded())
        return;
    VLMemoryRemoveDocsHTTPRequest request;
    request.MemoryIds = m_memory.Memory.value_or(VLTBMemory()).Id;
    QPointer<VLDeleteMemoryWindowController> self(this);
    KRRequestContext context = beginWork(/*covered=*/false);
    VLMemoryHTTPManager().RemoveDocsWithRequest(
        request,
        [self](const VLMemoryRemoveDocsHTTPResponse &reply, const KRError &) {
            if (!self)
                return;
            self->endSending();
            if (!reply.isSuccess()) {
                VLAlert::showAlertWithReplyText(reply);
                vlReloadIfGivenUp(reply);
                // The controller is checked again after the alert, as it may have been destroyed
                // meanwhile.
                if (self)
                    self->workDidSettle();
                return;
            }
            VLAlert::showInformationWithTips(self->localizedStringForKey(QStringLiteral("DelectMemorySuccess")),
                                             QStringLiteral("DelectMemorySuccess"));
            if (!self)
                return;
            self->close();
            // With no live delegate, the broadcast lets any store list refresh itself instead.
            if (VLDeleteMemoryWindowControllerDelegate *host = self->delegate())
                host->deleteMemoryWindowControllerDeleteDone(self);
            else
                Q_EMIT VLMemoryNotices::instance()->storesDidChange();
            self->workDidSettle();
        },
        std::move(context));
}
