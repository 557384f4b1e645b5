/*
 * Declares the request and reply classes of the project actions: creating a project with its files
 * and tasks, fetching result or restored files, listing a project's task files, counting and
 * searching projects, and removing them singly or by list. Requests name their action through
 * VL_REQUEST. Replies derive from KRBasicHTTPResponseObject, except the two file downloads, which
 * derive from VLFileContentResponseObject in VLFileMessages.h. Fields in std::optional start unset
 * and numeric ones start at 0.
 */
#pragma once

#include "VLFileMessages.h"

#include "api/http/KRBasicHTTPRequestObject.h"
#include "api/http/KRBasicHTTPResponseObject.h"
#include "api/records/VLProjectRecords.h"

#include <QJsonArray>

// Only a reference is used below, so a forward declaration is enough.
class KRReplyRegistry;

class VLProjectAddProjectHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLProjectAddProjectHTTPRequest, "AddProject", false)
public:
    std::optional<VLProject> Project;
    qint32 MinMatchRate = 0;
    qint32 SrcLanguage = 0;
    // A list, so one project can target several languages while SrcLanguage is a single number.
    std::optional<QList<qint32>> TgtLanguage;
    std::optional<QStringList> MemoryId;
    // A raw JSON array, unlike MemoryId, which is a string list.
    std::optional<QJsonArray> GlossaryId;
    qint32 RestoreMode = 0;
    std::optional<QStringList> FileList;
    std::optional<QStringList> Mails;
};

class VLProjectAddProjectHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLProjectAddProjectHTTPResponse)
public:
    std::optional<VLProject> Project;
    std::optional<QList<VLFile>> Files;
    // One per file, in the order of the request's FileList.
    std::optional<QList<VLTask>> Tasks;
};

class VLProjectReaderZipByProjectIdHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLProjectReaderZipByProjectIdHTTPRequest, "ReaderZipByProjectId", false)
public:
    std::optional<QString> Id;
};

// Result: the project's result archive (zip) as base64.
class VLProjectReaderZipByProjectIdHTTPResponse : public VLFileContentResponseObject
{
    VL_RECORD(VLProjectReaderZipByProjectIdHTTPResponse)
};

class VLProjectRestoreByTaskIdAndModeHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLProjectRestoreByTaskIdAndModeHTTPRequest, "RestoreByTaskIdAndMode", false)
public:
    std::optional<QString> Id;
    qint32 Mode = 0;
};

class VLProjectRestoreByTaskIdAndModeHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLProjectRestoreByTaskIdAndModeHTTPResponse)
};

class VLProjectGetRestoreFileByTaskIdHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLProjectGetRestoreFileByTaskIdHTTPRequest, "GetRestoreFileByTaskId", false)
public:
    std::optional<QString> Id;
};

// Result: the task's restored file as base64; Name carries its type.
class VLProjectGetRestoreFileByTaskIdHTTPResponse : public VLFileContentResponseObject
{
    VL_RECORD(VLProjectGetRestoreFileByTaskIdHTTPResponse)
};

class VLProjectFindProjectTaskFHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLProjectFindProjectTaskFHTTPRequest, "FindProjectTaskF", false)
public:
    std::optional<QString> PId;
    std::optional<QString> CompanyKey;
};

class VLProjectFindProjectTaskFHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLProjectFindProjectTaskFHTTPResponse)
public:
    std::optional<QList<VLSearchTaskF>> TaskFileL;
};

class VLProjectGetTaskCountHTTPRequest : public KRBasicHTTPRequestObject
{
    // The only request in this header whose VL_REQUEST third argument is true; it also carries no
    // fields.
    VL_REQUEST(VLProjectGetTaskCountHTTPRequest, "GetTaskCount", true)
};

class VLProjectGetTaskCountHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLProjectGetTaskCountHTTPResponse)
};

class VLProjectRemoveProjectByParasHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLProjectRemoveProjectByParasHTTPRequest, "RemoveProjectByParas", false)
public:
    std::optional<QString> PId;
    std::optional<QString> CompanyKey;
};

class VLProjectRemoveProjectByParasHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLProjectRemoveProjectByParasHTTPResponse)
};

class VLProjectSearchProjectByParasHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLProjectSearchProjectByParasHTTPRequest, "SearchProjectByParas", false)
public:
    std::optional<QString> Seartxt;
    std::optional<QString> CompanyKey;
    std::optional<QString> Account;
    // An integer here, while FindCountByQuery sends ProjectType as a string.
    qint32 ProjectType = 0;
    std::optional<QString> StartCreateDate;
    std::optional<QString> EndCreateDate;
    // Domain is a string; FindCountByQuery has no such field.
    std::optional<QString> Domain;
    qint32 SrcLangNo = 0;
    qint32 TgtLangNo = 0;
    std::optional<QJsonArray> TaskId;
    qint32 Page = 0; // from 1
    qint32 PageSize = 0;
    qint32 Status = 0;
};

class VLProjectSearchProjectByParasHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLProjectSearchProjectByParasHTTPResponse)
public:
    // All matching projects; JsonData holds only the requested page.
    qint32 RecordCount = 0;
    // A single VLSearchPTask record, not a list.
    std::optional<VLSearchPTask> JsonData;
};

class VLProjectRemoveProjectInfoByPIdHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLProjectRemoveProjectInfoByPIdHTTPRequest, "RemoveProjectInfoByPId", false)
public:
    std::optional<QString> Id;
};

class VLProjectRemoveProjectInfoByPIdHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLProjectRemoveProjectInfoByPIdHTTPResponse)
};

// The field types are the server's, odd as some are.
class VLProjectFindCountByQueryHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLProjectFindCountByQueryHTTPRequest, "FindCountByQuery", false)
public:
    std::optional<QString> Seartxt;
    std::optional<QString> CompanyKey;
    std::optional<QString> Account;
    std::optional<QString> ProjectType;
    // StartCreateDate is 32-bit and EndCreateDate is 64-bit here, while the search sends both as
    // strings.
    qint32 StartCreateDate = 0;
    qint64 EndCreateDate = 0;
    qint32 SrcLangNo = 0;
    // A double here, while SrcLangNo and the search's TgtLangNo are integers.
    double TgtLangNo = 0;
    std::optional<QJsonArray> TaskId;
    qint32 Page = 0;
    qint32 PageSize = 0;
    qint32 Status = 0;
};

class VLProjectFindCountByQueryHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLProjectFindCountByQueryHTTPResponse)
};

class VLProjectRemoveProjectListHTTPRequest : public KRBasicHTTPRequestObject
{
    VL_REQUEST(VLProjectRemoveProjectListHTTPRequest, "RemoveProjectList", false)
public:
    // Several project ids in one call, where the other removals take a single id.
    std::optional<QStringList> Ids;
};

class VLProjectRemoveProjectListHTTPResponse : public KRBasicHTTPResponseObject
{
    VL_RECORD(VLProjectRemoveProjectListHTTPResponse)
};

// Defined in VLProjectMessages.cpp, where it adds the eleven reply classes.
void registerProjectReplies(KRReplyRegistry &registry);
