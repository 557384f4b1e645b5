/*
 * Runs the download window that restores a task or project and saves the result. showWindow lets
 * only one window per class, project and first task exist: it registers the controller in a shared
 * list and asks the bilingual question before the first show. Download or Open builds a KRChain of
 * four steps: fetch flow parameters, create the restore flow, poll its progress, then the
 * subclass's fetchRestoredFile, which saves the server's file through a worker. The outcome
 * reaches runDidEnd, which opens the file or shows a note, emits downloadDidEnd and usually closes
 * the window. Closing or a logout cancels the chain, and releaseWhenDone deletes the controller
 * once nothing is asked or running.
 */
#include "VLDownloadTaskWindowController.h"

#include "ui_VLDownloadTaskWindowController.h"

#include "api/http/VLConfiguration.h"
#include "api/managers/VLProjectHTTPManager.h"
#include "api/messages/VLProjectMessages.h"
#include "app/services/VLDiskOperationService.h"
#include "app/services/VLFilePanels.h"
#include "app/services/VLFlowRun.h"
#include "app/state/VLMainDataModel.h"
#include "app/state/VLUserSetting.h"
#include "app/ui/ProgressOverlay.h"
#include "app/ui/VLAlert.h"
#include "app/ui/VLModalHost.h"
#include "app/ui/VLTextFit.h"
#include "app/util/VLStringUtils.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <atomic>
#include <typeinfo>

namespace {

// Both the parameter fetch and the flow creation use this name, so the two steps refer to the same
// server flow.
const QString restoreFlowName = QStringLiteral("Restore");
// The service code of a request given up on.
constexpr qint32 timedOutCode = -1001;

// An absent value becomes an empty string, so missing fields give empty keys and empty JSON values
// rather than failing.
QString textOf(const std::optional<QString> &text)
{
    return text.value_or(QString());
}

// A file name in a note: cut in the middle, where names differ least, so that a long one
// cannot stretch the note past the screen.
QString noteName(const QString &name)
{
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    // The width limit is 40 average bold characters. A name that fits comes back unchanged, which
    // runDidEnd uses to decide whether a tooltip is needed.
    return metrics.elidedText(name, Qt::ElideMiddle, 40 * metrics.averageCharWidth());
}

// The whole name as plain text that wraps at the screen's width: a file name has no blanks,
// so every character may end a line.
QString wrappingToolTip(const QString &name)
{
    QString breakable;
    // Each character gains at most one break mark, so twice the length is the most ever needed.
    breakable.reserve(name.size() * 2);
    for (const QChar c : name) {
        breakable.append(c);
        // A zero-width space after each character gives the line breaker a place to break. None
        // goes after a high surrogate, so a surrogate pair is never split across lines.
        if (!c.isHighSurrogate())
            breakable.append(QChar(0x200B));
    }
    return VLTextFit::plainToolTip(breakable);
}

} // namespace

VLDownloadTaskWindowController::VLDownloadTaskWindowController(QObject *parent) : VLBasicWindowController(parent)
{
    // The window belongs to the user signed in now.
    connect(KRSession::current(), &KRSession::ended, this, &VLDownloadTaskWindowController::closeForLogout);
}

VLDownloadTaskWindowController::~VLDownloadTaskWindowController()
{
    // The application-wide filter from startRun may still be installed if the controller dies
    // mid-run. Removing it stops qApp from calling into this object after it is gone.
    qApp->removeEventFilter(this);
    // Stops a running chain before it, being a child of this object, is destroyed along with it.
    if (m_chain)
        m_chain->cancel();
    if (isWindowLoaded() && window())
        window()->removeEventFilter(this);
}

void VLDownloadTaskWindowController::setTaskFile(const std::optional<TaskFile> &taskFile)
{
    // Each call replaces all three members. With no task file they stay empty, which disables
    // Download and Open and makes startRun return at once.
    m_taskList.clear();
    m_fileList.clear();
    m_projectId.clear();
    if (!taskFile)
        return;
    // Only one task is ever held. m_taskList and m_fileList are read in parallel by index in
    // restoreParams.
    m_taskList = {*taskFile};
    const VLTask task = taskFile->TaskInfo.value_or(VLTask());
    m_fileList = {textOf(task.OriginalFile)};
    m_projectId = textOf(task.PId);
}

