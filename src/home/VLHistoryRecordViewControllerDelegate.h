#pragma once

#include <QString>

class SearchPTask;
class TaskFile;
class VLHistoryRecordViewController;

// The host of the history list (the my-file page).
class VLHistoryRecordViewControllerDelegate
{
public:
    virtual ~VLHistoryRecordViewControllerDelegate() = default;
    // A finished task was chosen: the host loads its sentences.
    virtual void getTaskDetailWithPId(const QString &projectId, const QString &taskId, qint64 projectIndex) = 0;
    // A project was deleted: the host fetches the projects again and refreshes the list.
    virtual void refreshProjectListWithController(VLHistoryRecordViewController *list) = 0;
    // Before that refresh: what the host shows of the project goes.
    virtual void historyRecordViewControllerDidDeleteProject(VLHistoryRecordViewController *list,
                                                             const QString &projectId)
    {
        Q_UNUSED(list);
        Q_UNUSED(projectId);
    }
    // Right after getTaskDetailWithPId.
    virtual void historyRecordViewControllerDidSelectTaskInProject(VLHistoryRecordViewController *list,
                                                                   const TaskFile &task,
                                                                   const SearchPTask &project) = 0;
    virtual void historyRecordViewControllerDidClickMoreButton(VLHistoryRecordViewController *list) = 0;
};
