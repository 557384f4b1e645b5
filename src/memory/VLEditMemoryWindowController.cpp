/*
 * Implements the window that renames a memory store and, for a store with no sentence pairs,
 * changes its domain. windowDidLoad builds the form and then takes one of two paths. It either
 * connects a type-1 VLDomainComboBoxesManager to the two region boxes and presets it from the
 * store's domain code, or it deletes the boxes and shows the domain as a label.
 * onConfirmButtonAction builds an update request from the name field, the store id and a domain
 * code, starts counted work through beginWork, and sends it. The reply handler settles the work,
 * then either alerts and keeps the window open or closes it and notifies the delegate or the
 * app-wide notices.
 */
#include "VLEditMemoryWindowController.h"

#include "ui_VLEditMemoryWindowController.h"

#include "api/managers/VLMemoryHTTPManager.h"
#include "app/state/VLMainDataModel.h"
#include "app/ui/VLAlert.h"
#include "app/ui/VLButtonStyle.h"
#include "app/ui/VLModalHost.h"
#include "app/util/VLStringUtils.h"

#include <utility>

// Type 1 means the first box has no "All" item. The manager is parented to this controller and is
// deleted with it.
VLEditMemoryWindowController::VLEditMemoryWindowController(const VLTBMemoryLang &memory, QObject *parent)
    : VLMemoryWindowController(parent)
    , m_memory(memory)
    , m_domainComboBoxesManager(new VLDomainComboBoxesManager(1, this))
{
    m_domainComboBoxesManager->setDelegate(this);
}

VLEditMemoryWindowController::~VLEditMemoryWindowController() = default;

// A delegate that is a QObject is tracked through a QPointer, so its destruction is seen. Any
// other delegate is returned as given for as long as it is set.
void VLEditMemoryWindowController::setDelegate(VLEditMemoryWindowControllerDelegate *delegate)
{
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    // Asked once, while it is alive: a gone delegate cannot be asked what it was.
    m_delegateTracked = m_delegateObject != nullptr;
}

// Returns null when no delegate is set or when a tracked QObject delegate has been destroyed.
VLEditMemoryWindowControllerDelegate *VLEditMemoryWindowController::delegate() const
{
    if (!m_delegate || (m_delegateTracked && !m_delegateObject))
        return nullptr;
    return m_delegate;
}

// An absent store record is read as a default-constructed VLTBMemory.
bool VLEditMemoryWindowController::hasSentencePairs() const
{
    return m_memory.Memory.value_or(VLTBMemory()).MemoryCorpusCount >= 1;
}

// These accessors return null until windowDidLoad creates m_ui. The two region boxes stay null for
// a store that has pairs.
QLineEdit *VLEditMemoryWindowController::memoryNameTextField() const
{
    return m_ui ? m_ui->memoryNameTextField : nullptr;
}
QPushButton *VLEditMemoryWindowController::confirmButton() const
{
    return m_ui ? m_ui->confirmButton : nullptr;
}
QPushButton *VLEditMemoryWindowController::cancelButton() const
{
    return m_ui ? m_ui->cancelButton : nullptr;
}
QLabel *VLEditMemoryWindowController::regionTitleLabel() const
{
    return m_ui ? m_ui->regionTitleLabel : nullptr;
}
QComboBox *VLEditMemoryWindowController::firstRegionComboBox() const
{
    return m_ui ? m_ui->firstRegionComboBox : nullptr;
}
QComboBox *VLEditMemoryWindowController::secondRegionComboBox() const
{
    return m_ui ? m_ui->secondRegionComboBox : nullptr;
}