QList<QPointer<VLDownloadTaskWindowController>> &VLDownloadTaskWindowController::openWindows()
{
    // One list is shared by every controller. Its QPointer entries turn null when a controller is
    // deleted, and openTwin prunes them.
    static QList<QPointer<VLDownloadTaskWindowController>> windows;
    return windows;
}

QString VLDownloadTaskWindowController::fetchKey() const
{
    // The key joins the runtime class name, the project id and the first task's id. A file window
    // and a project window for the same task therefore never match. For project "P1" and task "T9"
    // the key is the class name, then "/P1/T9".
    const QString task =
        m_taskList.isEmpty() ? QString() : textOf(m_taskList.constFirst().TaskInfo.value_or(VLTask()).Id);
    return QString::fromLatin1(typeid(*this).name()) + QLatin1Char('/') + m_projectId + QLatin1Char('/') + task;
}

VLDownloadTaskWindowController *VLDownloadTaskWindowController::openTwin() const
{
    QList<QPointer<VLDownloadTaskWindowController>> &windows = openWindows();
    // Entries for controllers that were already deleted are dropped before comparing.
    windows.removeAll(nullptr);
    const QString key = fetchKey();
    for (const QPointer<VLDownloadTaskWindowController> &other : std::as_const(windows)) {
        // Windows that were closed or logged out are skipped: they only wait to be deleted and
        // must not be brought forward.
        if (other != this && !other->m_windowClosed && !other->m_loggedOut && other->fetchKey() == key)
            return other;
    }
    return nullptr;
}

void VLDownloadTaskWindowController::showWindow()
{
    // A closed or logged-out controller only waits for its release, so showing it again does
    // nothing.
    if (m_loggedOut || m_windowClosed)
        return;
    // The duplicate check and the question happen only on the first call. Later calls just show
    // the window again.
    if (!m_asked) {
        // One window per task or project: a second open brings the first forward (while it
        // asks its question, that question is in front already).
        if (VLDownloadTaskWindowController *first = openTwin()) {
            // While the first window's modal question is up, it is not shown yet; its own
            // showWindow will show it after the answer.
            if (!first->m_asking)
                first->VLBasicWindowController::showWindow();
            // This second controller never shows a window. Marking it closed lets releaseWhenDone
            // delete it.
            m_windowClosed = true;
            releaseWhenDone();
            return;
        }
        // The controller is registered before the question, so an open during the question finds
        // this one instead of making a third window.
        openWindows().append(this);
        m_asked = true;
        // judgeCompareSetting runs a modal loop during which this object may be deleted, for
        // example through a logout and deferred release. The guard detects that.
        QPointer<VLDownloadTaskWindowController> self(this);
        // While m_asking is set, releaseWhenDone refuses to delete, so the object survives its own
        // modal question.
        m_asking = true;
        judgeCompareSetting();
        if (!self)
            return;
        m_asking = false;
        // A logout during the question had its release held off by m_asking, so the release is
        // retried here instead of showing.
        if (m_loggedOut)
            return releaseWhenDone();
    }
    VLBasicWindowController::showWindow();
}

void VLDownloadTaskWindowController::judgeCompareSetting()
{
    // The mode is reset first, so a zero setting or no settings at all means restore mode 0.
    m_compareMode = 0;
    const std::shared_ptr<VLUserSetting> setting = mainDataModel()->userSetting();
    const qint64 compareSetting = setting ? setting->compareSetting() : 0;
    if (compareSetting == 0)
        return;
    VLAlert question;
    question.setMessageKey(QStringLiteral("Whetherbilingual"));
    question.setMessageText(localizedStringForKey(QStringLiteral("Whetherbilingual")));
    question.addButtonWithTitle(localizedStringForKey(QStringLiteral("EmailYes")));
    question.addButtonWithTitle(localizedStringForKey(QStringLiteral("EmailNo")));
    // Yes sends the stored setting as the restore mode and No sends 0. For a setting of 2, Yes
    // gives "RestoreMode": 2 in restoreParams.
    m_compareMode = question.runModal() == VLModalResponse::FirstButton ? compareSetting : 0;
}

