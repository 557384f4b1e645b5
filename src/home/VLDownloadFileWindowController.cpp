/*
 * Restores one task's file and saves it. A download runs the shared restore chain, whose last step
 * fetches that task's restored file by task id. The suggested name is the task name cut at its
 * first dot.
 */
#include "VLDownloadFileWindowController.h"

VLDownloadFileWindowController::VLDownloadFileWindowController(const std::optional<TaskFile> &taskFile, QObject *parent)
    : VLDownloadTaskWindowController(parent), m_taskFile(taskFile)
{
    setTaskFile(taskFile);
}

void VLDownloadFileWindowController::downloadTaskWithCompletion(Completion completion)
{
    runRestoreChain(std::move(completion));
}

void VLDownloadFileWindowController::fetchRestoredFile(Completion completion)
{
    getProjectRestoreFileWithCompletion(std::move(completion));
}

QString VLDownloadFileWindowController::initialName() const
{
    if (!m_taskFile || !m_taskFile->TaskInfo)
        return QString();
    // A task named "report.final.docx" gives "report". A missing task, task info or name gives an
    // empty field.
    return m_taskFile->TaskInfo->TaskName.value_or(QString()).section(u'.', 0, 0);
}
