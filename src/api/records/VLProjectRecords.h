#pragma once

#include "api/http/JSONRecord.h"

// Translation projects, their tasks and stored files, as the project and file actions carry them.

// State codes the server gives tasks and projects. A task code of 400-499 means it failed;
// the same range on a project only means it is over.
namespace VLStateCode {
enum class TaskState { Translating, Finished, Failed };

TaskState taskState(qint32 code);
inline bool isTaskFinished(qint32 code)
{
    return taskState(code) == TaskState::Finished;
}
inline bool isTaskFailed(qint32 code)
{
    return taskState(code) == TaskState::Failed;
}
inline bool isTaskTranslating(qint32 code)
{
    return taskState(code) == TaskState::Translating;
}
bool isProjectFinished(qint32 code);
} // namespace VLStateCode

class VLProject : public JSONRecord
{
    VL_RECORD(VLProject)
public:
    std::optional<QString> Id;
    std::optional<QString> PName;
    std::optional<QString> ProjectNum;
    std::optional<QString> CreateDate;
    std::optional<QString> CreateIP;
    qint64 Domain = 0;
    std::optional<QString> RunDate;
    qint32 ProjectCycle = 0;
    std::optional<QString> CompanyKey;
    std::optional<QString> UpdateMemory;
    qint32 MinMatchRate = 0;
    std::optional<QString> Account;
    std::optional<QString> WeightedRatio;
    std::optional<QString> PExplain;
    bool IsPublic = false;
    bool IsProofread = false;
    qint32 ProjectType = 0;
    qint64 WordsCount = 0;
    qint32 ApplicationsCount = 0;
    double ProjectPrice = 0;
    qint32 RecipientStatus = 0;
    std::optional<QString> ModfiyDate;
    bool IsExpedite = false;
    qint32 CollectCount = 0;
    qint32 ClickCount = 0;
    qint32 ApprovalStatus = 0;
    qint32 Status = 0;
    qint32 RestoreMode = 0;

    bool isFinished() const { return VLStateCode::isProjectFinished(Status); }
};

class VLTask : public JSONRecord
{
    VL_RECORD(VLTask)
public:
    std::optional<QString> Id;
    std::optional<QString> PId;
    qint32 SrcLangNo = 0;
    qint32 TgtLangNo = 0;
    qint32 SubPId = 0;
    std::optional<QString> OriginalFile;
    std::optional<QString> CompanyKey;
    std::optional<QString> RestoreFileId;
    qint32 Status = 0;
    std::optional<QString> TaskName;

    VLStateCode::TaskState state() const { return VLStateCode::taskState(Status); }
};

class VLFile : public JSONRecord
{
    VL_RECORD(VLFile)
public:
    std::optional<QString> Id;
    std::optional<QString> MD5;
    std::optional<QString> Name;
    qint64 Size = 0;
    std::optional<QString> Code;
    std::optional<QString> CreateDate;
    std::optional<QString> UpdateDate;
    std::optional<QString> Extension;
    qint32 HoldDays = 0;
    qint32 Type = 0;
    qint32 State = 0;
};

// A task with its source file and its restored file; the element of a project's task list.
class TaskFile : public JSONRecord
{
    VL_RECORD(TaskFile)
public:
    std::optional<VLTask> TaskInfo;
    std::optional<VLFile> FileInfo;
    std::optional<VLFile> RestoreFileInfo;
};

// The same three fields, as the project task list ("FindProjectTaskF") names its elements.
class VLSearchTaskF : public JSONRecord
{
    VL_RECORD(VLSearchTaskF)
public:
    std::optional<VLTask> TaskInfo;
    std::optional<VLFile> FileInfo;
    std::optional<VLFile> RestoreFileInfo;
};

// One project with its tasks.
class SearchPTask : public JSONRecord
{
    VL_RECORD(SearchPTask)
public:
    std::optional<VLProject> Project;
    std::optional<QList<TaskFile>> TaskFileL;
};

// The payload of a project search: one page of projects. The last three fields repeat the
// envelope; callers go by the outer envelope.
class VLSearchPTask : public JSONRecord
{
    VL_RECORD(VLSearchPTask)
public:
    std::optional<QList<SearchPTask>> ProjectList;
    std::optional<QString> ErrorResult;
    qint64 Result = 0;
    qint64 ServiceCode = 0;
};