void VLDownloadTaskWindowController::windowDidLoad()
{
    QWidget *shown = window();
    // The form is built only when the window first loads. The widget getters below return null
    // until then.
    m_ui = std::make_unique<Ui::VLDownloadTaskWindowController>();
    m_ui->setupUi(shown);
    shown->installEventFilter(this);
    settingNationalLanguage();
    // The save folder starts at the desktop, and Browse can replace it.
    m_destination = VLDiskOperationService::desktopDirectoryURL().toLocalFile();
    m_ui->downloadDestinationTextField->setText(m_destination);
    // initialName comes from the subclass. The virtual call gives the subclass's text because the
    // object is fully built by the time its window loads.
    m_ui->nameTextField->setText(initialName());
    // Without a task there is nothing to restore.
    m_ui->downloadButton->setEnabled(!m_taskList.isEmpty());
    m_ui->openButton->setEnabled(!m_taskList.isEmpty());
    connect(m_ui->browseButton, &QPushButton::clicked, this, &VLDownloadTaskWindowController::onBrowseButtonAction);
    connect(m_ui->downloadButton, &QPushButton::clicked, this, &VLDownloadTaskWindowController::onDownloadButtonAction);
    connect(m_ui->openButton, &QPushButton::clicked, this, &VLDownloadTaskWindowController::onOpenButtonAction);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &VLDownloadTaskWindowController::onCancelButtonAction);
    setEscapeButton(m_ui->cancelButton);
    // Return or Enter in a field presses the default button, as in a dialog (a plain window
    // has no default button of its own).
    for (QLineEdit *field : {m_ui->nameTextField, m_ui->downloadDestinationTextField}) {
        connect(field, &QLineEdit::returnPressed, this, [this] {
            // m_ui is checked because the lambda can fire at any later time. A running chain makes
            // Return do nothing, so Return cannot start a second run.
            if (m_ui && m_ui->downloadButton->isVisible() && m_ui->downloadButton->isEnabled() && !isRunning())
                m_ui->downloadButton->click();
        });
    }
}

void VLDownloadTaskWindowController::settingNationalLanguage()
{
    window()->setWindowTitle(localizedStringForKey(QStringLiteral("NewDownload")));
    m_ui->nameLabel->setText(localizedStringForKey(QStringLiteral("Name")));
    m_ui->downloadDestinationLabel->setText(localizedStringForKey(QStringLiteral("DownPath")));
    m_ui->browseButton->setText(localizedStringForKey(QStringLiteral("Browse")));
    m_ui->openButton->setText(localizedStringForKey(QStringLiteral("Open")));
    m_ui->downloadButton->setText(localizedStringForKey(QStringLiteral("Download")));
    m_ui->cancelButton->setText(localizedStringForKey(QStringLiteral("Cancel")));
}

QLineEdit *VLDownloadTaskWindowController::nameTextField() const
{
    // The getters from here on return null before windowDidLoad has built the form.
    return m_ui ? m_ui->nameTextField : nullptr;
}

QLineEdit *VLDownloadTaskWindowController::downloadDestinationTextField() const
{
    return m_ui ? m_ui->downloadDestinationTextField : nullptr;
}

QLabel *VLDownloadTaskWindowController::nameLabel() const
{
    return m_ui ? m_ui->nameLabel : nullptr;
}

QLabel *VLDownloadTaskWindowController::downloadDestinationLabel() const
{
    return m_ui ? m_ui->downloadDestinationLabel : nullptr;
}

QPushButton *VLDownloadTaskWindowController::browseButton() const
{
    return m_ui ? m_ui->browseButton : nullptr;
}

QPushButton *VLDownloadTaskWindowController::openButton() const
{
    return m_ui ? m_ui->openButton : nullptr;
}

