/*
 * Binds each project message class to its JSON keys with VL_SCHEMA and adds the eleven reply
 * classes to the registry. Every schema first names the schema of its parent class and then pairs
 * JSON keys with members through jsonField. The two file-returning replies, ReaderZipByProjectId
 * and GetRestoreFileByTaskId, list no keys and take theirs from VLFileContentResponseObject's
 * schema. GetTaskCount maps no keys on either side, and five other replies add none beyond the
 * base reply. SearchProjectByParas and FindCountByQuery map the same request keys except Domain,
 * which only the search sends.
 */
#include "VLProjectMessages.h"

#include "api/http/KRReplyRegistry.h"

// AddProject sends nine keys: one VLProject record, the match rate, a single source language
// number, a list of target language numbers, string lists for memory ids, files and mails, the
// glossary ids as a raw JSON array, and the restore mode. Its reply maps Project, Files and Tasks.
// A member added to the request header needs its own jsonField line here before it has a JSON key.
VL_SCHEMA(VLProjectAddProjectHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("Project", &VLProjectAddProjectHTTPRequest::Project),
          jsonField("MinMatchRate", &VLProjectAddProjectHTTPRequest::MinMatchRate),
          jsonField("SrcLanguage", &VLProjectAddProjectHTTPRequest::SrcLanguage),
          jsonField("TgtLanguage", &VLProjectAddProjectHTTPRequest::TgtLanguage),
          jsonField("MemoryId", &VLProjectAddProjectHTTPRequest::MemoryId),
          jsonField("GlossaryId", &VLProjectAddProjectHTTPRequest::GlossaryId),
          jsonField("RestoreMode", &VLProjectAddProjectHTTPRequest::RestoreMode),
          jsonField("FileList", &VLProjectAddProjectHTTPRequest::FileList),
          jsonField("Mails", &VLProjectAddProjectHTTPRequest::Mails))
VL_SCHEMA(VLProjectAddProjectHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional,
          jsonField("Project", &VLProjectAddProjectHTTPResponse::Project),
          jsonField("Files", &VLProjectAddProjectHTTPResponse::Files),
          jsonField("Tasks", &VLProjectAddProjectHTTPResponse::Tasks))

VL_SCHEMA(VLProjectReaderZipByProjectIdHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("Id", &VLProjectReaderZipByProjectIdHTTPRequest::Id))
VL_SCHEMA(VLProjectReaderZipByProjectIdHTTPResponse, &VLFileContentResponseObject::staticSchema(), JSONRule::Optional)

VL_SCHEMA(VLProjectRestoreByTaskIdAndModeHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("Id", &VLProjectRestoreByTaskIdAndModeHTTPRequest::Id),
          jsonField("Mode", &VLProjectRestoreByTaskIdAndModeHTTPRequest::Mode))
VL_SCHEMA(VLProjectRestoreByTaskIdAndModeHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional)

VL_SCHEMA(VLProjectGetRestoreFileByTaskIdHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("Id", &VLProjectGetRestoreFileByTaskIdHTTPRequest::Id))
VL_SCHEMA(VLProjectGetRestoreFileByTaskIdHTTPResponse, &VLFileContentResponseObject::staticSchema(), JSONRule::Optional)

VL_SCHEMA(VLProjectFindProjectTaskFHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("PId", &VLProjectFindProjectTaskFHTTPRequest::PId),
          jsonField("CompanyKey", &VLProjectFindProjectTaskFHTTPRequest::CompanyKey))
VL_SCHEMA(VLProjectFindProjectTaskFHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional,
          jsonField("TaskFileL", &VLProjectFindProjectTaskFHTTPResponse::TaskFileL))

VL_SCHEMA(VLProjectGetTaskCountHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional)
VL_SCHEMA(VLProjectGetTaskCountHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional)

VL_SCHEMA(VLProjectRemoveProjectByParasHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("PId", &VLProjectRemoveProjectByParasHTTPRequest::PId),
          jsonField("CompanyKey", &VLProjectRemoveProjectByParasHTTPRequest::CompanyKey))
VL_SCHEMA(VLProjectRemoveProjectByParasHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional)

