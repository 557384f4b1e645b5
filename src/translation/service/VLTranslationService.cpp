/*
 * Runs one translation of dropped documents as a chain of server steps and tells a delegate about
 * progress, success or failure. An entry call marks the service busy and creates a Run, which
 * holds everything the steps fill and is shared by every callback. checkAndAsk() validates the
 * files and asks the user's questions, then startChain() queues the steps on a KRChain whose end
 * goes to endRun(). Each step finishes through a StepCompletion from advance(), which reports
 * progress and then moves the chain on or fails it. Callbacks test isRunning() first, so replies
 * to an ended run are dropped.
 */
#include "VLTranslationService.h"

#include "VLDifferentLanguageWindowController.h"
#include "app/services/VLFlowRun.h"
#include "VLTranslationFlows.h"

#include "api/http/KRChain.h"
#include "api/http/KRSession.h"
#include "api/managers/VLFileHTTPManager.h"
#include "api/managers/VLMemoryHTTPManager.h"
#include "api/managers/VLProjectHTTPManager.h"
#include "api/managers/VLTovikEmailHTTPManager.h"
#include "api/managers/VLUserProjectHTTPManager.h"
#include "api/messages/VLFileMessages.h"
#include "api/messages/VLMemoryMessages.h"
#include "api/messages/VLProjectMessages.h"
#include "api/messages/VLTovikEmailMessages.h"
#include "api/messages/VLUserProjectMessages.h"
#include "app/services/VLDiskOperationService.h"
#include "app/state/VLMainDataModel.h"
#include "app/ui/VLAlert.h"
#include "app/ui/VLModalHost.h"
#include "app/util/VLLogging.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <algorithm>

namespace {

QPointer<VLTranslationService> &instance()
{
    // A QPointer becomes null when the service is deleted, so defaultService() builds a fresh one
    // afterwards.
    static QPointer<VLTranslationService> service;
    return service;
}

// What the run needs of the signed-in user, taken once when its requests start, so that one
// run never mixes two settings.
struct UserValues
{
    QString account;
    QString loginName;
    QString email;
    QString companyKey;
    VLLanguage source;
    VLLanguage target;
    qint64 compareSetting = 0;
};

// Values missing from the model stay empty. Without a user setting, both languages keep their
// defaults and compareSetting stays 0.
UserValues currentUserValues()
{
    UserValues values;
    VLMainDataModel *model = VLMainDataModel::shareModel();
    if (const std::optional<VLUserInfo> user = model->currentUser()) {
        values.account = user->Account.value_or(QString());
        values.loginName = user->LoginName().value_or(QString());
        values.email = user->Email.value_or(QString());
        values.companyKey = user->Companykey.value_or(QString());
    }
    if (const std::shared_ptr<VLUserSetting> setting = model->userSetting()) {
        values.source = setting->sourceLanguage();
        values.target = setting->destinationLanguage();
        values.compareSetting = setting->compareSetting();
    }
    return values;
}

// A document as read for its upload.
struct Document
{
    enum class Problem { None, Unreadable, TooLarge };
    Problem problem = Problem::None;
    // The size it was judged at: the body is encoded from the file as it is sent.
    qint64 size = 0;
};

// Judged from the file system, so that a refused file is never read: anything but a regular,
// readable, non-empty file counts as unreadable.
Document::Problem judgeDocument(const QFileInfo &info)
{
    // An empty file fails here as unreadable rather than passing, so it ends up in the empty-files
    // notice; a path to a folder or to an unreadable file does the same.
    if (!info.isFile() || !info.isReadable() || info.size() == 0)
        return Document::Problem::Unreadable;
    // A file of exactly maxFileSize bytes passes; one byte more is TooLarge.
    if (info.size() > VLTranslationService::maxFileSize)
        return Document::Problem::TooLarge;
    return Document::Problem::None;
}

// Runs on a worker thread. The file may have changed since the entry checks, so it is judged
// again and never read beyond the limit.
Document readDocument(const QString &path)
{
    Document document;
    document.problem = judgeDocument(QFileInfo(path));
    if (document.problem != Document::Problem::None)
        return document;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        document.problem = Document::Problem::Unreadable;
        return document;
    }
    // Reading a single byte proves the file can really be read without loading its body; the body
    // is encoded later, while the upload is sent.
    char first = 0;
    // The size is taken from the open file after it was judged, so a file that grew past the limit
    // in between is still caught below.
    document.size = file.size();
    if (file.read(&first, 1) != 1)
        document.problem = Document::Problem::Unreadable;
    else if (document.size > VLTranslationService::maxFileSize)
        document.problem = Document::Problem::TooLarge;
    return document;
}

template <class RunPtr>
bool isRunning(const RunPtr &run)
{
    // A run whose chain was never made, was destroyed, or is no longer running counts as not
    // running.
    return run->chain && run->chain->isRunning();
}

// The completion of a step's request. A reply whose service code says failure shows its
// alert, runs `onFailure` (which clears what the step fills) and ends the step; any other
// reply goes to `onSuccess`, which ends the step itself. Replies to a run that has ended are
// dropped.
template <class Reply, class RunPtr, class Completion, class OnSuccess>
KRCompletion<Reply> checkedStepOf(RunPtr run, Completion completion, OnSuccess onSuccess,
                                  std::function<void()> onFailure = {})
{
    // The shared run pointer captured here keeps the Run alive for as long as the request is
    // pending, even after endRun().
    return [run, completion, onSuccess, onFailure](const Reply &reply, const KRError &) {
        if (!isRunning(run))
            return;
        if (!reply.isSuccess()) {
            // onFailure runs before the alert, so the step's fields are already cleared when the
            // chain fails.
            if (onFailure)
                onFailure();
            VLAlert::showAlertWithHttpResponse(reply);
            return completion(false);
        }
        // onSuccess is handed the completion and must call it on every path, or the chain never
        // moves on.
        onSuccess(reply, completion);
    };
}

// What a web-host reply says of its refusal: its Message, else its ErrorResult.
template <class Reply>
QString refusalReason(const Reply &reply)
{
    const QString message = reply.Message.value_or(QString());
    return message.trimmed().isEmpty() ? reply.errorText() : message;
}