QPushButton *VLDownloadTaskWindowController::downloadButton() const
{
    return m_ui ? m_ui->downloadButton : nullptr;
}

QPushButton *VLDownloadTaskWindowController::cancelButton() const
{
    return m_ui ? m_ui->cancelButton : nullptr;
}

bool VLDownloadTaskWindowController::isRunning() const
{
    // A chain that is null or has finished counts as not running. Many guards rely on this to drop
    // late replies.
    return m_chain && m_chain->isRunning();
}

void VLDownloadTaskWindowController::onBrowseButtonAction()
{
    if (!m_ui)
        return;
    VLOpenPanelRequest request;
    // Only a folder can be chosen; it becomes the directory the file is saved into.
    request.canChooseFiles = false;
    request.canChooseDirectories = true;
    const QStringList chosen = VLFilePanels::current()->runOpenPanel(request);
    // The panel runs modally, so m_ui is checked again before use.
    if (chosen.isEmpty() || !m_ui)
        return;
    m_destination = chosen.constFirst();
    m_ui->downloadDestinationTextField->setText(m_destination);
}

void VLDownloadTaskWindowController::onDownloadButtonAction()
{
    // Download only saves the file and shows a note.
    startRun(false);
}

void VLDownloadTaskWindowController::onOpenButtonAction()
{
    // Open also opens the saved file, but only for types that opensSavedFile accepts.
    startRun(true);
}

void VLDownloadTaskWindowController::onCancelButtonAction()
{
    // The close reaches eventFilter, which cancels any run and schedules the release.
    close();
}

void VLDownloadTaskWindowController::startRun(bool opens)
{
    // A second run, a signed-out user and a window with no task are all refused here.
    if (isRunning() || m_loggedOut || m_taskList.isEmpty())
        return;
    // The waiting overlay covers the window until stopWaiting removes it.
    ProgressOverlay::showWaitingHUDFromView(window());
    // The overlay covers the window but Cancel, which stays usable above it: it ends the run.
    // Installed after the overlay's own filter, so this one hears the presses first.
    m_ui->cancelButton->raise();
    // The filter is application-wide, so it sees presses on Cancel and Escape from any widget in
    // the window. stopWaiting removes it again.
    qApp->installEventFilter(this);
    // The completion may come after the controller is deleted. The guard drops it then.
    QPointer<VLDownloadTaskWindowController> self(this);
    downloadTaskWithCompletion([self, opens](Outcome outcome) {
        if (self)
            self->runDidEnd(opens, outcome);
    });
}

void VLDownloadTaskWindowController::downloadTaskWithCompletion(Completion completion)
{
    // The base class has nothing to download and ends at once with an empty outcome. The
    // subclasses run the restore chain instead.
    completion({});
}

void VLDownloadTaskWindowController::fetchRestoredFile(Completion completion)
{
    // With no subclass fetch, the chain's last step yields an outcome with no file.
    completion({});
}

void VLDownloadTaskWindowController::stopWaiting()
{
    // The filter and the overlay are removed together. Callers do this before any alert, so the
    // alert is not left under the overlay.
    qApp->removeEventFilter(this);
    if (isWindowLoaded())
        ProgressOverlay::dismissFromView(window());
}