VL_SCHEMA(VLProjectSearchProjectByParasHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("Seartxt", &VLProjectSearchProjectByParasHTTPRequest::Seartxt),
          jsonField("CompanyKey", &VLProjectSearchProjectByParasHTTPRequest::CompanyKey),
          jsonField("Account", &VLProjectSearchProjectByParasHTTPRequest::Account),
          jsonField("ProjectType", &VLProjectSearchProjectByParasHTTPRequest::ProjectType),
          jsonField("StartCreateDate", &VLProjectSearchProjectByParasHTTPRequest::StartCreateDate),
          jsonField("EndCreateDate", &VLProjectSearchProjectByParasHTTPRequest::EndCreateDate),
          jsonField("Domain", &VLProjectSearchProjectByParasHTTPRequest::Domain),
          jsonField("SrcLangNo", &VLProjectSearchProjectByParasHTTPRequest::SrcLangNo),
          jsonField("TgtLangNo", &VLProjectSearchProjectByParasHTTPRequest::TgtLangNo),
          jsonField("TaskId", &VLProjectSearchProjectByParasHTTPRequest::TaskId),
          jsonField("Page", &VLProjectSearchProjectByParasHTTPRequest::Page),
          jsonField("PageSize", &VLProjectSearchProjectByParasHTTPRequest::PageSize),
          jsonField("Status", &VLProjectSearchProjectByParasHTTPRequest::Status))
VL_SCHEMA(VLProjectSearchProjectByParasHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional,
          jsonField("RecordCount", &VLProjectSearchProjectByParasHTTPResponse::RecordCount),
          jsonField("JsonData", &VLProjectSearchProjectByParasHTTPResponse::JsonData))

VL_SCHEMA(VLProjectRemoveProjectInfoByPIdHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("Id", &VLProjectRemoveProjectInfoByPIdHTTPRequest::Id))
VL_SCHEMA(VLProjectRemoveProjectInfoByPIdHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional)

VL_SCHEMA(VLProjectFindCountByQueryHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("Seartxt", &VLProjectFindCountByQueryHTTPRequest::Seartxt),
          jsonField("CompanyKey", &VLProjectFindCountByQueryHTTPRequest::CompanyKey),
          jsonField("Account", &VLProjectFindCountByQueryHTTPRequest::Account),
          jsonField("ProjectType", &VLProjectFindCountByQueryHTTPRequest::ProjectType),
          jsonField("StartCreateDate", &VLProjectFindCountByQueryHTTPRequest::StartCreateDate),
          jsonField("EndCreateDate", &VLProjectFindCountByQueryHTTPRequest::EndCreateDate),
          jsonField("SrcLangNo", &VLProjectFindCountByQueryHTTPRequest::SrcLangNo),
          jsonField("TgtLangNo", &VLProjectFindCountByQueryHTTPRequest::TgtLangNo),
          jsonField("TaskId", &VLProjectFindCountByQueryHTTPRequest::TaskId),
          jsonField("Page", &VLProjectFindCountByQueryHTTPRequest::Page),
          jsonField("PageSize", &VLProjectFindCountByQueryHTTPRequest::PageSize),
          jsonField("Status", &VLProjectFindCountByQueryHTTPRequest::Status))
VL_SCHEMA(VLProjectFindCountByQueryHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional)

VL_SCHEMA(VLProjectRemoveProjectListHTTPRequest, &KRBasicHTTPRequestObject::staticSchema(), JSONRule::Optional,
          jsonField("Ids", &VLProjectRemoveProjectListHTTPRequest::Ids))
VL_SCHEMA(VLProjectRemoveProjectListHTTPResponse, &KRBasicHTTPResponseObject::staticSchema(), JSONRule::Optional)

void registerProjectReplies(KRReplyRegistry &registry)
{
    // Only reply classes are added, one per action, in the same order as the schemas above.
    registry.add<VLProjectAddProjectHTTPResponse>();
    // This reply and the restore-file reply both take their fields from
    // VLFileContentResponseObject's schema.
    registry.add<VLProjectReaderZipByProjectIdHTTPResponse>();
    registry.add<VLProjectRestoreByTaskIdAndModeHTTPResponse>();
    registry.add<VLProjectGetRestoreFileByTaskIdHTTPResponse>();
    registry.add<VLProjectFindProjectTaskFHTTPResponse>();
    // This reply maps no keys of its own, like its request.
    registry.add<VLProjectGetTaskCountHTTPResponse>();
    // RemoveProjectByParas sends PId with CompanyKey, while RemoveProjectInfoByPId sends only Id.
    registry.add<VLProjectRemoveProjectByParasHTTPResponse>();
    // The search reply maps RecordCount and JsonData, while the count query's reply, added two
    // lines down, maps none.
    registry.add<VLProjectSearchProjectByParasHTTPResponse>();
    registry.add<VLProjectRemoveProjectInfoByPIdHTTPResponse>();
    registry.add<VLProjectFindCountByQueryHTTPResponse>();
    // RemoveProjectList sends its Ids as a string list, while the other removals send one PId or
    // Id.
    registry.add<VLProjectRemoveProjectListHTTPResponse>();
}
