#pragma once

// A translation run of the default service against the in-process simulator, watched to its
// end. Header-only: only the programs that link the translation layer include it.

#include "VLWaitUntil.h"

#include "api/managers/VLProjectHTTPManager.h"
#include "translation/service/VLTranslationService.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>

// Records what the service tells its widget, and checks that it is told on the main thread.
class VLRecordingTranslationDelegate final : public QObject, public VLTranslationServiceDelegate
{
public:
    QList<qint64> progress;
    int failures = 0;
    int successes = 0;
    QStringList paths;
    bool offMainThread = false;
    bool busyWhenTold = false;
    bool errorGiven = false;

    int ends() const { return failures + successes; }

    void translationServiceDidFailWithError(VLTranslationService *service, const KRError &error) override
    {
        check(service);
        errorGiven |= error.has_value();
        busyWhenTold |= service->isBusy();
        ++failures;
    }
    void translationServiceDidChangeProgress(VLTranslationService *service, qint64 value) override
    {
        check(service);
        progress.append(value);
    }
    void translationServiceDidTranslateWithTaskRestoreFilePathList(VLTranslationService *service,
                                                                   const QStringList &list) override
    {
        check(service);
        busyWhenTold |= service->isBusy();
        ++successes;
        paths = list;
    }

private:
    void check(VLTranslationService *service)
    {
        Q_UNUSED(service)
        offMainThread |= QThread::currentThread() != QCoreApplication::instance()->thread();
    }
};

// Drops the documents on the default service, told to `delegate`, and waits until the run has
// ended, well or not; false when it has not ended in time.
inline bool vlTranslateToEnd(VLRecordingTranslationDelegate &delegate, const QStringList &paths,
                             int timeoutMs = 30000)
{
    VLTranslationService *service = VLTranslationService::defaultService();
    service->setDelegate(&delegate);
    service->translateWithFileUrlList(paths);
    return vlWaitUntil([&] { return delegate.ends() > 0; }, timeoutMs);
}

// The id of the first task of a project, as the service lists it; empty when there is none.
inline QString vlFirstTaskOfProject(const QString &projectId)
{
    VLProjectFindProjectTaskFHTTPRequest tasks;
    tasks.PId = projectId;
    QString taskId;
    bool answered = false;
    VLProjectHTTPManager().findProjectTaskFWithRequest(
        tasks, [&](const VLProjectFindProjectTaskFHTTPResponse &reply, const KRError &) {
            answered = true;
            if (reply.TaskFileL && !reply.TaskFileL->isEmpty() && reply.TaskFileL->constFirst().TaskInfo)
                taskId = reply.TaskFileL->constFirst().TaskInfo->Id.value_or(QString());
        });
    vlWaitUntil([&] { return answered; });
    return taskId;
}