void VLDownloadTaskWindowController::runDidEnd(bool opens, const Outcome &outcome)
{
    // The overlay and the filter go first, whatever the outcome.
    stopWaiting();
    // Clearing m_chain makes isRunning false, so the releaseWhenDone calls below can delete the
    // controller.
    m_chain.clear();
    // A window closed or logged out mid-run shows nothing. Its release was held off while the
    // chain ran, so it happens now.
    if (m_loggedOut || m_windowClosed)
        return releaseWhenDone();
    QPointer<VLDownloadTaskWindowController> self(this);
    // An absent or empty path means failure or cancel. No note is shown, but the signal below
    // still fires.
    if (outcome.path && !outcome.path->isEmpty()) {
        const QString &path = *outcome.path;
        // Open falls back to the success note when the saved type is not one the app opens.
        if (opens && opensSavedFile(path)) {
            VLDiskOperationService::sharedService()->openFileWithPath(path);
        } else {
            // completeBaseName keeps everything before the last dot: "a.b.docx" gives "a.b".
            const QString name = QFileInfo(path).completeBaseName();
            const QString shown = noteName(name);
            const QString text =
                QStringLiteral("《%1》 %2").arg(shown, localizedStringForKey(QStringLiteral("TaskDownloadSusscess")));
            // The tooltip carries the full name only when noteName had to shorten it.
            VLAlert::showInformationWithTips(text, QStringLiteral("TaskDownloadSusscess"),
                                             shown == name ? QString() : wrappingToolTip(name));
            // The note is modal, and the controller may be deleted while it is up.
            if (!self)
                return;
        }
    }
    // Listeners get the path, or nullopt on failure. A slot may delete this controller, hence the
    // check that follows.
    Q_EMIT downloadDidEnd(outcome.path);
    if (!self)
        return;
    // After a time-out, or an empty single-file result, keepsWindow is set and the window stays
    // for another try. Otherwise the window closes.
    if (!outcome.keepsWindow)
        close();
    releaseWhenDone();
}

bool VLDownloadTaskWindowController::isMouseEvent(QEvent::Type type)
{
    // Only presses, releases, double clicks and moves are forwarded to Cancel. Other events such
    // as the wheel are left to the overlay.
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: return true;
    default: return false;
    }
}

bool VLDownloadTaskWindowController::cancelsUnderOverlay(QObject *watched, QEvent *event)
{
    // Nothing gets through the overlay unless a run is going and the window is still open.
    if (!isRunning() || !m_ui || m_windowClosed)
        return false;
    if (watched == m_ui->cancelButton && isMouseEvent(event->type())) {
        // Straight to the button, past the overlay's filter that holds the rest of the window.
        static_cast<QObject *>(m_ui->cancelButton)->event(event);
        return true;
    }
    // Escape from any widget of this window cancels the run. The cancel is queued to run after the
    // filter call returns.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->window() == window()) {
            VLModalHost::runLater(this, [this] { onCancelButtonAction(); });
            return true;
        }
    }
    return false;
}

bool VLDownloadTaskWindowController::opensSavedFile(const QString &path)
{
    // Only the end of the file name counts, case-insensitively: "Project.ZIP" matches ".zip".
    const QString name = QFileInfo(path).fileName();
    const auto endsWithAny = [&name](const QStringList &suffixes) {
        return std::any_of(suffixes.begin(), suffixes.end(),
                           [&name](const QString &suffix) { return name.endsWith(suffix, Qt::CaseInsensitive); });
    };
    return endsWithAny(VLUtils::SupportDocSuffixArray()) || endsWithAny(VLUtils::SupportPDFSuffixArray())
        || name.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive);
}

bool VLDownloadTaskWindowController::eventFilter(QObject *watched, QEvent *event)
{
    // Cancel presses and Escape under the overlay are consumed before anything else.
    if (cancelsUnderOverlay(watched, event))
        return true;
    // A close of the window is seen here, whether it comes from Cancel, the title bar or
    // closeForLogout.
    if (isWindowLoaded() && watched == window() && event->type() == QEvent::Close) {
        m_windowClosed = true;
        // Closing ends the run: nothing is fetched or written for a window that is gone.
        if (m_chain)
            m_chain->cancel();
        // Once the close has gone through.
        VLModalHost::runLater(this, [this] { releaseWhenDone(); });
    }
    // The event is still passed on, so the close itself goes ahead.
    return VLBasicWindowController::eventFilter(watched, event);
}

void VLDownloadTaskWindowController::closeForLogout()
{
    // Set first, so any completion or showWindow call that follows sees the logout and does
    // nothing more.
    m_loggedOut = true;
    qApp->removeEventFilter(this);
    if (m_chain)
        m_chain->cancel();
    if (isWindowLoaded()) {
        ProgressOverlay::dismissFromView(window());
        // The close also reaches eventFilter, which cancels the chain and schedules a release.
        close();
    }
    // Set here too, for a window that never loaded and so never got the close event.
    m_windowClosed = true;
    // The release is held off while the modal question is up; showWindow retries it afterwards.
    releaseWhenDone();
}

