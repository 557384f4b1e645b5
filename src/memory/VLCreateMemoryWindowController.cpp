/*
 * Creates a memory store, or, for a controller given an existing store, imports a file into that
 * store. The window collects the name, domain and an optional file. confirmButtonAction gets a
 * store id, either from a create request or from the given store, and storeDidCreate then closes
 * the window, tells the delegate or broadcasts, and passes any file to startImport. The import is
 * a KRChain parented to the application and tied to the session. It runs three steps in order:
 * upload, run the import, poll the flow. The steps share one Import record through a shared_ptr,
 * so they carry on after the controller is gone. s_runningImports counts chains from start until
 * they end.
 */
#include "VLCreateMemoryWindowController.h"

#include "ui_VLCreateMemoryWindowController.h"

#include "VLMemoryClock.h"

#include "api/http/KRChain.h"
#include "api/managers/VLFileHTTPManager.h"
#include "api/managers/VLImportHTTPManager.h"
#include "api/managers/VLMemoryHTTPManager.h"
#include "app/services/VLFilePanels.h"
#include "app/services/VLFlowRun.h"
#include "app/services/VLWebSiteService.h"
#include "app/state/VLMainDataModel.h"
#include "app/ui/ProgressOverlay.h"
#include "app/ui/VLAlert.h"
#include "app/ui/VLButtonStyle.h"
#include "app/ui/VLModalHost.h"
#include "app/ui/VLPalette.h"
#include "app/ui/VLTextFit.h"
#include "app/util/VLColorUtils.h"
#include "app/util/VLImageUtils.h"
#include "app/util/VLStringUtils.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimeZone>
#include <QUuid>

#include <algorithm>

namespace {

// Chains started by startImport and not yet ended; runningImports reads it.
int s_runningImports = 0;

// The window's own table, also for the import that outlives the window.
VLLocalizationService *windowTexts()
{
    // Found by the class's localization name, so no controller instance is needed.
    return VLLocalizationService::serviceForResourceName(
        VLLocalizable::resourceNameForClass(VLCreateMemoryWindowController::staticLocalizationClassName()));
}

// The import flow's failure: the window's text of the code, else a sentence that carries the
// code, never the bare number.
void showImportFailure(qint32 code)
{
    // The code itself is the key: code 5 looks up the key 5, and only when that gives no text is
    // the code put into ImportFailedWithCode.
    const QString key = QString::number(code);
    const QString text = windowTexts()->localizedStringForKey(key);
    if (!text.isEmpty())
        return VLAlert::showAlertWithTips(text, key);
    VLAlert::showAlertWithTips(windowTexts()->localizedStringForKey(QStringLiteral("ImportFailedWithCode")).arg(code),
                               QStringLiteral("ImportFailedWithCode"));
}

// Only the file name is shown, not its folder; any judgement other than UnsupportedType and
// TooLarge gets the unreadable text.
void showFileRefusal(VLCreateMemoryWindowController::FileJudgement judgement, const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    if (judgement == VLCreateMemoryWindowController::FileJudgement::UnsupportedType)
        VLAlert::showAlertWithTips(
            windowTexts()->localizedStringForKey(QStringLiteral("ImportFileUnsupported")).arg(name),
            QStringLiteral("ImportFileUnsupported"));
    else if (judgement == VLCreateMemoryWindowController::FileJudgement::TooLarge)
        VLAlert::showAlertWithTips(windowTexts()->localizedStringForKey(QStringLiteral("ImportFileTooLarge")).arg(name),
                                   QStringLiteral("ImportFileTooLarge"));
    else
        VLAlert::showAlertWithTips(
            windowTexts()->localizedStringForKey(QStringLiteral("ImportFileUnreadable")).arg(name),
            QStringLiteral("ImportFileUnreadable"));
}

struct JudgedFile
{
    // Unreadable with size 0 until judged.
    VLCreateMemoryWindowController::FileJudgement judgement = VLCreateMemoryWindowController::FileJudgement::Unreadable;
    qint64 size = 0;
};

// On a worker: the file judged again, as it may have changed since it was picked. It is read
// only while the upload's body is written, straight into it, so its base64 exists once.
JudgedFile judgeForUpload(const QString &path)
{
    JudgedFile judged;
    judged.judgement = VLCreateMemoryWindowController::judgeImportFile(path);
    // The size is read after judging and becomes the length the upload declares for the body.
    judged.size = QFileInfo(path).size();
    return judged;
}

} // namespace