// A web-host step succeeds when both the service code and the reply's own Code say so; each
// failure shows its alert.
template <class Reply, class ShowCodeAlert, class RunPtr, class Completion>
KRCompletion<Reply> codeCheckedStepOf(ShowCodeAlert showCodeAlert, RunPtr run, Completion completion)
{
    // Two checks in a row: checkedStepOf() handles a failing service code, and this lambda then
    // fails the step on a failing reply Code, alerting through the given function.
    return checkedStepOf<Reply>(run, completion, [showCodeAlert](const Reply &reply, const Completion &done) {
        if (!reply.isCodeSuccess()) {
            showCodeAlert(reply.codeKey(), refusalReason(reply));
            return done(false);
        }
        done(true);
    });
}

bool runFileCheckDialog(const QStringList &names, uint type)
{
    // The dialog has no parent. It is deleted later rather than at once, because runModal() has
    // only just returned from its event loop.
    auto *dialog = new VLDifferentLanguageWindowController(names, type);
    const bool result = dialog->runModal();
    dialog->deleteLater();
    return result;
}

} // namespace

// State of one translation run, shared by pointer among the steps and their callbacks. The getters
// at the end of the file read this state through m_run, so it stays readable after the run ends.
struct VLTranslationService::Run
{
    QStringList paths;
    qint32 type = 0;
    QPointer<KRSession> session;
    QPointer<KRChain> chain;
    // Set once by endRun() or by the service's destructor. After that, isLive() is false and every
    // later endRun() returns at once.
    bool ended = false;
    UserValues user;

    QString FlowName;
    QStringList fileList;
    QHash<QString, QString> fileIdDictionary;
    qint64 projectCount = 0;
    QStringList memoryList;
    QStringList sendEmailList;
    bool isNeedEmail = false;
    bool noCompare = false;
    QString projectName;
    QString projectId;
    QStringList taskList;
    VLFlowRun flow;
    // Absent until the task search answers, so "no answer" differs from an empty task list;
    // readerZipByProjectWithQueue() fails on either.
    std::optional<QList<VLSearchTaskF>> TaskFileL;
    QStringList taskRestoreFilePathList;
};

// Bodies are built one after the other and sent as each is ready; at most two documents'
// bodies are alive at a time (building or in flight).
struct VLTranslationService::Upload
{
    // Index of the next path to read. Each path is read once, in order.
    qsizetype next = 0;
    bool building = false;
    int inFlight = 0;
    // Counts every path that reached a verdict, whether a read problem or a server reply.
    // finishUploads() waits until it equals the number of paths.
    qsizetype answers = 0;
    std::optional<VLFileUploadFileHTTPResponse> lastFailed;
    QStringList unreadableNames;
    bool tooLarge = false;
    // Taken out with std::exchange when called, so the upload step completes only once.
    StepCompletion completion;
};

VLTranslationService::VLTranslationService(QObject *parent) : QObject(parent)
{
    VLBusyStateOwner::install(this);
}

VLTranslationService::~VLTranslationService()
{
    // The busy-state owner is uninstalled only while this service is still the one installed, so a
    // newer service's installation stays.
    if (VLBusyStateOwner::installed() == this)
        VLBusyStateOwner::install(nullptr);
    // The chain goes with its parent; nothing of the run may call back into a dead service.
    if (m_run)
        m_run->ended = true;
}

VLTranslationService *VLTranslationService::defaultService()
{
    QPointer<VLTranslationService> &service = instance();
    if (!service)
        service = new VLTranslationService(QCoreApplication::instance());
    return service;
}

void VLTranslationService::resetDefaultServiceForTesting()
{
    delete instance().data();
}

VLTranslationServiceDelegate *VLTranslationService::delegate() const
{
    // A delegate that is a QObject is tracked by QPointer: once it is destroyed, nullptr comes
    // back instead of the stored raw pointer. A delegate that is not a QObject is returned as
    // stored.
    if (m_delegateIsObject && !m_delegateObject)
        return nullptr;
    return m_delegate;
}

void VLTranslationService::setDelegate(VLTranslationServiceDelegate *delegate)
{
    m_delegate = delegate;
    auto *object = dynamic_cast<QObject *>(delegate);
    m_delegateObject = object;
    m_delegateIsObject = object != nullptr;
}

KRHTTPError VLTranslationService::createErrorWithCode(int code, const QString &description)
{
    // The description serves both as the error's text and as its last field.
    return KRHTTPError{description, code, description};
}

KRHTTPError VLTranslationService::createErrorWithResponse(const KRBasicHTTPResponseObject &response)
{
    return createErrorWithCode(response.ServiceCode, response.errorText());
}

// ---- entry ------------------------------------------------------------------------------

void VLTranslationService::translateWithFileUrlList(const QStringList &paths)
{
    // A second drop during a run does not start one; it only shows the alert, deferred through the
    // modal host.
    if (m_isBusy) {
        VLModalHost::runLater(this, [this] { showAlertForKey(QStringLiteral("beingTRanslated")); });
        return;
    }
    m_isBusy = true;
    auto run = std::make_shared<Run>();
    run->paths = paths;
    // The type is copied into the run, so changing m_type while the run is going does not switch
    // its flow.
    run->type = m_type;
    run->session = KRSession::current();
    m_run = run;
    // The checks run later, outside the caller's stack. clearBusyStatus() may end the run first,
    // which checkAndAsk() checks.
    VLModalHost::runLater(this, [this, run] { checkAndAsk(run); });
}

void VLTranslationService::clearBusyStatus()
{
    m_isBusy = false;
    // Clearing busy state also ends the current run as a failure, which tells the delegate.
    if (m_run && !m_run->ended)
        endRun(m_run, false);
}

bool VLTranslationService::isLive(const RunPtr &run) const
{
    // Live means the run has not ended, its session object still exists, and that session has not
    // ended.
    return !run->ended && run->session && !run->session->isEnded();
}