void VLDownloadTaskWindowController::releaseWhenDone()
{
    // m_releasing ensures deleteLater is called at most once. The question and a running chain
    // both hold the release off.
    if (m_releasing || m_asking || isRunning())
        return;
    // An open window for a signed-in user is kept alive. Only closed or logged-out controllers are
    // deleted.
    if (!m_windowClosed && !m_loggedOut)
        return;
    m_releasing = true;
    deleteLater();
}

// ---- the chain -----------------------------------------------------------------------------

QString VLDownloadTaskWindowController::restoreParams() const
{
    // The languages come from the user's settings. Without settings, both are empty strings.
    const std::shared_ptr<VLUserSetting> setting = mainDataModel()->userSetting();
    const QString source = setting ? textOf(setting->sourceLanguage().Code) : QString();
    const QString target = setting ? textOf(setting->destinationLanguage().Code) : QString();
    QJsonArray list;
    // One JSON object per task. With one task file this gives a one-element array such as
    // [{"FileID":"a.docx","TaskID":"T9","SrcLang":"en","TgtLang":"fr","RestoreMode":0}].
    for (qsizetype i = 0; i < m_taskList.size(); ++i) {
        const VLTask task = m_taskList.at(i).TaskInfo.value_or(VLTask());
        list.append(QJsonObject{{QStringLiteral("FileID"), m_fileList.value(i)},
                                {QStringLiteral("TaskID"), textOf(task.Id)},
                                {QStringLiteral("SrcLang"), source},
                                {QStringLiteral("TgtLang"), target},
                                {QStringLiteral("RestoreMode"), m_compareMode}});
    }
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

void VLDownloadTaskWindowController::getFlowParametersWithCompletion(std::function<void(bool)> completion)
{
    m_flow->getFlowParametersWithFlowName(restoreFlowName, std::move(completion));
}

void VLDownloadTaskWindowController::createRestoreFlowCompletion(std::function<void(bool)> completion)
{
    // The flow's dictionary is filled first. The flow is then created for the project, with the
    // first task's id as its only task.
    m_flow->setDictionary(QStringLiteral("RestoreParams"), restoreParams());
    m_flow->setDictionary(QStringLiteral("proj_project_id"), m_projectId);
    // startRun refused an empty task list, so the first task exists here.
    const QString firstTask = textOf(m_taskList.constFirst().TaskInfo.value_or(VLTask()).Id);
    m_flow->createFlowWithParameters(restoreFlowName, m_projectId, {firstTask}, std::move(completion));
}

void VLDownloadTaskWindowController::getFlowProgressesWithCompletion(std::function<void(bool)> completion)
{
    VLFlowPollOptions options;
    options.alertsCodeTextOnly = true;
    m_flow->getFlowProgresses(std::move(completion), std::move(options));
}

void VLDownloadTaskWindowController::runRestoreChain(Completion completion)
{
    // Each run gets a new chain parented to this controller. m_flow is rebuilt on it, so no state
    // from an earlier run carries over.
    auto *run = new KRChain(this);
    m_chain = run;
    m_flow = std::make_unique<VLFlowRun>(run);
    // The user waits on every step: a silent server is given up on after the short time-out.
    m_flow->setTimeoutInterval(VLConfiguration::current().startupTimeoutInterval);
    // Before a failing step shows its alert, the overlay and filter go, so the alert is not hidden
    // or blocked.
    m_flow->setBeforeFailureAlert([self = QPointer<VLDownloadTaskWindowController>(this)] {
        if (self)
            self->stopWaiting();
    });
    QPointer<KRChain> chain(run);
    // Every step reports through stepDone: true advances the chain, false fails it. Reports that
    // come after the chain is gone are ignored.
    const auto stepDone = [chain](bool success) {
        if (chain)
            success ? chain->next() : chain->fail();
    };
    // The outcome is shared, so the fetch step can write it and the end handler, which runs later,
    // can read it.
    auto outcome = std::make_shared<Outcome>();
    // The steps run in this order: flow parameters, create the restore flow, poll its progress,
    // then fetch and save the file.
    run->then([this, stepDone] { getFlowParametersWithCompletion(stepDone); })
        .then([this, stepDone] { createRestoreFlowCompletion(stepDone); })
        .then([this, stepDone] { getFlowProgressesWithCompletion(stepDone); })
        .then([this, chain, outcome] {
            // The fetch step always advances the chain, even without a path. The outcome itself
            // carries the failure.
            fetchRestoredFile([chain, outcome](Outcome fetched) {
                *outcome = std::move(fetched);
                if (chain)
                    chain->next();
            });
        });
    // A failing step has shown its alert; an event or a logout ends quietly. Either way the
    // window has nothing more to show, but after a time-out it stays for another try.
    run->setOnEnd([completion = std::move(completion), outcome, flow = *m_flow](KRChain::End end) {
        // Success hands on the fetched outcome, whether or not it has a path.
        if (end == KRChain::End::Succeeded)
            return completion(*outcome);
        // Only a failure whose code is the time-out code keeps the window. A cancel or any other
        // failure gives an outcome with no path, and the window closes.
        const bool timedOut = end == KRChain::End::Failed && flow.failureCode() == timedOutCode;
        completion({std::nullopt, timedOut});
    });
    run->start();
}

void VLDownloadTaskWindowController::saveBase64(const VLFileContentResponseObject &reply, const QString &fileName,
                                                std::function<void(std::optional<QString>)> done)
{
    // The write happens only inside a running chain. Otherwise done is never called.
    KRChain *run = m_chain.data();
    if (!run || !run->isRunning())
        return;
    // There are two paths: a file the request layer already decoded to disk, or base64 text held
    // in memory.
    if (const std::shared_ptr<KRDecodedFile> decoded = reply.ResultFile) {
        // Decoded as it came, beside the destination: only the rename is left.
        return run->runInWorker(
            [decoded, fileName] {
                return VLDiskOperationService::sharedService()
                    ->saveTaskRestoreFileWithDirectoryDecoded(decoded->directory(), fileName, *decoded);
            },
            [done = std::move(done)](std::optional<QString> path) { done(std::move(path)); });
    }
    // The base64 text is moved into the worker's task instead of being kept here.
    QByteArray base64 = reply.Result.value_or(QByteArray());
    const QString directory = m_destination;
    // A logout stops the write between two pieces: nothing of the signed-out user lands.
    auto stopped = std::make_shared<std::atomic_bool>(false);
    // Any end other than success, whether a cancel or a failure, raises the flag. The streaming
    // write polls it between pieces.
    connect(run, &KRChain::ended, run, [stopped](KRChain::End end) {
        if (end != KRChain::End::Succeeded)
            stopped->store(true);
    });
    run->runInWorker(
        [directory, fileName, base64 = std::move(base64), stopped]() mutable {
            // std::exchange empties the captured buffer, so the lambda keeps no second reference
            // to the text while it is written.
            const QByteArray text = std::exchange(base64, QByteArray());
            return VLDiskOperationService::sharedService()
                ->saveTaskRestoreFileWithDirectoryBase64Streamed(directory, fileName, text,
                                                                 [stopped] { return stopped->load(); });
        },
        [done = std::move(done)](std::optional<QString> path) { done(std::move(path)); });
}

void VLDownloadTaskWindowController::getProjectRestoreFileWithCompletion(Completion completion)
{
    VLProjectGetRestoreFileByTaskIdHTTPRequest request;
    request.Id = m_taskList.constFirst().TaskInfo.value_or(VLTask()).Id;
    // The name is read on the main thread, from the field as it is when the fetch starts.
    const QString baseName = m_ui ? m_ui->nameTextField->text() : QString();
    QPointer<VLDownloadTaskWindowController> self(this);
    using Reply = VLProjectGetRestoreFileByTaskIdHTTPResponse;
    VLProjectHTTPManager().getRestoreFileByTaskIdWithRequest(
        request,
        [self, baseName, completion](const Reply &reply, const KRError &) {
            // A reply that comes after the window went away or the run ended is dropped without
            // calling completion.
            if (!self || !self->isRunning())
                return;
            if (!reply.isSuccess()) {
                // The alert is the answer: the waiting box goes first, not behind it.
                self->stopWaiting();
                VLAlert::showAlertWithTips(self->localizedStringForKey(QStringLiteral("DownFail")),
                                           QStringLiteral("DownFail"));
                // A failed request ends the chain with no path, and the window closes.
                return completion({});
            }
            if (!reply.hasContent()) {
                // Nothing to save yet: the user is told, and the window stays for another try.
                self->showEmptyResult();
                // The window stays open, so the user can try again.
                return completion({std::nullopt, true});
            }
            // The server chooses the type; the user's name field the rest.
            const QString extension = QFileInfo(textOf(reply.Name).section(u'/', -1)).suffix();
            // When the server's name has no suffix, the name field's text is used as it stands.
            const QString fileName = extension.isEmpty() ? baseName : baseName + u'.' + extension;
            self->saveBase64(reply, fileName, [self, completion](std::optional<QString> path) {
                if (!path && self) {
                    self->stopWaiting();
                    VLAlert::showAlertWithTips(self->localizedStringForKey(QStringLiteral("DownFail")),
                                               QStringLiteral("DownFail"));
                }
                // A null path means the save failed, and the outcome then carries no path.
                completion({std::move(path)});
            });
        },
        fetchContext());
}

void VLDownloadTaskWindowController::readerZipByProjectWithCompletion(Completion completion)
{
    // The list is refilled on each run, and only its first entry becomes the outcome's path.
    m_taskRestoreFilePathList.clear();
    if (m_taskList.isEmpty())
        return completion({});
    VLProjectReaderZipByProjectIdHTTPRequest request;
    request.Id = m_taskList.constFirst().TaskInfo.value_or(VLTask()).PId;
    // The archive name is fixed from the project name, not from the name field.
    const QString fileName = m_projectName + QStringLiteral(".zip");
    QPointer<VLDownloadTaskWindowController> self(this);
    using Reply = VLProjectReaderZipByProjectIdHTTPResponse;
    VLProjectHTTPManager().readerZipByProjectIdWithRequest(
        request,
        [self, fileName, completion](const Reply &reply, const KRError &) {
            if (!self || !self->isRunning())
                return;
            if (!reply.isSuccess()) {
                self->stopWaiting();
                VLAlert::showAlertWithHttpResponse(reply);
                return completion({});
            }
            if (!reply.hasContent()) {
                self->showEmptyResult();
                // Unlike the single-file fetch, this passes no keep flag.
                return completion({});
            }
            self->saveBase64(reply, fileName, [self, completion](std::optional<QString> path) {
                // Even when the controller is gone, the chain still gets an empty outcome, so it
                // can end.
                if (!self)
                    return completion({});
                if (!path) {
                    self->stopWaiting();
                    VLAlert::showAlertWithTips(self->localizedStringForKey(QStringLiteral("DownFail")),
                                               QStringLiteral("DownFail"));
                    return completion({});
                }
                self->m_taskRestoreFilePathList.append(*path);
                completion({self->m_taskRestoreFilePathList.constFirst()});
            });
        },
        fetchContext());
}

KRRequestContext VLDownloadTaskWindowController::fetchContext() const
{
    // m_chain must be set: this is only called from a fetch step while the chain runs.
    KRRequestContext context = m_chain->context();
    context.timeoutInterval = VLConfiguration::current().startupTimeoutInterval;
    // This is where the request layer writes a decoded file, which saveBase64 then only renames.
    context.resultDirectory = m_destination;
    return context;
}

void VLDownloadTaskWindowController::showEmptyResult()
{
    // The overlay goes first, then the alert, so the alert is not covered.
    stopWaiting();
    VLAlert::showAlertWithTips(localizedStringForKey(QStringLiteral("DownEmpty")), QStringLiteral("DownEmpty"));
}