// State shared by the three import steps: the store id and path given at start, the file id from
// the upload and the flow id from the run. The chain is a QPointer, so steps stop once the chain
// is deleted.
struct VLCreateMemoryWindowController::Import
{
    QString memoryStoreId;
    QString path;
    QString fileId;
    QString flowId;
    QPointer<KRChain> chain;
    VLFlowRun flow;
};

VLCreateMemoryWindowController::VLCreateMemoryWindowController(const std::optional<VLTBMemoryLang> &memory,
                                                               QObject *parent)
    : VLMemoryWindowController(parent)
    , m_memory(memory)
    , m_domainComboBoxesManager(new VLDomainComboBoxesManager(1, this))
{
    // The domain manager is owned by this controller and reports to it.
    m_domainComboBoxesManager->setDelegate(this);
}

VLCreateMemoryWindowController::~VLCreateMemoryWindowController() = default;

QString VLCreateMemoryWindowController::reopenKeyFor(const std::optional<VLTBMemoryLang> &memory)
{
    // Without a store there is one key for the create window; with a store the key is import: plus
    // its id, which is import: alone when the store or its Id is missing.
    if (!memory)
        return QStringLiteral("create");
    return QStringLiteral("import:") + memory->Memory.value_or(VLTBMemory()).Id.value_or(QString());
}

void VLCreateMemoryWindowController::setDelegate(VLCreateMemoryWindowControllerDelegate *delegate)
{
    m_delegate = delegate;
    // Same rule as the add-pairs window: only a QObject delegate can be seen going away.
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    // Asked once, while it is alive: a gone delegate cannot be asked what it was.
    m_delegateTracked = m_delegateObject != nullptr;
}

VLCreateMemoryWindowControllerDelegate *VLCreateMemoryWindowController::delegate() const
{
    // A delegate that is an object and has gone is not called.
    if (!m_delegate || (m_delegateTracked && !m_delegateObject))
        return nullptr;
    return m_delegate;
}

QLineEdit *VLCreateMemoryWindowController::nameText() const
{
    // Null until windowDidLoad builds m_ui; tipsLabel is likewise null until windowDidLoad makes
    // it.
    return m_ui ? m_ui->nameText : nullptr;
}
QPushButton *VLCreateMemoryWindowController::confirmButton() const
{
    return m_ui ? m_ui->confirmButton : nullptr;
}
QPushButton *VLCreateMemoryWindowController::cancelButton() const
{
    return m_ui ? m_ui->cancelButton : nullptr;
}
QPushButton *VLCreateMemoryWindowController::importFileButton() const
{
    return m_ui ? m_ui->importFileButton : nullptr;
}
QPushButton *VLCreateMemoryWindowController::cancelUploadFileButton() const
{
    return m_ui ? m_ui->cancelUploadFileButton : nullptr;
}
QPushButton *VLCreateMemoryWindowController::downSampleButton() const
{
    return m_ui ? m_ui->downSampleButton : nullptr;
}
QLabel *VLCreateMemoryWindowController::uploadFileLabel() const
{
    return m_ui ? m_ui->uploadFileLabel : nullptr;
}
QLabel *VLCreateMemoryWindowController::tipsImageView() const
{
    return m_ui ? m_ui->tipsImageView : nullptr;
}
QLabel *VLCreateMemoryWindowController::tipsLabel() const
{
    return m_tipsLabel;
}
QComboBox *VLCreateMemoryWindowController::firstDomainComboBox() const
{
    return m_ui ? m_ui->firstDomainComboBox : nullptr;
}
QComboBox *VLCreateMemoryWindowController::secondDomainComboBox() const
{
    return m_ui ? m_ui->secondDomainComboBox : nullptr;
}