void VLTranslationService::checkAndAsk(const RunPtr &run)
{
    // A run already ended, for example by clearBusyStatus(), has already been reported and is left
    // as it is.
    if (run->ended)
        return;
    // A session that ended before the checks ran ends the run as a failure without any alert.
    if (!isLive(run))
        return endRun(run, false);

    // An empty list comes from no caller; it is refused like any other drop that cannot run.
    if (run->paths.isEmpty())
        return endRun(run, false);
    // Too many files: the alert is shown before any file is judged.
    if (run->paths.size() > maxFileCount) {
        showAlertForKey(QStringLiteral("moreThanFive"));
        return endRun(run, false);
    }
    QStringList emptyNames;
    bool tooLarge = false;
    // Every path is judged before anything is shown, so all unreadable names appear in one notice.
    // Unreadable files take precedence over a file that is too large.
    for (const QString &path : std::as_const(run->paths)) {
        const QFileInfo info(path);
        switch (judgeDocument(info)) {
        case Document::Problem::Unreadable: emptyNames.append(info.fileName()); break;
        case Document::Problem::TooLarge: tooLarge = true; break;
        case Document::Problem::None: break;
        }
    }
    if (!emptyNames.isEmpty()) {
        runFileCheckDialog(emptyNames, VLDifferentLanguageWindowController::EmptyFiles);
        return endRun(run, false);
    }
    if (tooLarge) {
        showAlertForKey(QStringLiteral("cannotExceed"));
        return endRun(run, false);
    }

    const std::shared_ptr<VLUserSetting> setting = VLMainDataModel::shareModel()->userSetting();
    run->noCompare = false;
    // The bilingual question is asked only when the user's compare setting is nonzero.
    if (setting && setting->compareSetting() != 0) {
        VLAlert question;
        question.setMessageText(localizedStringForKey(QStringLiteral("Whetherbilingual")));
        question.setMessageKey(QStringLiteral("Whetherbilingual"));
        // Both buttons are answers that act, so Escape and a window close are refused; a
        // question that went away unanswered ends the run.
        question.addButtonWithTitle(localizedStringForKey(QStringLiteral("EmailYes")));
        question.addButtonWithTitle(localizedStringForKey(QStringLiteral("EmailNo")));
        const qint64 answer = question.runModal();
        // Liveness is checked again after the modal, because the session can end while the
        // question is open.
        if (!isLive(run) || (answer != VLModalResponse::FirstButton && answer != VLModalResponse::SecondButton))
            return endRun(run, false);
        // Answering with the second button sets noCompare, which later makes the restore mode 0 in
        // createFlowWithParaWithCompletion().
        run->noCompare = answer == VLModalResponse::SecondButton;
    }

    // Progress is reset to 0 and reported before the email question, so the delegate sees a fresh
    // run start.
    m_globalProgress = 0;
    sendGlobalProgress();
    // Type 1 picks the PDF flow; any other type picks the plain translation flow.
    run->FlowName = run->type == 1 ? VLTranslationFlows::pdfTranslateFlowName : VLTranslationFlows::translateFlowName;

    // Once the user has answered the email question, step 0 is skipped: the answer replaces the
    // state stored on the server.
    const bool asksEmail = setting && setting->isShowEmailAlert();
    if (asksEmail) {
        VLAlert question = VLAlert::showEmailAlert();
        const qint64 answer = question.runModal();
        if (!isLive(run) || answer != VLModalResponse::FirstButton)
            return endRun(run, false);
        // This value goes out in step 1 as the account's send-email state.
        run->isNeedEmail = question.needEmail();
        if (const std::shared_ptr<VLUserSetting> current = VLMainDataModel::shareModel()->userSetting())
            current->setIsShowEmailAlert(!question.isShowUpAlert());
    }
    startChain(run, asksEmail);
}

void VLTranslationService::startChain(const RunPtr &run, bool emailAsked)
{
    // User values are captured once, here, so every step of this run sends the same account and
    // languages.
    run->user = currentUserValues();
    // The chain is a child of the service, so it goes with the service. It is bound to the run's
    // session.
    auto *chain = new KRChain(this, run->session);
    run->chain = chain;
    run->flow = VLFlowRun(chain);
    // Only a chain that ends with Succeeded reports success; any other end reports failure.
    chain->setOnEnd([this, run](KRChain::End end) { endRun(run, end == KRChain::End::Succeeded); });

    // Builds a chain step that calls one member step with a completion from advance(). A progress
    // of -1 means the step reports no progress.
    const auto step = [this, run](void (VLTranslationService::*operation)(const RunPtr &, StepCompletion),
                                  qint64 progress) {
        return [this, run, operation, progress] { (this->*operation)(run, advance(run, progress)); };
    };
    if (!emailAsked)
        chain->then(step(&VLTranslationService::getEmailNotificationStateWithQueue, -1));
    // Progress grows as steps finish. The upload and the file check both report 10, and
    // setProgress() skips the repeated value.
    chain->then(step(&VLTranslationService::updateEmailNotificationStateWithQueue, -1))
        .then(step(&VLTranslationService::uploadFilesWithFileUrlList, 10))
        .then(step(&VLTranslationService::fullFileVerifyFlowWithFileUrlList, 10))
        .then(step(&VLTranslationService::getProjectCountWithCompletion, 15))
        .then(step(&VLTranslationService::getMemoryListWithCompletion, 20))
        .then(step(&VLTranslationService::getEmailListWithCompletion, 20))
        .then(step(&VLTranslationService::createProjectWithCompletion, 25))
        .then(step(&VLTranslationService::updateUserProjectCountWithCompletion, 30))
        .then(step(&VLTranslationService::getFlowParametersWithCompletion, 35))
        .then(step(&VLTranslationService::createFlowWithParaWithCompletion, 40))
        .then(step(&VLTranslationService::getFlowProgressesWithQueue, 60))
        .then(step(&VLTranslationService::findProjectTaskFWithCompletion, 65))
        // 100 is reported when the archive step ends, whatever its outcome.
        .then([this, run] {
            // The archive step has its own completion, so that it can report 100 whether it
            // succeeds or fails.
            readerZipByProjectWithQueue(run, [this, run](bool success) {
                if (!isRunning(run))
                    return;
                setProgress(run, 100);
                // This completion is what moves the chain after the last step; next() then ends it
                // with Succeeded, which reaches endRun().
                success ? run->chain->next() : run->chain->fail();
            });
        });
    chain->start();
}