void VLEditMemoryWindowController::windowDidLoad()
{
    QWidget *shown = window();
    m_ui = std::make_unique<Ui::VLEditMemoryWindowController>();
    m_ui->setupUi(shown);
    const VLTBMemory store = m_memory.Memory.value_or(VLTBMemory());
    m_ui->memoryNameTextField->setText(store.MeName.value_or(QString()));
    m_ui->regionTitleLabel->setTextFormat(Qt::PlainText);
    if (!hasSentencePairs()) {
        m_ui->regionTitleLabel->hide();
        // The boxes are connected before the preset, as the manager requires.
        m_domainComboBoxesManager->connectWithFirstDomainComboBox(m_ui->firstRegionComboBox,
                                                                  m_ui->secondRegionComboBox);
        m_domainComboBoxesManager->setFirstDomainAndSecondDomainWithDomainCode(store.Domain);
    } else {
        // The pairs carry the domain: it is shown, not offered.
        delete std::exchange(m_ui->firstRegionComboBox, nullptr);
        delete std::exchange(m_ui->secondRegionComboBox, nullptr);
        m_ui->regionTitleLabel->setText(VLUtils::titleForDomainCode(store.Domain));
        m_ui->regionTitleLabel->show();
    }
    shown->setWindowTitle(localizedStringForKey(QStringLiteral("Edit")));
    m_ui->memoryNameLabel->setTextFormat(Qt::PlainText);
    m_ui->regionLabel->setTextFormat(Qt::PlainText);
    m_ui->memoryNameLabel->setText(localizedStringForKey(QStringLiteral("MemoryName")));
    m_ui->regionLabel->setText(localizedStringForKey(QStringLiteral("Domain")));
    setUpConfirmCancelButtons(
        m_ui->confirmButton, m_ui->cancelButton, [this] { onConfirmButtonAction(); },
        [this] { onCancelButtonAction(); });
    // Each edit of the name re-evaluates whether the window holds unsent text.
    connect(m_ui->memoryNameTextField, &QLineEdit::textChanged, this, [this] { unsentTextDidChange(); });
}

// Only the name counts as unsent text. A changed domain with an unchanged name gives false, so
// closing does not ask.
bool VLEditMemoryWindowController::hasUnsentText() const
{
    return m_ui
        && m_ui->memoryNameTextField->text() != m_memory.Memory.value_or(VLTBMemory()).MeName.value_or(QString());
}

// The QPointer makes a sender called after this controller is gone do nothing.
std::function<void()> VLEditMemoryWindowController::unsentTextSender()
{
    return [self = QPointer<VLEditMemoryWindowController>(this)] {
        if (self)
            self->onConfirmButtonAction();
    };
}

void VLEditMemoryWindowController::onCancelButtonAction()
{
    close();
}

void VLEditMemoryWindowController::onConfirmButtonAction()
{
    window();
    // Returns while a send is in flight or after the session ended, so a second click cannot send
    // twice.
    if (isSending() || isSessionEnded())
        return;
    const VLTBMemory store = m_memory.Memory.value_or(VLTBMemory());
    VLMemoryUpdateHTTPRequest request;
    // A blank name goes as typed: the server decides.
    request.MeName = m_ui->memoryNameTextField->text();
    request.MemoryId = store.Id;
    if (!hasSentencePairs()) {
        const std::optional<VLDomain> &first = m_domainComboBoxesManager->firstDomain();
        const std::optional<VLDomain> &second = m_domainComboBoxesManager->secondDomain();
        // The code comes from the manager's selected domains, with null standing for a level that
        // names none.
        request.Domain =
            mainDataModel()->domainCodeWithFirstDomain(first ? &*first : nullptr, second ? &*second : nullptr);
    } else {
        // A store with pairs is sent with its stored domain unchanged.
        request.Domain = store.Domain;
    }
    // The reply can arrive after this controller is deleted, so the handler works only through
    // this QPointer.
    QPointer<VLEditMemoryWindowController> self(this);
    KRRequestContext context = beginWork();
    // The unsent state depends on isBusy(), so it is evaluated again once beginWork has started.
    unsentTextDidChange();
    VLMemoryHTTPManager().UpdateWithRequest(
        request,
        [self](const VLMemoryUpdateHTTPResponse &reply, const KRError &) {
            if (!self)
                return;
            // Sending is ended first, so the checks that follow see the window as idle.
            self->endSending();
            if (!reply.isSuccess()) {
                // sendDidFail shows the window again if it was hidden. vlReloadIfGivenUp announces
                // a store change when the request gave up. self is checked again after these calls
                // before it is used.
                self->sendDidFail();
                VLAlert::showAlertWithHttpResponse(reply);
                vlReloadIfGivenUp(reply);
                if (self)
                    self->workDidSettle();
                return;
            }
            VLAlert::showInformationWithTips(self->localizedStringForKey(QStringLiteral("EditMemoryLibrary")),
                                             QStringLiteral("EditMemoryLibrary"));
            // The information alert is shown before the controller is used again, hence the second
            // check.
            if (!self)
                return;
            // Closes without the unsent-text prompt, since the name has just been saved.
            self->closeWithoutAsking();
            // Either the delegate or the app-wide storesDidChange notice is told, never both.
            if (VLEditMemoryWindowControllerDelegate *host = self->delegate())
                host->editMemoryWindowControllerEditDone(self);
            else
                Q_EMIT VLMemoryNotices::instance()->storesDidChange();
            self->workDidSettle();
        },
        std::move(context));
}
