#pragma once

#include "VLDownloadTaskWindowController.h"

// Downloads one task's restored file, saved under the name field's text with the type the
// server gives it.
class VLDownloadFileWindowController : public VLDownloadTaskWindowController
{
    Q_OBJECT
public:
    explicit VLDownloadFileWindowController(const std::optional<TaskFile> &taskFile, QObject *parent = nullptr);

    static VLDownloadFileWindowController *initWithTaskFile(const std::optional<TaskFile> &taskFile)
    {
        return new VLDownloadFileWindowController(taskFile);
    }

    const std::optional<TaskFile> &taskFile() const { return m_taskFile; }

protected:
    void downloadTaskWithCompletion(Completion completion) override;
    void fetchRestoredFile(Completion completion) override;
    // The task's name up to its first ".".
    QString initialName() const override;

private:
    std::optional<TaskFile> m_taskFile;
};