VLTranslationService::StepCompletion VLTranslationService::advance(const RunPtr &run, qint64 progress)
{
    // A completion that arrives after the run has ended or its chain has stopped does nothing.
    return [this, run, progress](bool success) {
        if (!isRunning(run))
            return;
        // A failed step fails the whole chain; the chain's end then calls endRun() with false.
        if (!success)
            return run->chain->fail();
        if (progress >= 0)
            setProgress(run, progress);
        run->chain->next();
    };
}

void VLTranslationService::endRun(const RunPtr &run, bool succeeded)
{
    // endRun() can be reached more than once (chain end, clearBusyStatus(), entry checks); the
    // flag makes only the first call count.
    if (run->ended)
        return;
    run->ended = true;
    // Cancelling stops the chain, so isRunning() turns false and the pending callbacks of this run
    // return without acting.
    if (run->chain && run->chain->isRunning())
        run->chain->cancel();
    // A run that is no longer the current one ends without telling the delegate and without
    // touching the busy flag.
    if (m_run != run)
        return;
    m_isBusy = false;
    // On success the delegate gets the saved archive paths; otherwise it gets a failure with no
    // error attached.
    if (succeeded)
        sendTranslateWithTaskRestoreFilePathList(run->taskRestoreFilePathList);
    else
        sendFailWithError(std::nullopt);
}

// ---- reporting --------------------------------------------------------------------------

void VLTranslationService::sendGlobalProgress()
{
    if (VLTranslationServiceDelegate *target = delegate())
        target->translationServiceDidChangeProgress(this, m_globalProgress);
}

void VLTranslationService::sendFailWithError(const KRError &error)
{
    // Clears the busy flag on its own as well, so a failure reported through this path always
    // frees the service.
    m_isBusy = false;
    if (VLTranslationServiceDelegate *target = delegate())
        target->translationServiceDidFailWithError(this, error);
}

void VLTranslationService::sendTranslateWithTaskRestoreFilePathList(const QStringList &paths)
{
    if (VLTranslationServiceDelegate *target = delegate())
        target->translationServiceDidTranslateWithTaskRestoreFilePathList(this, paths);
}

void VLTranslationService::setProgress(const RunPtr &run, qint64 progress)
{
    // Progress is reported only for the current, live run, and only when the value changes.
    if (m_run != run || run->ended || m_globalProgress == progress)
        return;
    m_globalProgress = progress;
    sendGlobalProgress();
}

void VLTranslationService::showAlertForKey(const QString &key) const
{
    VLAlert::showAlertWithTips(localizedStringForKey(key), key);
}

void VLTranslationService::showAlertForCode(const QString &code, const QString &serverReason) const
{
    if (code.isEmpty()) {
        const QString general = QStringLiteral("AlertGeneralError");
        const QString reason = serverReason.trimmed();
        // With no code, the server's trimmed reason is shown if there is one; otherwise the
        // general error text is shown.
        VLAlert::showAlertWithTips(reason.isEmpty() ? localizedStringForKey(general) : reason, general);
        return;
    }
    // The lookup falls back to the key itself: a code without a text would show bare.
    const QString text = localizedStringForKey(code);
    // When the lookup returns the code unchanged, no text exists for it, and the unknown-code
    // message carries the server's reason instead.
    VLAlert::showAlertWithTips(text == code ? VLAlert::messageForUnknownCode(code, serverReason) : text, code);
}

void VLTranslationService::showAlertForFileCheckError(const QString &error) const
{
    // The check's "Error" names a text of the table, or is the server's own text, which
    // stands as it is; only a bare code without a text gets the general text with it.
    const QString text = localizedStringForKey(error);
    // Digits only: "11199" counts as a code, while "11A" or an empty text does not.
    const bool isCode =
        !error.isEmpty() && std::all_of(error.begin(), error.end(), [](QChar c) { return c.isDigit(); });
    // A blank error gives the general text. A bare numeric code with no table text goes to
    // showAlertForCode() with that code.
    if (error.trimmed().isEmpty() || (text == error && isCode))
        return showAlertForCode(error.trimmed().isEmpty() ? QString() : error);
    // A bare text that reads as success is not shown as an error; the general text is shown
    // instead.
    if (text == error && VLAlert::saysSuccess(error))
        return showAlertForCode(QString());
    // Everything else shows either the table's text for the key or, when there is none, the
    // server's text exactly as it came.
    VLAlert::showAlertWithTips(text, error);
}

// ---- steps 0 and 1: notification state ---------------------------------------------------

void VLTranslationService::getEmailNotificationStateWithQueue(const RunPtr &run, StepCompletion completion)
{
    VLTovikEmailTovikEmailInfoHTTPRequest request;
    request.account = run->user.account;
    VLTovikEmailHTTPManager().tovikEmailInfoWithRequest(
        request,
        [this, run, completion](const VLTovikEmailTovikEmailInfoHTTPResponse &reply, const KRError &) {
            if (!isRunning(run))
                return;
            // A failing service code ends the step here without the shared alert of
            // checkedStepOf().
            if (!reply.isSuccess())
                return completion(false);
            if (!reply.isCodeSuccess()) {
                showAlertForCode(reply.codeKey(), refusalReason(reply));
                return completion(false);
            }
            // A nonzero IsSendEmail means the user wants the email; a reply without Obj means no
            // email.
            run->isNeedEmail = reply.Obj && reply.Obj->IsSendEmail != 0;
            completion(true);
        },
        run->chain->context());
}

