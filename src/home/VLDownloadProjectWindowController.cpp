/*
 * Restores a whole project's archive. A download runs the shared restore chain for the one task
 * file it holds. The chain's last step fetches the project as a zip, and the name field starts at
 * the project name plus ".zip".
 */
#include "VLDownloadProjectWindowController.h"

VLDownloadProjectWindowController::VLDownloadProjectWindowController(const std::optional<TaskFile> &taskFile,
                                                                     const QString &projectName, QObject *parent)
    : VLDownloadTaskWindowController(parent)
{
    setTaskFile(taskFile);
    setProjectName(projectName);
}

void VLDownloadProjectWindowController::downloadTaskWithCompletion(Completion completion)
{
    runRestoreChain(std::move(completion));
}

void VLDownloadProjectWindowController::fetchRestoredFile(Completion completion)
{
    readerZipByProjectWithCompletion(std::move(completion));
}

QString VLDownloadProjectWindowController::initialName() const
{
    // A project named "Plan" gives "Plan.zip".
    return projectName().isEmpty() ? QString() : projectName() + QStringLiteral(".zip");
}