bool VLCreateMemoryWindowController::isSupportedFileName(const QString &path)
{
    // QFileInfo::suffix is the part after the last dot, compared without case: a.TMX and
    // x.tar.xlsx pass, a.tmx.bak does not.
    const QString suffix = QFileInfo(path).suffix();
    for (const char *supported : {"tmx", "xls", "xlsx"}) {
        if (suffix.compare(QLatin1String(supported), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

VLCreateMemoryWindowController::FileJudgement VLCreateMemoryWindowController::judgeImportFile(const QString &path)
{
    // Judged from the file system alone: nothing is opened, so a FIFO never blocks.
    const QFileInfo info(path);
    // Checks run in order: unreadable first, then type, then size. A missing .docx is reported
    // Unreadable, and a size exactly equal to the maximum passes.
    if (path.isEmpty() || !info.isFile() || !info.isReadable())
        return FileJudgement::Unreadable;
    if (!isSupportedFileName(path))
        return FileJudgement::UnsupportedType;
    if (info.size() > maximumImportFileSize)
        return FileJudgement::TooLarge;
    return FileJudgement::Accepted;
}

void VLCreateMemoryWindowController::windowDidLoad()
{
    QWidget *shown = window();
    m_ui = std::make_unique<Ui::VLCreateMemoryWindowController>();
    m_ui->setupUi(shown);
    m_supportFileTypes = {QStringLiteral("tmx"), QStringLiteral("xls"), QStringLiteral("xlsx")};

    // In import mode the name and domains show the store's own values and cannot be changed.
    if (isImportMode()) {
        shown->setWindowTitle(localizedStringForKey(QStringLiteral("ImportCFile")));
        const VLTBMemory store = m_memory->Memory.value_or(VLTBMemory());
        m_ui->nameText->setText(store.MeName.value_or(QString()));
        m_ui->nameText->setEnabled(false);
        m_domainComboBoxesManager->connectWithFirstDomainComboBox(m_ui->firstDomainComboBox,
                                                                  m_ui->secondDomainComboBox);
        m_domainComboBoxesManager->setFirstDomainAndSecondDomainWithDomainCode(store.Domain);
        m_ui->firstDomainComboBox->setEnabled(false);
        m_ui->secondDomainComboBox->setEnabled(false);
    } else {
        shown->setWindowTitle(localizedStringForKey(QStringLiteral("CreatMemory")));
        m_domainComboBoxesManager->connectWithFirstDomainComboBox(m_ui->firstDomainComboBox,
                                                                  m_ui->secondDomainComboBox);
        // Creating starts on the first first-level domain with no second domain; with no domains
        // listed, nothing is preselected.
        const QList<VLDomain> firstLevel = mainDataModel()->fDomainList();
        if (!firstLevel.isEmpty())
            m_domainComboBoxesManager->setFirstDomain(firstLevel.constFirst(), std::nullopt);
    }
    settingNationalLanguage();

    m_ui->tipsImageView->setPixmap(VLUtils::imageNamed(QStringLiteral("creatMemory_tips")).pixmap(16, 16));
    m_ui->tipsImageView->setMouseTracking(true);
    m_ui->tipsImageView->installEventFilter(this);
    // A tooltip-like panel, child of the window, hidden until mouseEntered places it.
    m_tipsView = new QWidget(shown);
    m_tipsView->setObjectName(QStringLiteral("tipsView"));
    m_tipsView->setAttribute(Qt::WA_TranslucentBackground);
    auto *tipsLayout = new QHBoxLayout(m_tipsView);
    tipsLayout->setContentsMargins(6, 4, 6, 4);
    m_tipsLabel = new QLabel(m_tipsView);
    m_tipsLabel->setObjectName(QStringLiteral("tipsLabel"));
    m_tipsLabel->setTextFormat(Qt::PlainText);
    tipsLayout->addWidget(m_tipsLabel);
    m_tipsView->hide();
    // The pointer is judged on the first show, once the window is laid out (checkPointer).

    m_ui->uploadFileLabel->setTextFormat(Qt::PlainText);
    m_ui->uploadFileLabel->hide();
    m_ui->cancelUploadFileButton->hide();

    // Wraps a member action in a slot that hands it to VLModalHost::runLater; confirm and import
    // go this way, the other buttons run directly.
    const auto later = [this](void (VLCreateMemoryWindowController::*action)()) {
        return [this, action] { VLModalHost::runLater(this, [this, action] { (this->*action)(); }); };
    };
    connect(m_ui->confirmButton, &QPushButton::clicked, this,
            later(&VLCreateMemoryWindowController::confirmButtonAction));
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &VLCreateMemoryWindowController::cancelButtonAction);
    // Name edits are the only unsent text this window reports.
    connect(m_ui->nameText, &QLineEdit::textChanged, this, [this] { unsentTextDidChange(); });
    setEscapeButton(m_ui->cancelButton);
    connect(m_ui->importFileButton, &QPushButton::clicked, this,
            later(&VLCreateMemoryWindowController::importFileButtonAction));
    connect(m_ui->cancelUploadFileButton, &QPushButton::clicked, this,
            &VLCreateMemoryWindowController::cancelUploadFileButtonAction);
    connect(m_ui->downSampleButton, &QPushButton::clicked, this,
            &VLCreateMemoryWindowController::downloadSampleFileButtonAction);
}

void VLCreateMemoryWindowController::settingNationalLanguage()
{
    // Plain text, so localized strings are shown as written rather than read as markup.
    for (QLabel *label : {m_ui->memoryNameLabel, m_ui->domainLabel, m_ui->importLabel})
        label->setTextFormat(Qt::PlainText);
    m_ui->memoryNameLabel->setText(localizedStringForKey(QStringLiteral("MemoryName")));
    m_ui->domainLabel->setText(localizedStringForKey(QStringLiteral("Domain")));
    m_ui->importLabel->setText(localizedStringForKey(QStringLiteral("ImportFile")));
    m_ui->confirmButton->setText(localizedStringForKey(QStringLiteral("Confirm")));
    m_ui->cancelButton->setText(localizedStringForKey(QStringLiteral("Cancel")));
    m_ui->importFileButton->setText(localizedStringForKey(QStringLiteral("ImportCFile")));
    m_ui->downSampleButton->setText(localizedStringForKey(QStringLiteral("DownSampleFile")));
    m_ui->cancelUploadFileButton->setText(localizedStringForKey(QStringLiteral("CancelUploadFile")));
    VLButtonStyle::setUnderLineAndTitleColor(m_ui->downSampleButton, VLPalette::accentText(), 12, Qt::AlignRight);
    VLButtonStyle::setBlueBackgroundColor(m_ui->confirmButton);
    VLButtonStyle::setBlueBackgroundColor(m_ui->importFileButton);
    VLButtonStyle::setGrayBackgroundColor(m_ui->cancelButton);
}

bool VLCreateMemoryWindowController::eventFilter(QObject *watched, QEvent *event)
{
    // Hovering the tips icon shows and hides the panel; the window's first Show queues
    // checkPointer once, and any Hide closes an open file chooser.
    if (m_ui && watched == m_ui->tipsImageView) {
        if (event->type() == QEvent::Enter)
            mouseEntered();
        else if (event->type() == QEvent::Leave)
            mouseExited();
    } else if (m_ui && watched == window() && event->type() == QEvent::Show && !m_pointerChecked) {
        m_pointerChecked = true;
        // After the show has laid the window out: before it, the icon sits at the window's corner.
        QMetaObject::invokeMethod(this, &VLCreateMemoryWindowController::checkPointer, Qt::QueuedConnection);
    } else if (m_ui && watched == window() && event->type() == QEvent::Hide) {
        closeFileChooser();
    }
    // Every event still reaches the base filter.
    return VLMemoryWindowController::eventFilter(watched, event);
}

bool VLCreateMemoryWindowController::hasUnsentText() const
{
    // In import mode the name is the store's own.
    return m_ui && !isImportMode() && !m_ui->nameText->text().isEmpty();
}

std::function<void()> VLCreateMemoryWindowController::unsentTextSender()
{
    // A blank name, like an empty one, gives nothing to send, although hasUnsentText counts blanks
    // as unsent.
    if (!m_ui || VLUtils::isBlank(m_ui->nameText->text()))
        return {};
    return [self = QPointer<VLCreateMemoryWindowController>(this)] {
        if (self)
            self->confirmButtonAction();
    };
}

void VLCreateMemoryWindowController::checkPointer()
{
    if (!m_ui || !isShown())
        return;
    // Forces layout so the icon has its final geometry before the cursor is tested.
    if (QLayout *layout = window()->layout())
        layout->activate();
    QLabel *image = m_ui->tipsImageView;
    // A pointer already resting on the icon at first show gets the panel without a fresh Enter.
    if (image->isVisible() && image->rect().contains(image->mapFromGlobal(QCursor::pos())))
        mouseEntered();
    else
        mouseExited();
}

void VLCreateMemoryWindowController::mouseEntered()
{
    if (!m_tipsView || !m_ui)
        return;
    // Entering while the panel is showing hides it, so an Enter toggles it.
    if (m_tipsView->isVisible())
        return mouseExited();
    m_tipsLabel->setText(
        QStringLiteral("%1.tmx,  .xls,  .xlsx").arg(localizedStringForKey(QStringLiteral("OnlySupport"))));
    m_tipsView->adjustSize();
    QWidget *shown = window();
    const QPoint image = m_ui->tipsImageView->mapTo(shown, QPoint(0, 0));
    // 20 points left of the image, under the sample link rather than over it.
    const QRect link(m_ui->downSampleButton->mapTo(shown, QPoint(0, 0)), m_ui->downSampleButton->size());
    // The panel's x is the icon's x minus 20, kept inside the window: icon at 300, window 400 wide
    // and panel 150 wide gives 280, clamped to 250.
    const int x = std::clamp(image.x() - 20, 0, std::max(0, shown->width() - m_tipsView->width()));
    // One pixel below the sample link.
    m_tipsView->move(x, link.bottom() + 1);
    m_tipsView->show();
    m_tipsView->raise();
}

void VLCreateMemoryWindowController::mouseExited()
{
    if (m_tipsView)
        m_tipsView->hide();
}

void VLCreateMemoryWindowController::cancelButtonAction()
{
    close();
}

void VLCreateMemoryWindowController::closeFileChooser()
{
    // The chooser is the window's child: it goes with it, and nothing is picked for a gone window.
    for (QFileDialog *chooser : window()->findChildren<QFileDialog *>(Qt::FindDirectChildrenOnly)) {
        // Only visible direct children are rejected.
        if (chooser->isVisible())
            chooser->reject();
    }
}

void VLCreateMemoryWindowController::downloadSampleFileButtonAction()
{
    VLWebSiteService::sharedService()->openWebSiteForCheckMemoryExample();
}

void VLCreateMemoryWindowController::importFileButtonAction()
{
    VLOpenPanelRequest request;
    request.canChooseFiles = true;
    request.canChooseDirectories = false;
    request.allowsMultipleSelection = false;
    request.canCreateDirectories = true;
    // Upper case too: a native dialog may match suffixes by case.
    request.allowedSuffixes = m_supportFileTypes;
    for (const QString &suffix : std::as_const(m_supportFileTypes))
        request.allowedSuffixes.append(suffix.toUpper());
    // Only the first path is used; a cancelled panel gives an empty list and changes nothing.
    VLFilePanels::current()->beginOpenPanel(request, this, [this](const QStringList &paths) {
        if (!paths.isEmpty())
            takePickedFile(paths.constFirst());
    });
}

void VLCreateMemoryWindowController::takePickedFile(const QString &path)
{
    const QFileInfo info(path);
    // The canonical path resolves links; when it is empty, for example for a missing file, the
    // absolute path is used.
    const QString resolved = info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    // The name chosen and the file it leads to both name a memory file.
    const FileJudgement judgement =
        isSupportedFileName(path) ? judgeImportFile(resolved) : FileJudgement::UnsupportedType;
    // A link named a.tmx that leads to b.txt is refused as unsupported. On a refusal the earlier
    // pick, if any, stays.
    if (judgement != FileJudgement::Accepted)
        return showFileRefusal(judgement, resolved);
    window();
    m_uploadFilePath = resolved;
    // Only the file name is shown, elided to fit the label.
    VLTextFit::setElidedText(m_ui->uploadFileLabel, QFileInfo(resolved).fileName());
    m_ui->uploadFileLabel->show();
    m_ui->cancelUploadFileButton->show();
}

void VLCreateMemoryWindowController::cancelUploadFileButtonAction()
{
    m_uploadFilePath.reset();
    // The m_ui check lets sessionDidEnd call this before the window is built.
    if (m_ui) {
        m_ui->uploadFileLabel->hide();
        m_ui->cancelUploadFileButton->hide();
    }
}

void VLCreateMemoryWindowController::confirmButtonAction()
{
    window();
    // Ignored while a creation is running or once the session has ended.
    if (m_creating || isSessionEnded())
        return;
    const QString name = m_ui->nameText->text();
    if (name.isEmpty() || VLUtils::isBlank(name))
        return VLAlert::showAlertWithTips(localizedStringForKey(QStringLiteral("FillMemoryName")),
                                          QStringLiteral("FillMemoryName"));
    // A file is required only when importing; creating without one just makes an empty store.
    if (isImportMode() && !m_uploadFilePath)
        return VLAlert::showAlertWithTips(localizedStringForKey(QStringLiteral("SelectFilePrompt")),
                                          QStringLiteral("SelectFilePrompt"));
    m_creating = true;
    unsentTextDidChange();
    // The session is taken now, so a later import belongs to the signed-in period the store was
    // made in.
    m_session = KRSession::current();
    ProgressOverlay::showWaitingHUDFromView(window());
    QPointer<VLCreateMemoryWindowController> self(this);
    // Only success is used; the error text is dropped here.
    createMemoryStoreWithCompletion([self](bool success, const std::optional<QString> &) {
        if (self)
            self->storeDidCreate(success);
    });
}

void VLCreateMemoryWindowController::createMemoryStoreWithCompletion(StepCompletion completion)
{
    // Import mode sends no request: the completion runs at once, succeeding only when the store
    // has a non-empty id.
    if (isImportMode()) {
        m_memoryStoreId = m_memory->Memory.value_or(VLTBMemory()).Id.value_or(QString());
        return completion(!m_memoryStoreId.isEmpty(), std::nullopt);
    }
    window();
    VLTBMemory store;
    if (const std::optional<VLUserInfo> user = mainDataModel()->currentUser()) {
        store.Account = user->Account;
        store.CompanyKey = user->Companykey;
    }
    store.MeName = m_ui->nameText->text();
    // QUuid::Id128 gives 32 hex digits with no braces or hyphens, made upper case here.
    store.Id = QUuid::createUuid().toString(QUuid::Id128).toUpper();
    store.IsDefault = 0;
    // The creation date is the local calendar date, for example 2024-03-05 in yyyy-MM-dd form.
    store.CreateDate = VLMemoryClock::now().toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
    const std::optional<VLDomain> &first = m_domainComboBoxesManager->firstDomain();
    const std::optional<VLDomain> &second = m_domainComboBoxesManager->secondDomain();
    // An unselected level is passed as a null pointer.
    store.Domain = mainDataModel()->domainCodeWithFirstDomain(first ? &*first : nullptr, second ? &*second : nullptr);
    store.MeNumber = calculateMemoryNumber();
    VLMMemory body;
    body.Memory = store;
    VLMemoryCreateHTTPRequest request;
    request.mMMemory = body;

    QPointer<VLCreateMemoryWindowController> self(this);
    auto shared = std::make_shared<StepCompletion>(std::move(completion));
    KRRequestContext context;
    // Ended by an event or by logout: the window is given back, and nothing more is shown.
    context.settle = [self](KRSettle settle) {
        if (settle == KRSettle::Completed || !self)
            return;
        self->m_creating = false;
        ProgressOverlay::dismissFromView(self->window());
        self->workDidSettle();
    };
    VLMemoryHTTPManager().createWithRequest(
        request,
        [self, shared](const VLMemoryCreateHTTPResponse &reply, const KRError &) {
            if (!self)
                return;
            // Success is judged by m_memoryStoreId being set, not by the reply alone.
            if (!reply.isSuccess()) {
                // The overlay goes before the alert, so the window is usable under it.
                ProgressOverlay::dismissFromView(self->window());
                VLAlert::showAlertWithHttpResponse(reply);
                vlReloadIfGivenUp(reply);
            } else if (!reply.Result.value_or(QString()).isEmpty()) {
                self->m_memoryStoreId = *reply.Result;
            }
            if (self)
                (*shared)(!self->m_memoryStoreId.isEmpty(), reply.ErrorResult);
        },
        vlWithPageTimeout(std::move(context)));
}

void VLCreateMemoryWindowController::storeDidCreate(bool success)
{
    m_creating = false;
    ProgressOverlay::dismissFromView(window());
    // On failure the window stays open for another try.
    if (!success) {
        sendDidFail();
        return workDidSettle();
    }
    QPointer<VLCreateMemoryWindowController> self(this);
    // Path, id and session are copied before the alert, which can outlast this controller.
    const std::optional<QString> path = m_uploadFilePath;
    const QString storeId = m_memoryStoreId;
    // The signed-in period the store was made in: a logout during the alert ends the import.
    const QPointer<KRSession> session = m_session;
    // With a file the message tells of the upload for import or for create; without one, of the
    // new store.
    if (path) {
        VLAlert::showInformationWithTips(localizedStringForKey(isImportMode() ? QStringLiteral("UploadFileForImport")
                                                                              : QStringLiteral("UploadFileForCreate")),
                                         isImportMode() ? QStringLiteral("UploadFileForImport")
                                                        : QStringLiteral("UploadFileForCreate"));
    } else {
        VLAlert::showInformationWithTips(localizedStringForKey(QStringLiteral("MemoryCreated")),
                                         QStringLiteral("MemoryCreated"));
    }
    if (self) {
        closeWithoutAsking();
        // Its page may have gone meanwhile: then a list on show hears of the new store.
        if (VLCreateMemoryWindowControllerDelegate *host = delegate())
            host->createMemoryWindowControllerCreateDone(this);
        else
            Q_EMIT VLMemoryNotices::instance()->storesDidChange();
    }
    // The import belongs to no window: it runs on when this controller goes.
    if (path && session && !session->isEnded())
        startImport(storeId, *path, session);
    if (self)
        workDidSettle();
}

void VLCreateMemoryWindowController::sessionDidEnd()
{
    // The picked file is dropped before the base class ends the session.
    cancelUploadFileButtonAction();
    VLMemoryWindowController::sessionDidEnd();
}

QString VLCreateMemoryWindowController::calculateMemoryNumber()
{
    // Parsing gives a local date, and startOfDay then takes its midnight in UTC.
    const QDateTime epoch = QDateTime::fromString(QStringLiteral("2015-01-01"), QStringLiteral("yyyy-MM-dd"))
                                .date()
                                .startOfDay(QTimeZone::utc());
    const double seconds = double(epoch.msecsTo(VLMemoryClock::now())) / 1000.0;
    const quint32 random = QRandomGenerator::global()->generate() % 10000;
    // Whole seconds since then, at least 8 wide with no decimals, followed by a zero-padded
    // 4-digit random number: 300000000.4 seconds and 42 give 3000000000042.
    return QString::asprintf("%8.f", seconds) + QString::asprintf("%.4d", int(random));
}

// ---- the import chain -----------------------------------------------------------------------

int VLCreateMemoryWindowController::runningImports()
{
    return s_runningImports;
}

void VLCreateMemoryWindowController::startImport(const QString &memoryStoreId, const QString &path, KRSession *session)
{
    auto import = std::make_shared<Import>();
    import->memoryStoreId = memoryStoreId;
    import->path = path;
    // Parented to the application and bound to the session rather than to this window.
    auto *chain = new KRChain(QCoreApplication::instance(), session);
    import->chain = chain;
    import->flow.setChain(chain);
    ++s_runningImports;
    // Ended chains always decrement the counter; only Succeeded and Failed announce importDidEnd,
    // and any other End announces nothing.
    QObject::connect(chain, &KRChain::ended, chain, [memoryStoreId](KRChain::End end) {
        --s_runningImports;
        // What the user started has ended: a list on show shows what it left in the store.
        if (end == KRChain::End::Succeeded || end == KRChain::End::Failed)
            Q_EMIT VLMemoryNotices::instance()->importDidEnd(memoryStoreId);
    });
    // Wraps a step so its success calls next and its failure calls fail; once the chain is gone
    // the result is ignored.
    const auto step = [import](void (*run)(const std::shared_ptr<Import> &, StepCompletion)) {
        return [import, run] {
            run(import, [import](bool success, const std::optional<QString> &) {
                if (!import->chain)
                    return;
                if (success)
                    import->chain->next();
                else
                    import->chain->fail();
            });
        };
    };
    // Steps run in this order, each needing the id the previous one stored in the Import.
    chain->then(step(&VLCreateMemoryWindowController::uploadFileWithCompletion))
        .then(step(&VLCreateMemoryWindowController::runImportMemoryWithCompletion))
        .then(step(&VLCreateMemoryWindowController::getFlowProgressesWithCompletion));
    chain->start();
}

void VLCreateMemoryWindowController::uploadFileWithCompletion(const std::shared_ptr<Import> &import,
                                                              StepCompletion completion)
{
    KRChain *chain = import->chain;
    if (!chain)
        return;
    const QString path = import->path;
    // The file is judged again on a worker; its result comes back to the second function.
    chain->runInWorker([path] { return judgeForUpload(path); },
                       [import, completion](JudgedFile judged) {
                           if (!import->chain)
                               return;
                           // A file refused now shows its reason and fails the step without
                           // uploading.
                           if (judged.judgement != FileJudgement::Accepted) {
                               showFileRefusal(judged.judgement, import->path);
                               return completion(false, std::nullopt);
                           }
                           VLFileUploadFileHTTPRequest request;
                           request.DataFile = JSONFileSource{import->path, judged.size};
                           request.FileName = VLUtils::getFileNameAndSuffix(import->path);
                           VLFileHTTPManager().uploadFileWithRequest(
                               request,
                               [import, completion](const VLFileUploadFileHTTPResponse &reply, const KRError &error) {
                                   // Changed or gone since it was judged: nothing was sent.
                                   if (error && error->domain == KRHTTPError::requestBodyErrorDomain)
                                       showFileRefusal(FileJudgement::Unreadable, import->path);
                                   else if (!reply.isSuccess())
                                       VLAlert::showAlertWithHttpResponse(reply);
                                   else if (!reply.Id.value_or(QString()).isEmpty())
                                       import->fileId = *reply.Id;
                                   // The step succeeds only when a file id was stored.
                                   completion(!import->fileId.isEmpty(), reply.ErrorResult);
                               },
                               import->chain->context());
                       });
}

void VLCreateMemoryWindowController::runImportMemoryWithCompletion(const std::shared_ptr<Import> &import,
                                                                   StepCompletion completion)
{
    if (!import->chain)
        return;
    VLImportRunImportMemoryRequest request;
    request.FileId = import->fileId;
    request.MemoryId = import->memoryStoreId;
    // Always these two, whatever the store's languages: the server reads them from the file.
    request.SrcLangNo = 1;
    request.TgtLangNo = 2;
    VLImportHTTPManager().RunImportMemoryWithRequest(
        request,
        [import, completion](const VLImportRunImportMemoryResponse &reply, const KRError &) {
            if (!reply.isSuccess())
                VLAlert::showAlertWithHttpResponse(reply);
            else if (!reply.Result.value_or(QString()).isEmpty())
                import->flowId = *reply.Result;
            // The step succeeds only when a flow id was stored.
            completion(!import->flowId.isEmpty(), reply.ErrorResult);
        },
        import->chain->context());
}

void VLCreateMemoryWindowController::getFlowProgressesWithCompletion(const std::shared_ptr<Import> &import,
                                                                     StepCompletion completion)
{
    if (!import->chain)
        return;
    import->flow.setFlowId(import->flowId);
    VLFlowPollOptions options;
    // Failures found while polling are shown through showImportFailure.
    options.failureCode = 0;
    options.showsFailure = &showImportFailure;
    import->flow.getFlowProgresses([completion](bool success) { completion(success, std::nullopt);
},
                                   std::move(options));
}