void VLTranslationService::updateEmailNotificationStateWithQueue(const RunPtr &run, StepCompletion completion)
{
    VLTovikEmailTovikEmailUpdateSendHTTPRequest request;
    request.account = run->user.account;
    // Sends either the state read in step 0 or the answer to the email question, so the server's
    // stored state matches the run.
    request.issend = run->isNeedEmail;
    VLTovikEmailHTTPManager().tovikEmailUpdateSendWithRequest(
        request,
        codeCheckedStepOf<VLTovikEmailTovikEmailUpdateSendHTTPResponse>(
            [this](const QString &code, const QString &reason) { showAlertForCode(code, reason); }, run, completion),
        run->chain->context());
}

// ---- step 2: upload ----------------------------------------------------------------------

void VLTranslationService::uploadFilesWithFileUrlList(const RunPtr &run, StepCompletion completion)
{
    // The lists are emptied first, so they hold only the uploads of this step.
    run->fileList.clear();
    run->fileIdDictionary.clear();
    auto upload = std::make_shared<Upload>();
    upload->completion = std::move(completion);
    pumpUploads(run, upload);
}

void VLTranslationService::pumpUploads(const RunPtr &run, const std::shared_ptr<Upload> &upload)
{
    // A new read starts only when no read is building, paths remain, and at most one send is in
    // flight. Example with three paths: file 0 is read and sent (in flight 1), file 1 is read and
    // sent (in flight 2), and file 2 waits until an answer brings the count back to 1.
    if (!run->chain || !run->chain->isRunning() || upload->building || upload->next >= run->paths.size()
        || upload->inFlight > 1)
        return;
    // The index advances before the read, so a second pump call never picks the same path.
    const QString path = run->paths.at(upload->next++);
    upload->building = true;
    // The file is judged and probed on a worker thread; the verdict comes back to the lambda
    // below.
    run->chain->runInWorker([path] { return readDocument(path); },
                            [this, run, upload, path, name = QFileInfo(path).fileName()](Document document) {
                                upload->building = false;
                                switch (document.problem) {
                                case Document::Problem::Unreadable:
                                    // A read problem counts as an answer, so finishUploads() can
                                    // still reach the total without a request.
                                    upload->unreadableNames.append(name);
                                    ++upload->answers;
                                    break;
                                case Document::Problem::TooLarge:
                                    upload->tooLarge = true;
                                    ++upload->answers;
                                    break;
                                case Document::Problem::None:
                                    // Only the path and the judged size are passed on; the body is
                                    // encoded from the file while it is sent.
                                    sendUpload(run, upload, name, JSONFileSource{path, document.size});
                                    break;
                                }
                                // Pumping comes before finishing, so the next read starts at once;
                                // finishUploads() acts only when every path has an answer.
                                pumpUploads(run, upload);
                                finishUploads(run, upload);
                            });
}

void VLTranslationService::sendUpload(const RunPtr &run, const std::shared_ptr<Upload> &upload, const QString &name,
                                      const JSONFileSource &document)
{
    // Counted before the request leaves, so a pump call made in between sees the slot as taken.
    ++upload->inFlight;
    VLFileUploadFileHTTPRequest request;
    request.DataFile = document;
    request.FileName = name;
    VLFileHTTPManager().uploadFileWithRequest(
        request,
        [this, run, upload, name](const VLFileUploadFileHTTPResponse &reply, const KRError &error) {
            if (!isRunning(run))
                return;
            --upload->inFlight;
            ++upload->answers;
            // A body error means the file could not be encoded as it was sent, so nothing reached
            // the server and the file is listed with the unreadable ones.
            if (error && error->domain == KRHTTPError::requestBodyErrorDomain) {
                // Changed or gone since it was judged: nothing was sent.
                upload->unreadableNames.append(name);
            } else if (!reply.isSuccess()) {
                // Only the last refused reply is kept, and it is the one the alert shows if the
                // step fails.
                upload->lastFailed = reply;
            } else if (reply.Id && !reply.Id->isEmpty()) {
                run->fileList.append(*reply.Id);
                run->fileIdDictionary.insert(*reply.Id, name);
            }
            pumpUploads(run, upload);
            finishUploads(run, upload);
        },
        run->chain->context());
}

void VLTranslationService::finishUploads(const RunPtr &run, const std::shared_ptr<Upload> &upload)
{
    // Runs once: it waits until every path has an answer, and afterwards the completion is gone.
    if (upload->answers < run->paths.size() || !upload->completion)
        return;
    const StepCompletion completion = std::exchange(upload->completion, nullptr);
    // A document that changed since the entry checks is told as they would have told it.
    if (!upload->unreadableNames.isEmpty()) {
        // A file that changed since the entry checks gets the same empty-files notice the entry
        // checks would have shown.
        runFileCheckDialog(upload->unreadableNames, VLDifferentLanguageWindowController::EmptyFiles);
        return completion(false);
    }
    if (upload->tooLarge) {
        showAlertForKey(QStringLiteral("cannotExceed"));
        return completion(false);
    }
    // Success needs one file id per answer. Example: three paths but two ids, so the step fails
    // with an alert.
    if (!run->fileList.isEmpty() && run->fileList.size() == upload->answers)
        return completion(true);
    // With no refused reply to show, for example when a reply had no id, an empty response object
    // produces the generic alert.
    if (upload->lastFailed)
        VLAlert::showAlertWithHttpResponse(*upload->lastFailed);
    else
        VLAlert::showAlertWithHttpResponse(KRBasicHTTPResponseObject());
    completion(false);
}

// ---- step 3: file check ------------------------------------------------------------------

void VLTranslationService::fullFileVerifyFlowWithFileUrlList(const RunPtr &run, StepCompletion completion)
{
    // Four steps in order (flow parameters, create, progress, result), each reached only if the
    // one before succeeded.
    run->flow.getFlowParametersWithFlowName(VLTranslationFlows::fileVerifyFlowName, [this, run, completion](bool ok) {
        if (!ok)
            return completion(false);
        createFileVerifyFlowWithParaAndCompletion(run, [this, run, completion](bool created) {
            if (!created)
                return completion(false);
            run->flow.getFlowProgresses([this, run, completion](bool done) {
                if (!done)
                    return completion(false);
                getFlowResultWithQueue(run, completion);
            });
        });
    });
}

