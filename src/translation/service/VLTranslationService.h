#pragma once

#include "VLTranslationServiceDelegate.h"

#include "api/http/KRBasicHTTPManager.h"
#include "api/records/VLFlowRecords.h"
#include "api/records/VLProjectRecords.h"
#include "app/VLBusyStateOwner.h"
#include "app/l10n/VLLocalizable.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class KRBasicHTTPResponseObject;

// The main road of the client: the documents of one drop become a translated project archive
// in the project's download folder.
//
// translateWithFileUrlList() checks the documents and asks the user's choices (bilingual
// output, e-mail notification), then runs one chain of server requests: notification state,
// upload, file check, project counter, default memory, notification addresses, project,
// counter update, flow parameters, flow, progress, task list, archive. Progress goes to the
// delegate after each step (0, 10, 15, 20, 25, 30, 35, 40, 60, 65, 100).
//
// One run at a time. Every run ends exactly once and then tells the delegate: success, a
// refusal at entry, a declined question, a failing step (which has shown its alert), a reply
// that became a passport-expired or maintenance event, or logout. Everything runs on the main
// thread but reading, base64 and saving the documents, which run on worker threads.
class VLTranslationService final : public QObject, public VLLocalizable, public VLBusyStateOwner
{
    Q_OBJECT
    VL_LOCALIZED(VLTranslationService)
public:
    using StepCompletion = std::function<void(bool success)>;

    // Per drop; a file of maxFileSize + 1 bytes or more is refused.
    static constexpr qsizetype maxFileCount = 5;
    static constexpr qint64 maxFileSize = 20 * 1024 * 1024 - 1;

    static VLTranslationService *defaultService();
    // Tests only: drops the instance (ending its run) so the next defaultService() is new.
    static void resetDefaultServiceForTesting();

    // Not owned; a delegate that is a QObject is forgotten when it goes.
    VLTranslationServiceDelegate *delegate() const;
    void setDelegate(VLTranslationServiceDelegate *delegate);
    // 1 runs "PDFTranslateRestore", anything else "TranslateRestore".
    qint32 type() const { return m_type; }
    void setType(qint32 type) { m_type = type; }

    bool isBusy() const { return m_isBusy.load(); }
    qint64 globalProgress() const { return m_globalProgress.load(); }

    // Starts a run of the documents at these paths and returns at once: the questions and
    // alerts come once control is back in the event loop, so a drop handler may call it.
    void translateWithFileUrlList(const QStringList &paths);
    // At logout (the service is the installed busy-state owner): the service is idle again, and
    // a run under way ends (its delegate is told) without sending anything more.
    void clearBusyStatus() override;

    // Errors for callers that want one; the workflow itself reports none.
    static KRHTTPError createErrorWithCode(int code, const QString &description);
    static KRHTTPError createErrorWithResponse(const KRBasicHTTPResponseObject &response);

    // What the last run kept, until the next run overwrites it.
    QString FlowName() const;
    QStringList fileList() const;
    QHash<QString, QString> fileIdDictionary() const;
    qint64 projectCount() const;
    QStringList memoryList() const;
    QStringList sendEmailList() const;
    bool isNeedEmail() const;
    bool noCompare() const;
    QString projectName() const;
    QString projectId() const;
    QStringList taskList() const;
    std::optional<QList<VLParameterList>> paraList() const;
    std::optional<QString> flowId() const;
    std::optional<QList<VLSearchTaskF>> TaskFileL() const;
    QStringList taskRestoreFilePathList() const;

private:
    struct Run;
    struct Upload;
    using RunPtr = std::shared_ptr<Run>;

    explicit VLTranslationService(QObject *parent = nullptr);
    ~VLTranslationService() override;

    void checkAndAsk(const RunPtr &run);
    void startChain(const RunPtr &run, bool emailAsked);
    void endRun(const RunPtr &run, bool succeeded);
    bool isLive(const RunPtr &run) const;
    StepCompletion advance(const RunPtr &run, qint64 progress);

    void sendGlobalProgress();
    void sendFailWithError(const KRError &error);
    void sendTranslateWithTaskRestoreFilePathList(const QStringList &paths);
    void setProgress(const RunPtr &run, qint64 progress);
    void showAlertForKey(const QString &key) const;
    // A failure told by a code of the server's (a web-host Code): the code's own text, else the
    // server's reason or the general text, with the code.
    void showAlertForCode(const QString &code, const QString &serverReason = QString()) const;
    // The file check's "Error": the text of that key, else the server's text as it is.
    void showAlertForFileCheckError(const QString &error) const;

    // The steps, in chain order.
    void getEmailNotificationStateWithQueue(const RunPtr &run, StepCompletion completion);
    void updateEmailNotificationStateWithQueue(const RunPtr &run, StepCompletion completion);
    void uploadFilesWithFileUrlList(const RunPtr &run, StepCompletion completion);
    void fullFileVerifyFlowWithFileUrlList(const RunPtr &run, StepCompletion completion);
    void getProjectCountWithCompletion(const RunPtr &run, StepCompletion completion);
    void getMemoryListWithCompletion(const RunPtr &run, StepCompletion completion);
    void getEmailListWithCompletion(const RunPtr &run, StepCompletion completion);
    void createProjectWithCompletion(const RunPtr &run, StepCompletion completion);
    void updateUserProjectCountWithCompletion(const RunPtr &run, StepCompletion completion);
    void getFlowParametersWithCompletion(const RunPtr &run, StepCompletion completion);
    void createFlowWithParaWithCompletion(const RunPtr &run, StepCompletion completion);
    void getFlowProgressesWithQueue(const RunPtr &run, StepCompletion completion);
    void findProjectTaskFWithCompletion(const RunPtr &run, StepCompletion completion);
    void readerZipByProjectWithQueue(const RunPtr &run, StepCompletion completion);

    // Parts of the upload and of the file check.
    void pumpUploads(const RunPtr &run, const std::shared_ptr<Upload> &upload);
    void sendUpload(const RunPtr &run, const std::shared_ptr<Upload> &upload, const QString &name,
                    const JSONFileSource &document);
    void finishUploads(const RunPtr &run, const std::shared_ptr<Upload> &upload);
    void createFileVerifyFlowWithParaAndCompletion(const RunPtr &run, StepCompletion completion);
    void getFlowResultWithQueue(const RunPtr &run, StepCompletion completion);

    VLTranslationServiceDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    qint32 m_type = 0;
    std::atomic<bool> m_isBusy{false};
    std::atomic<qint64> m_globalProgress{0};
    RunPtr m_run;
};
