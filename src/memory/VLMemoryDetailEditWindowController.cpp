/*
 * Implements the window that edits the source and target texts of one sentence pair. windowDidLoad
 * fills both text views, using the highlight formatter's text when the pair is marked, and labels
 * the two languages. It then records the texts as shown, as the baseline for unsent-text checks.
 * onSaveCorpora builds a VLESCorpus from the pair's id, memory id and domain, the current user and
 * the typed texts. It sends that pair in a save request with both language codes. On reply the
 * window either stays open with an alert or closes and notifies the delegate or the app-wide
 * notices.
 */
#include "VLMemoryDetailEditWindowController.h"

#include "ui_VLMemoryDetailEditWindowController.h"

#include "api/managers/VLMemoryHTTPManager.h"
#include "app/state/VLMainDataModel.h"
#include "app/ui/VLAlert.h"
#include "app/ui/VLButtonStyle.h"
#include "app/ui/VLModalHost.h"
#include "app/util/VLStringUtils.h"

VLMemoryDetailEditWindowController::VLMemoryDetailEditWindowController(QObject *parent)
    : VLMemoryWindowController(parent)
{
}

VLMemoryDetailEditWindowController::~VLMemoryDetailEditWindowController() = default;

// A QObject delegate is tracked through a QPointer. Any other delegate is returned as given while
// it is set.
void VLMemoryDetailEditWindowController::setDelegate(VLMemoryDetailEditWindowControllerDelegate *delegate)
{
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    // Asked once, while it is alive: a gone delegate cannot be asked what it was.
    m_delegateTracked = m_delegateObject != nullptr;
}

// Returns null when unset or when a tracked QObject delegate has been destroyed.
VLMemoryDetailEditWindowControllerDelegate *VLMemoryDetailEditWindowController::delegate() const
{
    if (!m_delegate || (m_delegateTracked && !m_delegateObject))
        return nullptr;
    return m_delegate;
}

// These accessors return null until windowDidLoad creates m_ui.
QPlainTextEdit *VLMemoryDetailEditWindowController::srcTextView() const
{
    return m_ui ? m_ui->srcTextView : nullptr;
}
QPlainTextEdit *VLMemoryDetailEditWindowController::tgtTextView() const
{
    return m_ui ? m_ui->tgtTextView : nullptr;
}
QPushButton *VLMemoryDetailEditWindowController::confirmButton() const
{
    return m_ui ? m_ui->confirmButton : nullptr;
}
QPushButton *VLMemoryDetailEditWindowController::cancelButton() const
{
    return m_ui ? m_ui->cancelButton : nullptr;
}
QLabel *VLMemoryDetailEditWindowController::srcLanguageLabel() const
{
    return m_ui ? m_ui->srcLanguageLabel : nullptr;
}
QLabel *VLMemoryDetailEditWindowController::tgtLanguageLabel() const
{
    return m_ui ? m_ui->tgtLanguageLabel : nullptr;
}

void VLMemoryDetailEditWindowController::windowDidLoad()
{
    QWidget *shown = window();
    m_ui = std::make_unique<Ui::VLMemoryDetailEditWindowController>();
    m_ui->setupUi(shown);
    // An absent text reads as empty. Marked texts pass through the highlight formatter and only
    // its text is kept.
    const auto asShown = [this](const std::optional<QString> &text) {
        return m_marked ? VLUtils::highlightedFormatStringWithString(text.value_or(QString())).text
                        : text.value_or(QString());
    };
    m_ui->srcTextView->setPlainText(asShown(m_corpus.SrcText));
    m_ui->tgtTextView->setPlainText(asShown(m_corpus.TgtText));
    // Plain text format keeps language names and titles from being read as rich text.
    for (QLabel *label :
         {m_ui->srcLanguageLabel, m_ui->tgtLanguageLabel, m_ui->srcLanguageTitle, m_ui->tgtLanguageTitle})
        label->setTextFormat(Qt::PlainText);
    m_ui->srcLanguageLabel->setText(m_srcLanguage.localName());
    m_ui->tgtLanguageLabel->setText(m_tgtLanguage.localName());
    shown->setWindowTitle(localizedStringForKey(QStringLiteral("EditSentence")));
    m_ui->srcLanguageTitle->setText(localizedStringForKey(QStringLiteral("SourceLanguage")));
    m_ui->tgtLanguageTitle->setText(localizedStringForKey(QStringLiteral("TargetLanguage")));
    // The texts are named for a screen reader by the titles above them.
    m_ui->srcTextView->setAccessibleName(m_ui->srcLanguageTitle->text());
    m_ui->tgtTextView->setAccessibleName(m_ui->tgtLanguageTitle->text());
    setUpConfirmCancelButtons(
        m_ui->confirmButton, m_ui->cancelButton, [this] { confirmButtonAction(); }, [this] { cancelButtonAction(); });
    // The baseline is read back from the views rather than from the pair, so hasUnsentText
    // compares view text with view text.
    m_shownSource = m_ui->srcTextView->toPlainText();
    m_shownTarget = m_ui->tgtTextView->toPlainText();
    // Each edit in either view re-evaluates whether the window holds unsent text.
    for (QPlainTextEdit *view : {m_ui->srcTextView, m_ui->tgtTextView})
        connect(view, &QPlainTextEdit::textChanged, this, [this] { unsentTextDidChange(); });
}