void VLTranslationService::createFileVerifyFlowWithParaAndCompletion(const RunPtr &run, StepCompletion completion)
{
    run->flow.setDictionary(QStringLiteral("verity_src_lang"), run->user.source.Code.value_or(QString()));
    // The uploaded file ids go into the flow as one comma-joined value.
    run->flow.setDictionary(QStringLiteral("verity_files"), run->fileList.join(u','));
    // Each check gets a fresh uppercase UUID without braces as its business id, since no project
    // exists yet.
    const QString businessId = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    run->flow.createFlowWithParameters(VLTranslationFlows::fileVerifyFlowName, businessId, QStringList(),
                                       std::move(completion));
}

void VLTranslationService::getFlowResultWithQueue(const RunPtr &run, StepCompletion completion)
{
    run->flow.getFlowResult([this, run, completion](std::optional<QJsonObject> results) {
        // A missing result fails the step without a dialog.
        if (!results)
            return completion(false);
        const VLTranslationFlows::FileVerifyFindings findings =
            VLTranslationFlows::fileVerifyFindings(*results, run->fileIdDictionary);
        if (!findings.emptyFileNames.isEmpty()) {
            // Empty files end the run when the notice comes back true. Only a false answer lets
            // the check go on to the mismatched names.
            const bool acknowledged =
                runFileCheckDialog(findings.emptyFileNames, VLDifferentLanguageWindowController::EmptyFiles);
            if (acknowledged)
                return completion(false);
        }
        // The answer to the mismatch question becomes the step's outcome: Continue goes on, Cancel
        // or closing the window ends the run.
        if (!findings.mismatchNames.isEmpty())
            return completion(
                runFileCheckDialog(findings.mismatchNames, VLDifferentLanguageWindowController::LanguageMismatch));
        // An error text is shown only when no names came back; it can be a present but empty text,
        // and showAlertForFileCheckError() then shows the general text.
        if (findings.lastError) {
            showAlertForFileCheckError(*findings.lastError);
            return completion(false);
        }
        completion(true);
    });
}

// ---- steps 4 to 8: counter, memory, addresses, project -----------------------------------

void VLTranslationService::getProjectCountWithCompletion(const RunPtr &run, StepCompletion completion)
{
    VLUserProjectGetUserProjectHTTPRequest request;
    request.account = run->user.account;
    const QJsonObject logged{{QStringLiteral("account"), run->user.account}};
    // Only the account is logged, indented, as the request's data.
    qCInfo(vlAppLog).noquote()
        << QStringLiteral("reqData:%1").arg(QString::fromUtf8(QJsonDocument(logged).toJson(QJsonDocument::Indented)));
    using Reply = VLUserProjectGetUserProjectHTTPResponse;
    VLUserProjectHTTPManager().getUserProjectWithRequest(request,
                                                         checkedStepOf<Reply>(
                                                             run, completion,
                                                             [run](const Reply &reply, const StepCompletion &done) {
                                                                 // The next project number is the server's count plus
                                                                 // one: 4 gives 5, so the project is named "…_5" and
                                                                 // numbered "0005". A reply without Obj gives 1.
                                                                 run->projectCount =
                                                                     qint64(reply.Obj ? reply.Obj->ProjectCount : 0)
                                                                     + 1;
                                                                 done(run->projectCount != -1);
                                                             },
                                                             [run] { run->projectCount = -1; }),
                                                         run->chain->context());
}

void VLTranslationService::getMemoryListWithCompletion(const RunPtr &run, StepCompletion completion)
{
    run->memoryList.clear();
    VLMemoryGetMemoryByMeNameHTTPRequest request;
    request.Account = run->user.account;
    request.IsDefault = 1;
    using Reply = VLMemoryGetMemoryByMeNameHTTPResponse;
    VLMemoryHTTPManager().getMemoryByMeNameWithRequest(request,
                                                       checkedStepOf<Reply>(
                                                           run, completion,
                                                           [run](const Reply &reply, const StepCompletion &done) {
                                                               // Only the default memory with a non-empty id is
                                                               // added; without one the list stays empty and the
                                                               // step still succeeds.
                                                               if (reply.Memory && reply.Memory->Id
                                                                   && !reply.Memory->Id->isEmpty())
                                                                   run->memoryList.append(*reply.Memory->Id);
                                                               // Whether or not a memory was found, this step
                                                               // always succeeds.
                                                               done(true);
                                                           },
                                                           [run] { run->memoryList.clear(); }),
                                                       run->chain->context());
}

void VLTranslationService::getEmailListWithCompletion(const RunPtr &run, StepCompletion completion)
{
    VLTovikEmailTovikEmailInfoHTTPRequest request;
    request.account = run->user.account;
    using Reply = VLTovikEmailTovikEmailInfoHTTPResponse;
    VLTovikEmailHTTPManager()
        .tovikEmailInfoWithRequest(request,
                                   checkedStepOf<Reply>(run, completion,
                                                        [this, run](const Reply &reply, const StepCompletion &done) {
                                                            if (!reply.isCodeSuccess()) {
                                                                showAlertForCode(reply.codeKey(), refusalReason(reply));
                                                                return done(false);
                                                            }
                                                            // A reply without Obj or without SendEmails starts
                                                            // from an empty list; the user's own address is then
                                                            // added at the end.
                                                            run->sendEmailList = reply.Obj
                                                                ? reply.Obj->SendEmails.value_or(QStringList())
                                                                : QStringList();
                                                            // A user without an address adds none rather than an empty one.
                                                            if (!run->user.email.isEmpty())
                                                                run->sendEmailList.append(run->user.email);
                                                            done(true);
                                                        }),
                                   run->chain->context());
}

