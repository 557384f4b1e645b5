/*
 * Maps server state codes to task and project states and registers the JSON schemas of projects,
 * tasks, files and their search envelopes. The two classifiers read the same codes differently:
 * 330 finishes a task but not a project, and 400-499 fails a task while it only ends a project.
 * VLProject::isFinished and VLTask::state pass the record's Status to them.
 */
#include "VLProjectRecords.h"

namespace VLStateCode {

// Checks run in this order, so the finished test wins: 950 gives Finished, 330 Finished, 450
// Failed, and every other code, such as 0, 331 or 600, gives Translating.
TaskState taskState(qint32 code)
{
    if (code >= 900 || code == 330)
        return TaskState::Finished;
    if (code >= 400 && code <= 499)
        return TaskState::Failed;
    return TaskState::Translating;
}

// True for 900 and up or for 400-499. Codes 330, 0 and 600 give false, so a project whose code
// would mark a task finished may still count as open.
bool isProjectFinished(qint32 code)
{
    return code >= 900 || (code >= 400 && code <= 499);
}

} // namespace VLStateCode

// Every schema in this file uses Optional. SearchPTask nests a VLProject and a list of TaskFile,
// VLSearchPTask wraps a list of SearchPTask with the envelope keys, and TaskFile and VLSearchTaskF
// list the same three keys.
VL_SCHEMA(VLProject, nullptr, JSONRule::Optional, jsonField("Id", &VLProject::Id),
          jsonField("PName", &VLProject::PName), jsonField("ProjectNum", &VLProject::ProjectNum),
          jsonField("CreateDate", &VLProject::CreateDate), jsonField("CreateIP", &VLProject::CreateIP),
          jsonField("Domain", &VLProject::Domain), jsonField("RunDate", &VLProject::RunDate),
          jsonField("ProjectCycle", &VLProject::ProjectCycle), jsonField("CompanyKey", &VLProject::CompanyKey),
          jsonField("UpdateMemory", &VLProject::UpdateMemory), jsonField("MinMatchRate", &VLProject::MinMatchRate),
          jsonField("Account", &VLProject::Account), jsonField("WeightedRatio", &VLProject::WeightedRatio),
          jsonField("PExplain", &VLProject::PExplain), jsonField("IsPublic", &VLProject::IsPublic),
          jsonField("IsProofread", &VLProject::IsProofread), jsonField("ProjectType", &VLProject::ProjectType),
          jsonField("WordsCount", &VLProject::WordsCount),
          jsonField("ApplicationsCount", &VLProject::ApplicationsCount),
          jsonField("ProjectPrice", &VLProject::ProjectPrice),
          jsonField("RecipientStatus", &VLProject::RecipientStatus), jsonField("ModfiyDate", &VLProject::ModfiyDate),
          jsonField("IsExpedite", &VLProject::IsExpedite), jsonField("CollectCount", &VLProject::CollectCount),
          jsonField("ClickCount", &VLProject::ClickCount), jsonField("ApprovalStatus", &VLProject::ApprovalStatus),
          jsonField("Status", &VLProject::Status), jsonField("RestoreMode", &VLProject::RestoreMode))

VL_SCHEMA(VLTask, nullptr, JSONRule::Optional, jsonField("Id", &VLTask::Id), jsonField("PId", &VLTask::PId),
          jsonField("SrcLangNo", &VLTask::SrcLangNo), jsonField("TgtLangNo", &VLTask::TgtLangNo),
          jsonField("SubPId", &VLTask::SubPId), jsonField("OriginalFile", &VLTask::OriginalFile),
          jsonField("CompanyKey", &VLTask::CompanyKey), jsonField("RestoreFileId", &VLTask::RestoreFileId),
          jsonField("Status", &VLTask::Status), jsonField("TaskName", &VLTask::TaskName))

VL_SCHEMA(VLFile, nullptr, JSONRule::Optional, jsonField("Id", &VLFile::Id), jsonField("MD5", &VLFile::MD5),
          jsonField("Name", &VLFile::Name), jsonField("Size", &VLFile::Size), jsonField("Code", &VLFile::Code),
          jsonField("CreateDate", &VLFile::CreateDate), jsonField("UpdateDate", &VLFile::UpdateDate),
          jsonField("Extension", &VLFile::Extension), jsonField("HoldDays", &VLFile::HoldDays),
          jsonField("Type", &VLFile::Type), jsonField("State", &VLFile::State))

VL_SCHEMA(TaskFile, nullptr, JSONRule::Optional, jsonField("TaskInfo", &TaskFile::TaskInfo),
          jsonField("FileInfo", &TaskFile::FileInfo), jsonField("RestoreFileInfo", &TaskFile::RestoreFileInfo))

VL_SCHEMA(VLSearchTaskF, nullptr, JSONRule::Optional, jsonField("TaskInfo", &VLSearchTaskF::TaskInfo),
          jsonField("FileInfo", &VLSearchTaskF::FileInfo),
          jsonField("RestoreFileInfo", &VLSearchTaskF::RestoreFileInfo))

VL_SCHEMA(SearchPTask, nullptr, JSONRule::Optional, jsonField("Project", &SearchPTask::Project),
          jsonField("TaskFileL", &SearchPTask::TaskFileL))

VL_SCHEMA(VLSearchPTask, nullptr, JSONRule::Optional, jsonField("ProjectList", &VLSearchPTask::ProjectList),
          jsonField("ErrorResult", &VLSearchPTask::ErrorResult), jsonField("Result", &VLSearchPTask::Result),
          jsonField("ServiceCode", &VLSearchPTask::ServiceCode))