// Unsent means different from the baseline. Typing and then restoring the original text counts as
// nothing unsent.
bool VLMemoryDetailEditWindowController::hasUnsentText() const
{
    return m_ui
        && (m_ui->srcTextView->toPlainText() != m_shownSource || m_ui->tgtTextView->toPlainText() != m_shownTarget);
}

// The QPointer makes a sender called after this controller is gone do nothing.
std::function<void()> VLMemoryDetailEditWindowController::unsentTextSender()
{
    return [self = QPointer<VLMemoryDetailEditWindowController>(this)] {
        if (self)
            self->onSaveCorpora();
    };
}

void VLMemoryDetailEditWindowController::confirmButtonAction()
{
    onSaveCorpora();
}

void VLMemoryDetailEditWindowController::cancelButtonAction()
{
    close();
}

void VLMemoryDetailEditWindowController::onSaveCorpora()
{
    window();
    // Returns while a send is in flight or after the session ended, so repeated clicks send once.
    if (isSending() || isSessionEnded())
        return;
    VLESCorpus pair;
    pair.Id = m_corpus.Id;
    // Account and company key are filled only when a user is logged in; otherwise they keep their
    // defaults.
    if (const std::optional<VLUserInfo> user = mainDataModel()->currentUser()) {
        pair.Account = user->Account;
        pair.CompanyKey = user->Companykey;
    }
    pair.MemoryId = m_corpus.MemoryId;
    // Empty texts go as typed: the server decides.
    pair.SrcText = m_ui->srcTextView->toPlainText();
    pair.TgtText = m_ui->tgtTextView->toPlainText();
    pair.Domain = m_corpus.Domain;
    pair.IsActive = true;
    VLMemorySaveCorporaHTTPRequest request;
    request.SrcLangCode = m_srcLanguage.Code;
    request.TgtLangCode = m_tgtLanguage.Code;
    // The request carries a list holding just this one pair.
    request.MemoryCopus = QList<VLESCorpus>{pair};

    // The reply can outlive the controller, so the handler works only through this QPointer.
    QPointer<VLMemoryDetailEditWindowController> self(this);
    KRRequestContext context = beginWork();
    // The unsent state depends on isBusy(), so it is evaluated again once beginWork has started.
    unsentTextDidChange();
    VLMemoryHTTPManager().saveCorporaWithRequest(
        request,
        [self](const VLMemorySaveCorporaHTTPResponse &reply, const KRError &) {
            if (!self)
                return;
            // Sending is ended first, so the checks that follow see the window as idle.
            self->endSending();
            // The window stays with the user's texts.
            if (!reply.isSuccess()) {
                // sendDidFail shows the window again if it was hidden. self is checked again after
                // the alert and the give-up notice before it is used.
                self->sendDidFail();
                VLAlert::showAlertWithHttpResponse(reply);
                vlReloadIfGivenUp(reply);
                if (self)
                    self->workDidSettle();
                return;
            }
            // Closes without asking, since the texts were just saved.
            self->closeWithoutAsking();
            // Either the delegate or the app-wide storesDidChange notice is told, never both.
            if (VLMemoryDetailEditWindowControllerDelegate *host = self->delegate())
                host->onMemoryDetailViewNeedReloadWith(self);
            else
                Q_EMIT VLMemoryNotices::instance()->storesDidChange();
            self->workDidSettle();
        },
        std::move(context));
}