void VLTranslationService::createProjectWithCompletion(const RunPtr &run, StepCompletion completion)
{
    run->taskList.clear();
    // The name uses today's date at the moment the project is created, together with the counter
    // from step 4.
    run->projectName = VLTranslationFlows::projectName(QDate::currentDate(), run->projectCount);

    VLProject project;
    project.PName = run->projectName;
    project.ProjectNum = VLTranslationFlows::projectNumber(run->projectCount);
    project.ProjectType = 6;
    project.Account = run->user.account;
    project.CompanyKey = run->user.companyKey;
    project.CreateIP = QStringLiteral("localhost");
    project.Domain = 0;
    project.MinMatchRate = 75;
    project.RestoreMode = 2;
    project.IsPublic = true;

    VLProjectAddProjectHTTPRequest request;
    request.Project = project;
    request.SrcLanguage = run->user.source.No;
    // The project has exactly one target language, the one captured at the start of the chain.
    request.TgtLanguage = QList<qint32>{run->user.target.No};
    request.MemoryId = run->memoryList;
    // The ids the upload step collected are attached to the project, which makes the server create
    // tasks for them.
    request.FileList = run->fileList;
    request.Mails = run->sendEmailList;
    using Reply = VLProjectAddProjectHTTPResponse;
    VLProjectHTTPManager().addProjectWithRequest(request,
                                                 checkedStepOf<Reply>(
                                                     run, completion,
                                                     [run](const Reply &reply, const StepCompletion &done) {
                                                         run->projectId = reply.Project
                                                             ? reply.Project->Id.value_or(QString())
                                                             : QString();
                                                         // A task without an id is added as an empty text, so
                                                         // it keeps its place and task i still lines up with
                                                         // file i.
                                                         for (const VLTask &task :
                                                              reply.Tasks.value_or(QList<VLTask>()))
                                                             run->taskList.append(task.Id.value_or(QString()));
                                                         // The step succeeds only with a project id; an empty
                                                         // task list still passes here.
                                                         done(!run->projectId.isEmpty());
                                                     },
                                                     [run] { run->projectId.clear(); }),
                                                 run->chain->context());
}

void VLTranslationService::updateUserProjectCountWithCompletion(const RunPtr &run, StepCompletion completion)
{
    VLUserProjectUpdateUserProjectCountHTTPRequest request;
    request.account = run->user.account;
    VLUserProjectHTTPManager().updateUserProjectCountWithRequest(
        request,
        codeCheckedStepOf<VLUserProjectUpdateUserProjectCountHTTPResponse>(
            [this](const QString &code, const QString &reason) { showAlertForCode(code, reason); }, run, completion),
        run->chain->context());
}

// ---- steps 9 to 11: the translation flow -------------------------------------------------

void VLTranslationService::getFlowParametersWithCompletion(const RunPtr &run, StepCompletion completion)
{
    // Reads the parameters of the chosen flow into run->flow before the flow's dictionary is
    // filled.
    run->flow.getFlowParametersWithFlowName(run->FlowName, std::move(completion));
}

void VLTranslationService::createFlowWithParaWithCompletion(const RunPtr &run, StepCompletion completion)
{
    // Task i works on file i: a task without its file cannot be described to the flow.
    if (run->taskList.size() > run->fileList.size())
        return completion(false);

    const UserValues &user = run->user;
    const QStringList &files = run->fileList;
    const QStringList &tasks = run->taskList;
    // Answering No to the bilingual question sends restore mode 0; otherwise the user's compare
    // setting is sent unchanged.
    const qint64 restoreMode = run->noCompare ? 0 : user.compareSetting;
    // Computed from today's date, so a run that crosses midnight gives the flow a different date
    // than the project name.
    const QString flowProjectName = VLTranslationFlows::flowProjectName(QDate::currentDate(), run->projectCount);
    const QString sourceCode = user.source.Code.value_or(QString());
    VLFlowRun &flow = run->flow;

    // Converter parameters are set only for the PDF flow.
    if (run->FlowName == VLTranslationFlows::pdfTranslateFlowName)
        flow.setDictionary(QStringLiteral("ConverterParams"),
                           VLTranslationFlows::converterParams(files, tasks, user.source));
    flow.setDictionary(QStringLiteral("ParserParams"), VLTranslationFlows::parserParams(files, tasks, user.source));
    flow.setDictionary(QStringLiteral("proj_project_id"), run->projectId);
    flow.setDictionary(QStringLiteral("Trans_CurrentOperator"), user.loginName);
    flow.setDictionary(QStringLiteral("Trans_ProjectId"), run->projectId);
    flow.setDictionary(QStringLiteral("Trans_ProjectName"), flowProjectName);
    flow.setDictionary(QStringLiteral("Trans_ProjectType"), QStringLiteral("6"));
    flow.setDictionary(QStringLiteral("Trans_SrcLangCode"), sourceCode);
    flow.setDictionary(QStringLiteral("Trans_SrcLangNo"), QString::number(user.source.No));
    flow.setDictionary(QStringLiteral("Trans_Tasks"), VLTranslationFlows::taskParams(files, tasks, user.target));
    flow.setDictionary(QStringLiteral("Trans_CompanyKey"), user.companyKey);
    flow.setDictionary(QStringLiteral("Trans_UsedMemoryIds"), VLTranslationFlows::usedMemoryIds(run->memoryList));
    flow.setDictionary(QStringLiteral("RestoreParams"),
                       VLTranslationFlows::restoreParams(files, tasks, user.source, user.target, restoreMode));
    flow.setDictionary(QStringLiteral("mail_project_id"), run->projectId);
    flow.setDictionary(QStringLiteral("mail_project_name"), flowProjectName);
    flow.setDictionary(QStringLiteral("mail_user_real_name"), user.loginName);
    // The recipient list is set only when the run wants an email; otherwise the key is never set.
    if (run->isNeedEmail)
        flow.setDictionary(QStringLiteral("mail_to_list"), run->sendEmailList.join(u','));

    // The project id is the flow's business id, and the task list goes with it.
    flow.createFlowWithParameters(run->FlowName, run->projectId, run->taskList, std::move(completion));
}

void VLTranslationService::getFlowProgressesWithQueue(const RunPtr &run, StepCompletion completion)
{
    run->flow.getFlowProgresses(std::move(completion));
}

// ---- steps 12 and 13: tasks and archive --------------------------------------------------

