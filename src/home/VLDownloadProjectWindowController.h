#pragma once

#include "VLDownloadTaskWindowController.h"

// Downloads a project's archive, saved as "<project name>.zip"; the window holds one task file
// of the project, whose restore runs first.
class VLDownloadProjectWindowController : public VLDownloadTaskWindowController
{
    Q_OBJECT
public:
    VLDownloadProjectWindowController(const std::optional<TaskFile> &taskFile, const QString &projectName,
                                      QObject *parent = nullptr);

    static VLDownloadProjectWindowController *initWithTaskFile(const std::optional<TaskFile> &taskFile,
                                                               const QString &projectName)
    {
        return new VLDownloadProjectWindowController(taskFile, projectName);
    }

protected:
    void downloadTaskWithCompletion(Completion completion) override;
    void fetchRestoredFile(Completion completion) override;
    // "<project name>.zip"; empty without a name.
    QString initialName() const override;
};