void VLTranslationService::findProjectTaskFWithCompletion(const RunPtr &run, StepCompletion completion)
{
    VLProjectFindProjectTaskFHTTPRequest request;
    request.PId = run->projectId;
    using Reply = VLProjectFindProjectTaskFHTTPResponse;
    VLProjectHTTPManager().findProjectTaskFWithRequest(request,
                                                       checkedStepOf<Reply>(
                                                           run, completion,
                                                           [run](const Reply &reply, const StepCompletion &done) {
                                                               run->TaskFileL = reply.TaskFileL;
                                                               // Succeeds only when the reply carried a TaskFileL,
                                                               // even an empty one; the archive step rejects an
                                                               // empty one.
                                                               done(run->TaskFileL.has_value());
                                                           },
                                                           [run] { run->TaskFileL.reset(); }),
                                                       run->chain->context());
}

void VLTranslationService::readerZipByProjectWithQueue(const RunPtr &run, StepCompletion completion)
{
    run->taskRestoreFilePathList.clear();
    // The saved paths are cleared first, so a failure leaves none to report.
    if (!run->TaskFileL || run->TaskFileL->isEmpty())
        return completion(false);
    const VLSearchTaskF &first = run->TaskFileL->constFirst();
    VLProjectReaderZipByProjectIdHTTPRequest request;
    // The first task's project id is used when it has one; otherwise the run's project id is used.
    request.Id = first.TaskInfo && first.TaskInfo->PId ? *first.TaskInfo->PId : run->projectId;
    using Reply = VLProjectReaderZipByProjectIdHTTPResponse;
    // The archive is decoded into its folder as it arrives.
    KRRequestContext context = run->chain->context();
    // The directory is also handed to the transport, which can decode the archive there as it
    // arrives.
    context.resultDirectory =
        VLDiskOperationService::sharedService()->taskRestoreFileDirectoryWithProjectName(run->projectName);
    VLProjectHTTPManager().readerZipByProjectIdWithRequest(
        request,
        checkedStepOf<Reply>(run, completion,
                             [this, run](const Reply &reply, const StepCompletion &done) {
                                 // A reply without content fails the step before anything is
                                 // written.
                                 if (!reply.hasContent())
                                     return done(false);
                                 const VLDiskOperationService *disk = VLDiskOperationService::sharedService();
                                 const QString projectName = run->projectName;
                                 using SaveFailure = VLDiskOperationService::SaveFailure;
                                 // Writing the archive runs on a worker thread; the lambda gets
                                 // copies of the project name and the archive data.
                                 run->chain->runInWorker(
                                     [disk, projectName, archive = reply.Result.value_or(QByteArray()),
                                      decoded = reply.ResultFile] {
                                         SaveFailure failure = SaveFailure::None;
                                         const QString directory =
                                             disk->taskRestoreFileDirectoryWithProjectName(projectName);
                                         const QString name = projectName + QStringLiteral(".zip");
                                         // An archive the transport already decoded is saved as it
                                         // is; otherwise the base64 text in Result is decoded
                                         // while it is written.
                                         std::optional<QString> path = decoded
                                             ? disk->saveTaskRestoreFileWithDirectoryDecoded(directory, name, *decoded,
                                                                                             &failure)
                                             : disk->saveTaskRestoreFileWithDirectoryBase64Streamed(directory, name,
                                                                                                    archive, {},
                                                                                                    &failure);
                                         return std::make_pair(std::move(path), failure);
                                     },
                                     [this, run, done](const std::pair<std::optional<QString>, SaveFailure> &saved) {
                                         const auto &[path, failure] = saved;
                                         // No path, or an empty one, counts as a failed save; the
                                         // failure kind picks which of the two alerts is shown.
                                         if (!path || path->isEmpty()) {
                                             // The server's archive that does not decode is not the user's disk.
                                             showAlertForKey(failure == SaveFailure::UndecodableData
                                                                 ? QStringLiteral("unreadableArchive")
                                                                 : QStringLiteral("saveArchiveFailed"));
                                             return done(false);
                                         }
                                         // A single path, the saved zip, is what endRun() passes
                                         // to the delegate.
                                         run->taskRestoreFilePathList.append(*path);
                                         done(true);
                                     });
                             }),
        std::move(context));
}

// ---- what the last run kept --------------------------------------------------------------

QString VLTranslationService::FlowName() const
{
    // Each of these getters reads the current or most recent run, so the values stay readable
    // after that run has ended, and give empty defaults before any run has started.
    return m_run ? m_run->FlowName : QString();
}

QStringList VLTranslationService::fileList() const
{
    return m_run ? m_run->fileList : QStringList();
}

QHash<QString, QString> VLTranslationService::fileIdDictionary() const
{
    return m_run ? m_run->fileIdDictionary : QHash<QString, QString>();
}

qint64 VLTranslationService::projectCount() const
{
    return m_run ? m_run->projectCount : 0;
}

QStringList VLTranslationService::memoryList() const
{
    return m_run ? m_run->memoryList : QStringList();
}

QStringList VLTranslationService::sendEmailList() const
{
    return m_run ? m_run->sendEmailList : QStringList();
}

bool VLTranslationService::isNeedEmail() const
{
    return m_run && m_run->isNeedEmail;
}

bool VLTranslationService::noCompare() const
{
    return m_run && m_run->noCompare;
}

QString VLTranslationService::projectName() const
{
    return m_run ? m_run->projectName : QString();
}

QString VLTranslationService::projectId() const
{
    return m_run ? m_run->projectId : QString();
}

QStringList VLTranslationService::taskList() const
{
    return m_run ? m_run->taskList : QStringList();
}

std::optional<QList<VLParameterList>> VLTranslationService::paraList() const
{
    return m_run ? m_run->flow.paraList() : std::nullopt;
}

std::optional<QString> VLTranslationService::flowId() const
{
    return m_run ? m_run->flow.flowId() : std::nullopt;
}

std::optional<QList<VLSearchTaskF>> VLTranslationService::TaskFileL() const
{
    return m_run ? m_run->TaskFileL : std::nullopt;
}

QStringList VLTranslationService::taskRestoreFilePathList() const
{
    return m_run ? m_run->taskRestoreFilePathList : QStringList();
}
