#include "VLSimProjectHandlers.h"

#include "VLSimCodes.h"
#include "VLSimFields.h"
#include "VLSimReply.h"
#include "VLSimRequest.h"
#include "VLSimStore.h"
#include "VLSimulator.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QStringDecoder>

#include <zip.h>

#include <algorithm>
#include <limits>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr qint32 statusTranslating = 100;
constexpr qint32 statusFinished = 900;
constexpr qint32 statusFailed = 450;
constexpr int holdDays = 30;

const QString verifyFlow = u"FileVerify"_s;
const QString translateFlow = u"TranslateRestore"_s;
const QString pdfTranslateFlow = u"PDFTranslateRestore"_s;
const QString restoreFlow = u"Restore"_s;
const QString importFlow = u"ImportMemory"_s;

QString stamp(const QDateTime &time)
{
    return time.toString(u"yyyy-MM-dd'T'HH:mm:ss"_s);
}

QString newId(VLSimStore &store, const QString &kind)
{
    return QString::number(store.nextId(kind));
}

VLSimReply notFound(const QString &what)
{
    return VLSimReply::fail(VLSimCode::NotFound, u"No such %1."_s.arg(what));
}

VLSimReply wrongType(const QString &key)
{
    return VLSimReply::fail(VLSimCode::WrongFieldType, u"The field %1 has the wrong type."_s.arg(key));
}

VLSimReply missing(const QString &key)
{
    return VLSimReply::fail(VLSimCode::MissingField, u"The field %1 is required."_s.arg(key));
}

// Strict base64 as the service reads documents: the standard alphabet, padded, nothing else
// (no line breaks, no blanks).
std::optional<QByteArray> strictBase64(const QString &text)
{
    const QByteArray latin = text.toLatin1();
    auto decoded = QByteArray::fromBase64Encoding(latin, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.toBase64() != latin)
        return std::nullopt;
    return std::move(decoded.decoded);
}

// The account's own records only: another account's ids answer as unknown ones, so that
// nobody can probe which ids exist.
VLSimFile *ownFile(VLSimStore &store, const VLSimRequest &request, const QString &id)
{
    VLSimFile *file = store.projects.file(id);
    return file && file->Owner == request.account->Id ? file : nullptr;
}

VLSimProject *ownProject(VLSimStore &store, const VLSimRequest &request, const QString &id)
{
    VLSimProject *project = store.projects.project(id);
    return project && project->Owner == request.account->Id ? project : nullptr;
}

VLSimTask *ownTask(VLSimStore &store, const VLSimRequest &request, const QString &id)
{
    VLSimTask *task = store.projects.task(id);
    return task && ownProject(store, request, task->ProjectId) ? task : nullptr;
}

VLSimFlow *ownFlow(VLSimStore &store, const VLSimRequest &request, const QString &id)
{
    VLSimFlow *flow = store.projects.flow(id);
    return flow && flow->Owner == request.account->Id ? flow : nullptr;
}

// ---- wire forms -------------------------------------------------------------------------

QJsonObject fileFields(const VLSimFile &file)
{
    const qsizetype dot = file.Name.lastIndexOf(u'.');
    return {
        {u"Id"_s, file.Id},
        {u"MD5"_s, file.md5()},
        {u"Name"_s, file.Name},
        {u"Size"_s, double(file.Content.size())},
        {u"Code"_s, file.Id},
        {u"CreateDate"_s, stamp(file.CreateDate)},
        {u"UpdateDate"_s, stamp(file.CreateDate)},
        {u"Extension"_s, dot < 0 ? QString() : file.Name.mid(dot)},
        {u"HoldDays"_s, holdDays},
        {u"Type"_s, 0},
        {u"State"_s, 0},
    };
}

QJsonObject projectJson(const VLSimProject &project)
{
    return {
        {u"Id"_s, project.Id},
        {u"PName"_s, project.PName},
        {u"ProjectNum"_s, project.ProjectNum},
        {u"CreateDate"_s, stamp(project.CreateDate)},
        {u"CreateIP"_s, project.CreateIP},
        {u"Domain"_s, double(project.Domain)},
        {u"RunDate"_s, stamp(project.CreateDate)},
        {u"ProjectCycle"_s, 0},
        {u"CompanyKey"_s, project.CompanyKey},
        {u"UpdateMemory"_s, project.MemoryId.value(0)},
        {u"MinMatchRate"_s, project.MinMatchRate},
        {u"Account"_s, project.Account},
        {u"WeightedRatio"_s, QString()},
        {u"PExplain"_s, QString()},
        {u"IsPublic"_s, project.IsPublic},
        {u"IsProofread"_s, false},
        {u"ProjectType"_s, project.ProjectType},
        {u"WordsCount"_s, 0},
        {u"ApplicationsCount"_s, 0},
        {u"ProjectPrice"_s, 0},
        {u"RecipientStatus"_s, 0},
        {u"ModfiyDate"_s, stamp(project.CreateDate)},
        {u"IsExpedite"_s, false},
        {u"CollectCount"_s, 0},
        {u"ClickCount"_s, 0},
        {u"ApprovalStatus"_s, 0},
        {u"Status"_s, project.Status},
        {u"RestoreMode"_s, project.RestoreMode},
    };
}

QJsonObject taskJson(VLSimStore &store, const VLSimTask &task)
{
    const VLSimProject *project = store.projects.project(task.ProjectId);
    return {
        {u"Id"_s, task.Id},
        {u"PId"_s, task.ProjectId},
        {u"SrcLangNo"_s, task.SrcLangNo},
        {u"TgtLangNo"_s, task.TgtLangNo},
        {u"SubPId"_s, 1},
        // The service keeps the source file's id here; flows send it back as "FileID".
        {u"OriginalFile"_s, task.SourceFileId},
        {u"CompanyKey"_s, project ? project->CompanyKey : QString()},
        {u"RestoreFileId"_s, task.RestoreFileId},
        {u"Status"_s, task.Status},
        {u"TaskName"_s, task.TaskName},
    };
}

QJsonObject taskFileJson(VLSimStore &store, const VLSimTask &task)
{
    QJsonObject object{{u"TaskInfo"_s, taskJson(store, task)}};
    if (const VLSimFile *source = store.projects.file(task.SourceFileId))
        object.insert(u"FileInfo"_s, fileFields(*source));
    if (const VLSimFile *restored = store.projects.file(task.RestoreFileId))
        object.insert(u"RestoreFileInfo"_s, fileFields(*restored));
    return object;
}

QJsonArray taskFilesOf(VLSimStore &store, const VLSimProject &project)
{
    QJsonArray list;
    for (const QString &taskId : project.TaskIds) {
        if (const VLSimTask *task = store.projects.task(taskId))
            list.append(taskFileJson(store, *task));
    }
    return list;
}

// A reply describing a file, with its content as base64 in Result ("" when there is none).
VLSimReply fileReply(const QJsonObject &fields, const QByteArray *content)
{
    QJsonObject object = fields;
    if (content)
        object.insert(u"Result"_s, QString::fromLatin1(content->toBase64()));
    return VLSimReply::ok(object);
}

// ---- translation ------------------------------------------------------------------------

bool isTextDocument(const QString &fileName)
{
    static const QSet<QString> suffixes{u"txt"_s, u"text"_s, u"md"_s};
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot >= 0 && suffixes.contains(fileName.mid(dot + 1).toLower());
}

void projectStatusFromTasks(VLSimStore &store, VLSimProject &project)
{
    bool allFinished = true;
    bool anyFailed = false;
    for (const QString &taskId : project.TaskIds) {
        if (const VLSimTask *task = store.projects.task(taskId)) {
            allFinished = allFinished && task->Status == statusFinished;
            anyFailed = anyFailed || task->Status == statusFailed;
        }
    }
    project.Status = anyFailed ? statusFailed : allFinished ? statusFinished : statusTranslating;
}

void setTaskStatus(VLSimStore &store, VLSimTask &task, qint32 status)
{
    task.Status = status;
    if (VLSimProject *project = store.projects.project(task.ProjectId))
        projectStatusFromTasks(store, *project);
}

// Writes the task's restored file anew from its source.
void restoreTask(VLSimStore &store, VLSimTask &task, const QString &targetCode, int restoreMode)
{
    const VLSimFile *source = store.projects.file(task.SourceFileId);
    if (!source)
        return;
    const QString code = targetCode.isEmpty() ? QString::number(task.TgtLangNo) : targetCode;
    QByteArray content = vlSimTranslatedDocument(source->Name, source->Content, code, restoreMode);
    VLSimFile *restored = store.projects.file(task.RestoreFileId);
    if (!restored) {
        VLSimFile file;
        file.Id = newId(store, u"file"_s);
        file.Owner = source->Owner;
        file.Name = source->Name;
        file.CreateDate = QDateTime::currentDateTime();
        task.RestoreFileId = file.Id;
        store.projects.files.push_back(std::move(file));
        restored = &store.projects.files.back();
    }
    restored->Content = std::move(content);
    restored->CreateDate = QDateTime::currentDateTime();
    task.TgtLangCode = code;
    task.RestoreMode = restoreMode;
    setTaskStatus(store, task, statusFinished);
}

// A flow parameter that holds a JSON array of objects as text; nullopt when it does not.
std::optional<QJsonArray> jsonListParameter(const VLSimFlow &flow, const QString &key)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(flow.Parameters.value(key).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    for (const QJsonValue &element : document.array()) {
        if (!element.isObject())
            return std::nullopt;
    }
    return document.array();
}

QJsonObject entryForTask(const std::optional<QJsonArray> &list, const QString &idKey, const QString &taskId)
{
    if (list) {
        for (const QJsonValue &element : *list) {
            if (element.toObject().value(idKey).toString() == taskId)
                return element.toObject();
        }
    }
    return {};
}

void finishTranslation(VLSimStore &store, VLSimFlow &flow)
{
    const auto restoreList = jsonListParameter(flow, u"RestoreParams"_s);
    const auto taskList = jsonListParameter(flow, u"Trans_Tasks"_s);
    for (const QString &taskId : flow.Tasks) {
        VLSimTask *task = store.projects.task(taskId);
        if (!task)
            continue;
        const QJsonObject restore = entryForTask(restoreList, u"TaskID"_s, taskId);
        QString code = restore.value(u"TgtLang"_s).toString();
        if (code.isEmpty())
            code = entryForTask(taskList, u"TaskId"_s, taskId).value(u"TgtLangCode"_s).toString();
        restoreTask(store, *task, code, restore.value(u"RestoreMode"_s).toInt());
    }
}

// The file check's findings, one per checked file, as the service reports them.
void finishVerification(VLSimStore &store, VLSimFlow &flow)
{
    const QString sourceLanguage = flow.Parameters.value(u"verity_src_lang"_s);
    QJsonArray outs;
    for (const QString &fileId : flow.Parameters.value(u"verity_files"_s).split(u',', Qt::SkipEmptyParts)) {
        const VLSimFile *file = store.projects.file(fileId);
        QJsonObject out{{u"FileId"_s, fileId}, {u"Result"_s, false}, {u"Error"_s, QJsonValue::Null}};
        if (!file || file->Owner != flow.Owner)
            out.insert(u"Error"_s, QString::number(VLSimCode::NotFound));
        else if (file->Content.isEmpty())
            out.insert(u"Error"_s, u"11199"_s);
        else if (file->Language.isEmpty() || file->Language == sourceLanguage)
            out.insert(u"Result"_s, true);
        outs.append(out);
    }
    const QJsonObject result{{u"VerificationOuts"_s, outs}};
    flow.FlowResults.insert(verifyFlow, QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Compact)));
}

// One progress read: the flow moves one step on, and ends on its last one.
void advance(VLSimStore &store, VLSimFlow &flow)
{
    if (flow.Ended)
        return;
    ++flow.Polls;
    if (flow.Polls < flow.PollsToEnd) {
        flow.Rate = flow.Polls * 100 / flow.PollsToEnd;
        return;
    }
    flow.Ended = true;
    if (flow.FailStatus != 0) {
        flow.Status = flow.FailStatus;
        for (const QString &taskId : flow.Tasks) {
            if (VLSimTask *task = store.projects.task(taskId))
                setTaskStatus(store, *task, statusFailed);
        }
        return;
    }
    flow.Rate = 100;
    if (flow.FlowName == verifyFlow)
        finishVerification(store, flow);
    else if (flow.FlowName == translateFlow || flow.FlowName == pdfTranslateFlow || flow.FlowName == restoreFlow)
        finishTranslation(store, flow);
    if (const auto finisher = store.projects.flowFinishers.value(flow.FlowName))
        finisher(store, flow);
}

QJsonObject progressJson(const VLSimFlow &flow)
{
    const QString error = flow.Status != 0 ? u"The flow failed."_s : QString();
    QJsonArray tasks;
    for (const QString &taskId : flow.Tasks) {
        const QJsonObject step{{u"PartialStepIndex"_s, 0}, {u"Error"_s, error}, {u"Id"_s, taskId},
                               {u"Rate"_s, flow.Rate}, {u"Status"_s, flow.Status}, {u"Percent"_s, flow.Rate}};
        tasks.append(QJsonObject{{u"BusinessId"_s, flow.BusinessId}, {u"Error"_s, error}, {u"Id"_s, taskId},
                                 {u"Rate"_s, flow.Rate}, {u"Status"_s, flow.Status},
                                 {u"PartialProgresses"_s, QJsonArray{step}}});
    }
    return {{u"BusinessId"_s, flow.BusinessId}, {u"Error"_s, error}, {u"Id"_s, flow.Id},
            {u"Rate"_s, flow.Rate}, {u"Status"_s, flow.Status}, {u"TaskProgresses"_s, tasks}};
}

// ---- flow parameters --------------------------------------------------------------------

struct ParameterDefinition
{
    const char16_t *key;
    const char16_t *defaultValue;
    const char16_t *description;
    bool must;
};

const QList<ParameterDefinition> *parameterDefinitions(const QString &flowName)
{
    static const QList<ParameterDefinition> verify{
        {u"verity_src_lang", u"", u"Code of the files' source language", true},
        {u"verity_files", u"", u"Ids of the files to check, joined by commas", true},
    };
    static const QList<ParameterDefinition> translate{
        {u"ConverterParams", u"[]", u"Conversion of each file (JSON)", false},
        {u"ParserParams", u"", u"Parsing of each file (JSON)", true},
        {u"proj_project_id", u"", u"Project id", true},
        {u"Trans_CurrentOperator", u"", u"Account that starts the flow", false},
        {u"Trans_ProjectId", u"", u"Project id", true},
        {u"Trans_ProjectName", u"", u"Project name", false},
        {u"Trans_ProjectType", u"6", u"Project type", false},
        {u"Trans_SrcLangCode", u"", u"Source language code", true},
        {u"Trans_SrcLangNo", u"", u"Source language number", false},
        {u"Trans_Tasks", u"", u"Tasks of the project (JSON)", true},
        {u"Trans_CompanyKey", u"", u"Company key", false},
        {u"Trans_UsedMemoryIds", u"[]", u"Memories to use (JSON)", false},
        {u"Trans_MinMatchRate", u"75", u"Lowest memory match used", false},
        {u"RestoreParams", u"", u"Restoring of each file (JSON)", true},
        {u"mail_project_id", u"", u"Project id for the notice", false},
        {u"mail_project_name", u"", u"Project name for the notice", false},
        {u"mail_user_real_name", u"", u"Name in the notice", false},
        {u"mail_to_list", u"", u"Addresses to notify, joined by commas", false},
    };
    static const QList<ParameterDefinition> pdfTranslate = [] {
        QList<ParameterDefinition> list = translate;
        list[0] = {u"ConverterParams", u"", u"Conversion of each file (JSON)", true};
        return list;
    }();
    static const QList<ParameterDefinition> restore{
        {u"RestoreParams", u"", u"Restoring of each file (JSON)", true},
        {u"proj_project_id", u"", u"Project id", true},
    };
    if (flowName == verifyFlow)
        return &verify;
    if (flowName == translateFlow)
        return &translate;
    if (flowName == pdfTranslateFlow)
        return &pdfTranslate;
    if (flowName == restoreFlow)
        return &restore;
    return nullptr;
}

VLSimFlow &addFlow(VLSimStore &store, const VLSimRequest &request, const QString &name, const QString &businessId,
                   const QStringList &tasks, QHash<QString, QString> parameters)
{
    VLSimFlow flow;
    flow.Id = newId(store, u"flow"_s);
    flow.Owner = request.account->Id;
    flow.FlowName = name;
    flow.BusinessId = businessId;
    flow.Tasks = tasks;
    flow.Parameters = std::move(parameters);
    flow.PollsToEnd = std::max(1, store.projects.progressPolls);
    flow.FailStatus = store.projects.progressFailStatus;
    store.projects.flows.push_back(std::move(flow));
    return store.projects.flows.back();
}

// ---- api/File ---------------------------------------------------------------------------

VLSimFile &addFile(VLSimStore &store, const VLSimRequest &request, const QString &name, QByteArray content)
{
    VLSimFile file;
    file.Id = newId(store, u"file"_s);
    file.Owner = request.account->Id;
    file.Name = name;
    file.Content = std::move(content);
    file.CreateDate = QDateTime::currentDateTime();
    store.projects.files.push_back(std::move(file));
    return store.projects.files.back();
}

VLSimReply uploadFile(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    const QString data = in.text(u"Data"_s).value_or(QString());
    const QString name = in.text(u"FileName"_s).value_or(QString());
    if (in.ok() && name.isEmpty())
        in.missing(u"FileName"_s);
    if (!in.ok())
        return in.error();
    auto content = strictBase64(data);
    if (!content)
        return VLSimReply::fail(VLSimCode::InvalidBase64, u"Data is not base64 text."_s);
    return VLSimReply::ok(fileFields(addFile(store, request, name, std::move(*content))));
}

VLSimReply uploadFileByMd5(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    const QString data = in.text(u"Data"_s).value_or(QString());
    VLSimFields info(in.object(u"FileInfo"_s).value_or(QJsonObject()));
    const QString name = info.text(u"Name"_s).value_or(QString());
    const QString md5 = info.text(u"MD5"_s, VLSimFields::Optional).value_or(QString());
    if (!in.ok())
        return in.error();
    if (!info.ok())
        return info.error();
    auto content = strictBase64(data);
    if (!content)
        return VLSimReply::fail(VLSimCode::InvalidBase64, u"Data is not base64 text."_s);
    VLSimFile candidate;
    candidate.Content = *content;
    if (!md5.isEmpty() && md5.compare(candidate.md5(), Qt::CaseInsensitive) != 0)
        return VLSimReply::fail(VLSimCode::WrongFieldType, u"MD5 does not match the data."_s);
    return VLSimReply::ok(fileFields(addFile(store, request, name, std::move(*content))));
}

VLSimReply deleteFile(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    const QString id = in.text(u"Id"_s).value_or(QString());
    if (!in.ok())
        return in.error();
    if (!ownFile(store, request, id))
        return notFound(u"file"_s);
    auto &files = store.projects.files;
    files.erase(std::remove_if(files.begin(), files.end(), [&](const VLSimFile &f) { return f.Id == id; }), files.end());
    return VLSimReply::ok();
}

VLSimReply downloadFile(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    const QString id = in.text(u"Id"_s).value_or(QString());
    if (!in.ok())
        return in.error();
    return ownFile(store, request, id) ? VLSimReply::ok() : notFound(u"file"_s);
}

VLSimReply downloadFileInfo(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    const QString id = in.text(u"Id"_s).value_or(QString());
    if (!in.ok())
        return in.error();
    const VLSimFile *file = ownFile(store, request, id);
    if (!file)
        return notFound(u"file"_s);
    return fileReply(fileFields(*file), &file->Content);
}

QJsonObject uploadFields(const VLSimUpload &upload)
{
    return {{u"Id"_s, upload.Id}, {u"MD5"_s, upload.MD5}, {u"Name"_s, QString()},
            {u"Size"_s, double(upload.Received.size())}, {u"Code"_s, QString()},
            {u"CreateDate"_s, QString()}, {u"UpdateDate"_s, QString()}, {u"Extension"_s, QString()},
            {u"HoldDays"_s, holdDays}, {u"Type"_s, 0}, {u"State"_s, 0}};
}

VLSimUpload *ownUpload(VLSimStore &store, const VLSimRequest &request, const QString &id)
{
    VLSimUpload *upload = store.projects.upload(id);
    return upload && upload->Owner == request.account->Id ? upload : nullptr;
}

VLSimReply uploaderStart(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    const QString md5 = in.text(u"MD5"_s).value_or(QString());
    const qint64 length = in.integer(u"Length"_s, VLSimFields::Optional, VLSimFields::Int64).value_or(0);
    if (in.ok() && length < 0)
        in.wrongType(u"Length"_s);
    if (!in.ok())
        return in.error();
    VLSimUpload upload;
    upload.Id = newId(store, u"upload"_s);
    upload.Owner = request.account->Id;
    upload.MD5 = md5;
    upload.Length = length;
    store.projects.uploads.push_back(upload);
    return VLSimReply::ok(uploadFields(upload));
}

VLSimReply uploading(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    const QString id = in.text(u"Id"_s).value_or(QString());
    const QString part = in.text(u"Part"_s).value_or(QString());
    if (!in.ok())
        return in.error();
    VLSimUpload *upload = ownUpload(store, request, id);
    if (!upload)
        return notFound(u"upload"_s);
    const auto bytes = strictBase64(part);
    if (!bytes)
        return VLSimReply::fail(VLSimCode::InvalidBase64, u"Part is not base64 text."_s);
    if (upload->Received.size() + bytes->size() > upload->Length)
        return VLSimReply::fail(VLSimCode::WrongFieldType, u"Part goes beyond the announced length."_s);
    upload->Received += *bytes;
    return VLSimReply::ok(uploadFields(*upload));
}

VLSimReply uploaderCompleted(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    const QString id = in.text(u"UploaderId"_s).value_or(QString());
    const QString name = in.text(u"Name"_s).value_or(QString());
    if (!in.ok())
        return in.error();
    VLSimUpload *upload = ownUpload(store, request, id);
    if (!upload)
        return notFound(u"upload"_s);
    VLSimFile candidate;
    candidate.Content = upload->Received;
    if (upload->Received.size() != upload->Length || candidate.md5().compare(upload->MD5, Qt::CaseInsensitive) != 0)
        return VLSimReply::fail(VLSimCode::WrongFieldType, u"The upload does not match its length and MD5."_s);
    const QJsonObject fields = fileFields(addFile(store, request, name, upload->Received));
    auto &uploads = store.projects.uploads;
    uploads.erase(std::remove_if(uploads.begin(), uploads.end(), [&](const VLSimUpload &u) { return u.Id == id; }),
                  uploads.end());
    return VLSimReply::ok(fields);
}

VLSimReply getUploaderById(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    const QString id = in.text(u"Id"_s).value_or(QString());
    if (!in.ok())
        return in.error();
    const VLSimUpload *upload = ownUpload(store, request, id);
    return upload ? VLSimReply::ok(uploadFields(*upload)) : notFound(u"upload"_s);
}

// ---- api/Project ------------------------------------------------------------------------

VLSimReply addProject(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    VLSimFields project(in.object(u"Project"_s).value_or(QJsonObject()));
    const QStringList fileIds = in.texts(u"FileList"_s).value_or(QStringList());
    const qint32 srcLanguage = qint32(in.integer(u"SrcLanguage"_s, VLSimFields::Optional).value_or(0));
    const QList<qint32> tgtLanguage = in.integers(u"TgtLanguage"_s, VLSimFields::Optional).value_or(QList<qint32>());
    const QStringList memoryIds = in.texts(u"MemoryId"_s, VLSimFields::Optional).value_or(QStringList());
    const QStringList mails = in.texts(u"Mails"_s, VLSimFields::Optional).value_or(QStringList());
    in.array(u"GlossaryId"_s, VLSimFields::Optional);
    in.integer(u"MinMatchRate"_s, VLSimFields::Optional);
    in.integer(u"RestoreMode"_s, VLSimFields::Optional);
    if (in.ok() && fileIds.isEmpty())
        in.missing(u"FileList"_s);
    if (!in.ok())
        return in.error();

    VLSimProject created;
    created.PName = project.text(u"PName"_s).value_or(QString());
    created.ProjectNum = project.text(u"ProjectNum"_s, VLSimFields::Optional).value_or(QString());
    created.CompanyKey = project.text(u"CompanyKey"_s, VLSimFields::Optional).value_or(QString());
    created.CreateIP = project.text(u"CreateIP"_s, VLSimFields::Optional).value_or(QString());
    created.ProjectType = qint32(project.integer(u"ProjectType"_s, VLSimFields::Optional).value_or(0));
    created.Domain = project.integer(u"Domain"_s, VLSimFields::Optional, VLSimFields::Int64).value_or(0);
    created.MinMatchRate = qint32(project.integer(u"MinMatchRate"_s, VLSimFields::Optional).value_or(0));
    created.RestoreMode = qint32(project.integer(u"RestoreMode"_s, VLSimFields::Optional).value_or(0));
    project.text(u"Account"_s, VLSimFields::Optional);
    if (!project.ok())
        return project.error();
    const QJsonValue isPublic = in.object(u"Project"_s).value_or(QJsonObject()).value(u"IsPublic"_s);
    if (!isPublic.isUndefined() && !isPublic.isNull() && !isPublic.isBool())
        return wrongType(u"IsPublic"_s);
    created.IsPublic = isPublic.toBool();

    QList<const VLSimFile *> files;
    for (const QString &id : fileIds) {
        const VLSimFile *file = ownFile(store, request, id);
        if (!file)
            return notFound(u"file"_s);
        files.append(file);
    }

    // The project belongs to the passport's account, whatever Account the body names.
    created.Id = newId(store, u"project"_s);
    created.Owner = request.account->Id;
    created.Account = request.account->Account;
    created.SrcLanguage = srcLanguage;
    created.TgtLanguage = tgtLanguage;
    created.MemoryId = memoryIds;
    created.Mails = mails;
    created.CreateDate = QDateTime::currentDateTime();
    QJsonArray filesJson;
    QJsonArray tasksJson;
    for (const VLSimFile *file : files) {
        VLSimTask task;
        task.Id = newId(store, u"task"_s);
        task.ProjectId = created.Id;
        task.SourceFileId = file->Id;
        task.TaskName = file->Name;
        task.SrcLangNo = srcLanguage;
        task.TgtLangNo = tgtLanguage.value(0);
        created.TaskIds.append(task.Id);
        filesJson.append(fileFields(*file));
        store.projects.tasks.push_back(std::move(task));
    }
    store.projects.projects.push_back(created);
    for (const QString &taskId : created.TaskIds)
        tasksJson.append(taskJson(store, *store.projects.task(taskId)));
    return VLSimReply::ok({{u"Project"_s, projectJson(created)}, {u"Files"_s, filesJson}, {u"Tasks"_s, tasksJson}});
}

VLSimReply findProjectTaskF(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    const QString id = in.text(u"PId"_s).value_or(QString());
    in.text(u"CompanyKey"_s, VLSimFields::Optional);
    if (!in.ok())
        return in.error();
    const VLSimProject *project = ownProject(store, request, id);
    if (!project)
        return notFound(u"project"_s);
    return VLSimReply::ok({{u"TaskFileL"_s, taskFilesOf(store, *project)}});
}

VLSimReply readerZipByProjectId(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    const QString id = in.text(u"Id"_s).value_or(QString());
    if (!in.ok())
        return in.error();
    const VLSimProject *project = ownProject(store, request, id);
    if (!project)
        return notFound(u"project"_s);
    QList<VLSimZipEntry> entries;
    for (const QString &taskId : project->TaskIds) {
        const VLSimTask *task = store.projects.task(taskId);
        const VLSimFile *restored = task ? store.projects.file(task->RestoreFileId) : nullptr;
        if (restored)
            entries.append({restored->Name, restored->Content});
    }
    VLSimFile archive;
    archive.Name = vlSimSafeEntryName(project->PName) + u".zip"_s;
    archive.CreateDate = QDateTime::currentDateTime();
    // Nothing restored yet: an empty Result, which the client reads as no archive.
    if (!entries.isEmpty()) {
        archive.Content = vlSimZip(entries);
        if (archive.Content.isEmpty())
            return VLSimReply::json({{u"Message"_s, u"The archive could not be made."_s}}, 500);
    }
    QJsonObject fields = fileFields(archive);
    fields.insert(u"Id"_s, project->Id);
    return fileReply(fields, &archive.Content);
}

VLSimReply getRestoreFileByTaskId(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    const QString id = in.text(u"Id"_s).value_or(QString());
    if (!in.ok())
        return in.error();
    const VLSimTask *task = ownTask(store, request, id);
    if (!task)
        return notFound(u"task"_s);
    const VLSimFile *restored = store.projects.file(task->RestoreFileId);
    // Not translated yet: an empty Result, which the client reads as no file.
    const QByteArray none;
    return restored ? fileReply(fileFields(*restored), &restored->Content) : fileReply({}, &none);
}

VLSimReply restoreByTaskIdAndMode(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    const QString id = in.text(u"Id"_s).value_or(QString());
    const qint32 mode = qint32(in.integer(u"Mode"_s, VLSimFields::Optional).value_or(0));
    if (!in.ok())
        return in.error();
    VLSimTask *task = ownTask(store, request, id);
    if (!task || task->RestoreFileId.isEmpty())
        return notFound(u"translated task"_s);
    restoreTask(store, *task, task->TgtLangCode, mode);
    return VLSimReply::ok();
}

std::optional<QDate> searchDate(const QString &text)
{
    const QDate date = QDate::fromString(text, u"yyyy-MM-dd"_s);
    if (date.isValid())
        return date;
    for (const QString &format : {u"yyyy-MM-dd'T'HH:mm:ss"_s, u"yyyy-MM-dd HH:mm:ss"_s}) {
        const QDateTime time = QDateTime::fromString(text, format);
        if (time.isValid())
            return time.date();
    }
    return std::nullopt;
}

struct ProjectFilter
{
    QString text;
    qint32 projectType = 0;
    std::optional<QDate> from;  // inclusive
    std::optional<QDate> until; // exclusive: the client sends the day after the last one
    std::optional<qint64> domain;
    qint32 srcLangNo = 0;
    qint32 tgtLangNo = 0;
    qint32 status = 0;

    bool matches(VLSimStore &store, const VLSimProject &project) const
    {
        const QDate created = project.CreateDate.date();
        if ((projectType && project.ProjectType != projectType) || (from && created < *from)
            || (until && created >= *until) || (domain && project.Domain != *domain)
            || (srcLangNo && project.SrcLanguage != srcLangNo) || (tgtLangNo && !project.TgtLanguage.contains(tgtLangNo))
            || (status && project.Status != status))
            return false;
        if (text.isEmpty() || project.PName.contains(text, Qt::CaseInsensitive))
            return true;
        return std::any_of(project.TaskIds.begin(), project.TaskIds.end(), [&](const QString &taskId) {
            const VLSimTask *task = store.projects.task(taskId);
            return task && task->TaskName.contains(text, Qt::CaseInsensitive);
        });
    }
};

// Newest first, as the service lists them.
QList<const VLSimProject *> matchingProjects(VLSimStore &store, const VLSimRequest &request,
                                             const ProjectFilter &filter)
{
    QList<const VLSimProject *> list;
    for (auto it = store.projects.projects.rbegin(); it != store.projects.projects.rend(); ++it) {
        if (it->Owner == request.account->Id && filter.matches(store, *it))
            list.append(&*it);
    }
    return list;
}

VLSimReply searchProjectByParas(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    ProjectFilter filter;
    filter.text = in.text(u"Seartxt"_s, VLSimFields::Optional).value_or(QString()).trimmed();
    in.text(u"CompanyKey"_s, VLSimFields::Optional);
    in.text(u"Account"_s, VLSimFields::Optional);
    filter.projectType = qint32(in.integer(u"ProjectType"_s, VLSimFields::Optional).value_or(0));
    const QString start = in.text(u"StartCreateDate"_s, VLSimFields::Optional).value_or(QString());
    const QString end = in.text(u"EndCreateDate"_s, VLSimFields::Optional).value_or(QString());
    const QString domain = in.text(u"Domain"_s, VLSimFields::Optional).value_or(QString());
    filter.srcLangNo = qint32(in.integer(u"SrcLangNo"_s, VLSimFields::Optional).value_or(0));
    filter.tgtLangNo = qint32(in.integer(u"TgtLangNo"_s, VLSimFields::Optional).value_or(0));
    in.array(u"TaskId"_s, VLSimFields::Optional);
    qint64 page = in.integer(u"Page"_s, VLSimFields::Optional, VLSimFields::Int64).value_or(0);
    qint64 pageSize = in.integer(u"PageSize"_s, VLSimFields::Optional, VLSimFields::Int64).value_or(0);
    filter.status = qint32(in.integer(u"Status"_s, VLSimFields::Optional).value_or(0));
    if (!start.isEmpty() && !(filter.from = searchDate(start)))
        in.wrongType(u"StartCreateDate"_s);
    if (!end.isEmpty() && !(filter.until = searchDate(end)))
        in.wrongType(u"EndCreateDate"_s);
    if (!domain.isEmpty()) {
        bool ok = false;
        filter.domain = domain.toLongLong(&ok);
        if (!ok)
            in.wrongType(u"Domain"_s);
    }
    if (!in.ok())
        return in.error();
    page = std::max<qint64>(page, 1);
    pageSize = pageSize < 1 ? 10 : std::min<qint64>(pageSize, 1000);

    const QList<const VLSimProject *> matching = matchingProjects(store, request, filter);
    QJsonArray pageList;
    for (qint64 i = (page - 1) * pageSize; i < matching.size() && i < page * pageSize; ++i) {
        const VLSimProject &project = *matching.at(i);
        pageList.append(QJsonObject{{u"Project"_s, projectJson(project)}, {u"TaskFileL"_s, taskFilesOf(store, project)}});
    }
    const QJsonObject data{{u"ProjectList"_s, pageList}, {u"ErrorResult"_s, QString()}, {u"Result"_s, 0},
                           {u"ServiceCode"_s, 0}};
    return VLSimReply::ok({{u"RecordCount"_s, matching.size()}, {u"JsonData"_s, data}});
}

VLSimReply findCountByQuery(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    ProjectFilter filter;
    filter.text = in.text(u"Seartxt"_s, VLSimFields::Optional).value_or(QString()).trimmed();
    in.text(u"CompanyKey"_s, VLSimFields::Optional);
    in.text(u"Account"_s, VLSimFields::Optional);
    in.text(u"ProjectType"_s, VLSimFields::Optional);
    in.integer(u"StartCreateDate"_s, VLSimFields::Optional, VLSimFields::Int64);
    in.integer(u"EndCreateDate"_s, VLSimFields::Optional, VLSimFields::Int64);
    filter.srcLangNo = qint32(in.integer(u"SrcLangNo"_s, VLSimFields::Optional).value_or(0));
    in.number(u"TgtLangNo"_s, VLSimFields::Optional);
    in.array(u"TaskId"_s, VLSimFields::Optional);
    in.integer(u"Page"_s, VLSimFields::Optional, VLSimFields::Int64);
    in.integer(u"PageSize"_s, VLSimFields::Optional, VLSimFields::Int64);
    filter.status = qint32(in.integer(u"Status"_s, VLSimFields::Optional).value_or(0));
    if (!in.ok())
        return in.error();
    return VLSimReply::ok({{u"Result"_s, QString::number(matchingProjects(store, request, filter).size())}});
}

// Removes the projects with their tasks and restored files; the uploads stay.
void removeProjects(VLSimStore &store, const QStringList &ids)
{
    auto &data = store.projects;
    QSet<QString> restoredFiles;
    QSet<QString> tasks;
    for (const QString &id : ids) {
        if (const VLSimProject *project = data.project(id)) {
            for (const QString &taskId : project->TaskIds) {
                tasks.insert(taskId);
                if (const VLSimTask *task = data.task(taskId))
                    restoredFiles.insert(task->RestoreFileId);
            }
        }
    }
    const QSet<QString> projectIds(ids.begin(), ids.end());
    data.files.erase(std::remove_if(data.files.begin(), data.files.end(),
                                    [&](const VLSimFile &f) { return restoredFiles.contains(f.Id); }),
                     data.files.end());
    data.tasks.erase(std::remove_if(data.tasks.begin(), data.tasks.end(),
                                    [&](const VLSimTask &t) { return tasks.contains(t.Id); }),
                     data.tasks.end());
    data.projects.erase(std::remove_if(data.projects.begin(), data.projects.end(),
                                       [&](const VLSimProject &p) { return projectIds.contains(p.Id); }),
                        data.projects.end());
}

// All or nothing: one unknown id removes none.
VLSimReply removeOwnProjects(const VLSimRequest &request, VLSimStore &store, const QStringList &ids)
{
    for (const QString &id : ids) {
        if (!ownProject(store, request, id))
            return notFound(u"project"_s);
    }
    removeProjects(store, ids);
    return VLSimReply::ok();
}

VLSimReply removeProjectByParas(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    const QString id = in.text(u"PId"_s).value_or(QString());
    in.text(u"CompanyKey"_s, VLSimFields::Optional);
    if (!in.ok())
        return in.error();
    return removeOwnProjects(request, store, {id});
}

VLSimReply removeProjectInfoByPId(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    const QString id = in.text(u"Id"_s).value_or(QString());
    if (!in.ok())
        return in.error();
    return removeOwnProjects(request, store, {id});
}

VLSimReply removeProjectList(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    const QStringList ids = in.texts(u"Ids"_s).value_or(QStringList());
    if (!in.ok())
        return in.error();
    return removeOwnProjects(request, store, ids);
}

VLSimReply getTaskCount(const VLSimRequest &request, VLSimStore &store)
{
    qsizetype count = 0;
    for (const VLSimTask &task : store.projects.tasks)
        count += ownProject(store, request, task.ProjectId) != nullptr;
    return VLSimReply::ok({{u"Result"_s, QString::number(count)}});
}

// ---- api/Flow ---------------------------------------------------------------------------

VLSimReply getFlowParameterByFlowName(const VLSimRequest &request, VLSimStore &)
{
    VLSimFields in(request);
    const QString name = in.text(u"FlowName"_s).value_or(QString());
    if (!in.ok())
        return in.error();
    const QList<ParameterDefinition> *definitions = parameterDefinitions(name);
    if (!definitions)
        return notFound(u"flow"_s);
    QJsonArray list;
    for (const ParameterDefinition &p : *definitions) {
        const QString defaultValue = QString::fromUtf16(p.defaultValue);
        list.append(QJsonObject{{u"Key"_s, QString::fromUtf16(p.key)},
                                {u"Value"_s, defaultValue},
                                {u"Default"_s, defaultValue},
                                {u"Description"_s, QString::fromUtf16(p.description)},
                                {u"Must"_s, p.must ? u"1"_s : u"0"_s}});
    }
    return VLSimReply::ok({{u"parameterList"_s, list}});
}

VLSimReply createFlowComprehensive(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    const QString name = in.text(u"FlowName"_s).value_or(QString());
    const QString businessId = in.text(u"BusinessId"_s).value_or(QString());
    const QStringList tasks = in.texts(u"Tasks"_s).value_or(QStringList());
    VLSimFields parameters(in.object(u"Parameters"_s).value_or(QJsonObject()));
    const QJsonArray list = parameters.array(u"ParameterList"_s).value_or(QJsonArray());
    if (!in.ok())
        return in.error();
    if (!parameters.ok())
        return parameters.error();
    QHash<QString, QString> values;
    for (const QJsonValue &element : list) {
        if (!element.isObject())
            return wrongType(u"ParameterList"_s);
        VLSimFields parameter(element.toObject());
        const QString key = parameter.text(u"Key"_s).value_or(QString());
        const QString value = parameter.text(u"Value"_s).value_or(QString());
        parameter.text(u"Default"_s);
        parameter.text(u"Description"_s);
        parameter.text(u"Must"_s);
        if (!parameter.ok())
            return parameter.error();
        values.insert(key, value);
    }
    const QList<ParameterDefinition> *definitions = parameterDefinitions(name);
    if (!definitions)
        return notFound(u"flow"_s);
    for (const ParameterDefinition &p : *definitions) {
        const QString key = QString::fromUtf16(p.key);
        if (p.must && values.value(key).isEmpty())
            return VLSimReply::fail(VLSimCode::MissingField, u"The flow parameter %1 is required."_s.arg(key));
    }

    if (name != verifyFlow) {
        VLSimProject *project = ownProject(store, request, businessId);
        if (!project)
            return notFound(u"project"_s);
        if (tasks.isEmpty())
            return missing(u"Tasks"_s);
        for (const QString &taskId : tasks) {
            if (!project->TaskIds.contains(taskId))
                return notFound(u"task"_s);
        }
        QStringList jsonKeys{u"RestoreParams"_s};
        if (name != restoreFlow)
            jsonKeys << u"ParserParams"_s << u"Trans_Tasks"_s;
        if (name == pdfTranslateFlow)
            jsonKeys << u"ConverterParams"_s;
        VLSimFlow probe;
        probe.Parameters = values;
        for (const QString &key : jsonKeys) {
            if (!jsonListParameter(probe, key))
                return VLSimReply::fail(VLSimCode::WrongFieldType,
                                        u"The flow parameter %1 is not a JSON list of objects."_s.arg(key));
        }
        for (const QString &taskId : tasks)
            setTaskStatus(store, *store.projects.task(taskId), statusTranslating);
    }
    const VLSimFlow &flow = addFlow(store, request, name, businessId, tasks, std::move(values));
    return VLSimReply::ok({{u"Result"_s, flow.Id}});
}

VLSimReply getFlowResults(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    const QString id = in.text(u"Id"_s).value_or(QString());
    if (!in.ok())
        return in.error();
    const VLSimFlow *flow = ownFlow(store, request, id);
    if (!flow)
        return notFound(u"flow"_s);
    return VLSimReply::ok({{u"FlowResults"_s, flow->FlowResults}});
}

// ---- api/Progress -----------------------------------------------------------------------

VLSimReply readProgressByFlowId(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    const QString id = in.text(u"Id"_s).value_or(QString());
    if (!in.ok())
        return in.error();
    VLSimFlow *flow = ownFlow(store, request, id);
    if (!flow)
        return notFound(u"flow"_s);
    advance(store, *flow);
    return VLSimReply::ok(progressJson(*flow));
}

VLSimReply readProgressByBusinessId(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    const QString id = in.text(u"Id"_s).value_or(QString());
    if (!in.ok())
        return in.error();
    VLSimFlow *latest = nullptr;
    for (VLSimFlow &flow : store.projects.flows) {
        if (flow.Owner == request.account->Id && flow.BusinessId == id)
            latest = &flow;
    }
    if (!latest)
        return notFound(u"flow"_s);
    advance(store, *latest);
    return VLSimReply::ok(progressJson(*latest));
}

QJsonObject rateJson(const VLSimFlow &flow, bool withParts)
{
    QJsonObject rate{{u"Rate"_s, flow.Rate}, {u"Error"_s, flow.Status != 0 ? u"The flow failed."_s : QString()}};
    if (withParts) {
        QJsonArray parts;
        for (qsizetype i = 0; i < flow.Tasks.size(); ++i)
            parts.append(rateJson(flow, false));
        rate.insert(u"TaskId"_s, parts);
    }
    return rate;
}

VLSimReply readProgress(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    const QString id = in.text(u"Id"_s).value_or(QString());
    if (!in.ok())
        return in.error();
    const VLSimFlow *flow = ownFlow(store, request, id);
    if (!flow)
        return notFound(u"flow"_s);
    return VLSimReply::ok({{u"TaskRates"_s, rateJson(*flow, true)}, {u"Rate"_s, flow->Rate}});
}

VLSimReply getTaskRateById(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    const QString taskId = in.text(u"TaskId"_s).value_or(QString());
    const QString id = in.text(u"Id"_s).value_or(QString());
    if (!in.ok())
        return in.error();
    const VLSimFlow *flow = ownFlow(store, request, id);
    if (!flow || !flow->Tasks.contains(taskId))
        return notFound(u"task of the flow"_s);
    const QJsonObject rate = rateJson(*flow, false);
    return VLSimReply::ok({{u"TaskId"_s, rate}, {u"Rate"_s, flow->Rate}, {u"Error"_s, rate.value(u"Error"_s)}});
}

// ---- api/Import -------------------------------------------------------------------------

VLSimReply runImportMemory(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    const QString memoryId = in.text(u"MemoryId"_s).value_or(QString());
    const QString fileId = in.text(u"FileId"_s).value_or(QString());
    const qint64 src = in.integer(u"SrcLangNo"_s, VLSimFields::Required, VLSimFields::Int64).value_or(0);
    const qint64 tgt = in.integer(u"TgtLangNo"_s, VLSimFields::Required, VLSimFields::Int64).value_or(0);
    if (!in.ok())
        return in.error();
    const VLSimMemory *memory = store.memories.findMemory(memoryId);
    if (!memory || memory->Account != request.account->Account)
        return VLSimReply::fail(VLSimCode::UnknownMemory, u"No such memory."_s);
    if (!ownFile(store, request, fileId))
        return notFound(u"file"_s);
    const VLSimFlow &flow = addFlow(store, request, importFlow, memoryId, {},
                                    {{u"MemoryId"_s, memoryId},
                                     {u"FileId"_s, fileId},
                                     {u"SrcLangNo"_s, QString::number(src)},
                                     {u"TgtLangNo"_s, QString::number(tgt)}});
    return VLSimReply::ok({{u"Result"_s, flow.Id}});
}

// ---- zip --------------------------------------------------------------------------------

struct ZipSourceDeleter
{
    void operator()(zip_source_t *source) const { zip_source_free(source); }
};
using ZipSource = std::unique_ptr<zip_source_t, ZipSourceDeleter>;

} // namespace

QString vlSimSafeEntryName(const QString &name)
{
    QString safe;
    safe.reserve(name.size());
    for (const QChar c : name)
        safe.append(c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f ? u'_' : c);
    safe.replace(u".."_s, u"__"_s);
    safe = safe.trimmed();
    return safe.isEmpty() ? u"untitled"_s : safe;
}

QByteArray vlSimZip(const QList<VLSimZipEntry> &entries)
{
    zip_error_t error;
    zip_error_init(&error);
    ZipSource buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!buffer)
        return {};
    // The archive frees its source when closed; keep ours to read the bytes afterwards.
    zip_source_keep(buffer.get());
    zip_t *archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(buffer.get()); // the reference the archive did not take
        return {};
    }
    QSet<QString> used;
    for (const VLSimZipEntry &entry : entries) {
        QString name = vlSimSafeEntryName(entry.name);
        const qsizetype dot = name.lastIndexOf(u'.');
        const QString stem = dot > 0 ? name.left(dot) : name;
        const QString suffix = dot > 0 ? name.mid(dot) : QString();
        for (int n = 2; used.contains(name.toLower()); ++n)
            name = u"%1 (%2)%3"_s.arg(stem).arg(n).arg(suffix);
        used.insert(name.toLower());
        zip_source_t *data = zip_source_buffer(archive, entry.data.constData(), zip_uint64_t(entry.data.size()), 0);
        if (!data || zip_file_add(archive, name.toUtf8().constData(), data, ZIP_FL_ENC_UTF_8) < 0) {
            if (data)
                zip_source_free(data);
            zip_discard(archive);
            return {};
        }
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return {};
    }
    QByteArray bytes;
    if (zip_source_open(buffer.get()) != 0)
        return {};
    zip_source_seek(buffer.get(), 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(buffer.get());
    zip_source_seek(buffer.get(), 0, SEEK_SET);
    if (size > 0) {
        bytes.resize(size);
        if (zip_source_read(buffer.get(), bytes.data(), zip_uint64_t(size)) != size)
            bytes.clear();
    }
    zip_source_close(buffer.get());
    return bytes;
}

std::optional<QList<VLSimZipEntry>> vlSimUnzip(const QByteArray &bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    zip_t *archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    zip_error_fini(&error);
    if (!archive) {
        if (source)
            zip_source_free(source);
        return std::nullopt;
    }
    QList<VLSimZipEntry> entries;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_file_t *file = zip_stat_index(archive, zip_uint64_t(i), 0, &stat) == 0
                               ? zip_fopen_index(archive, zip_uint64_t(i), 0)
                               : nullptr;
        if (!file) {
            zip_discard(archive);
            return std::nullopt;
        }
        VLSimZipEntry entry;
        entry.name = QString::fromUtf8(stat.name);
        entry.data.resize(qsizetype(stat.size));
        const zip_int64_t read = zip_fread(file, entry.data.data(), stat.size);
        zip_fclose(file);
        if (read != zip_int64_t(stat.size)) {
            zip_discard(archive);
            return std::nullopt;
        }
        entries.append(std::move(entry));
    }
    zip_discard(archive);
    return entries;
}

QByteArray vlSimTranslatedDocument(const QString &fileName, const QByteArray &content, const QString &targetCode,
                                   int restoreMode)
{
    if (!isTextDocument(fileName))
        return content;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(content);
    if (decoder.hasError())
        return content;
    const bool bom = text.startsWith(QChar(0xFEFF));
    if (bom)
        text.remove(0, 1);
    const QString prefix = u"[%1] "_s.arg(targetCode);
    QStringList lines = text.split(u'\n');
    for (QString &line : lines) {
        const bool cr = line.endsWith(u'\r');
        const QString core = cr ? line.chopped(1) : line;
        if (core.trimmed().isEmpty())
            continue;
        const QString end = cr ? u"\r"_s : QString();
        line = restoreMode != 0 ? core + end + u'\n' + prefix + core + end : prefix + core + end;
    }
    return (bom ? QString(QChar(0xFEFF)) : QString()).toUtf8() + lines.join(u'\n').toUtf8();
}

void registerProjectRoutes(VLSimulator &simulator)
{
    struct Route
    {
        const char16_t *controller;
        const char16_t *action;
        VLSimHandler handler;
        VLSimMethod method = VLSimMethod::Post;
    };
    const QList<Route> routes{
        {u"api/Project", u"AddProject", addProject},
        {u"api/Project", u"ReaderZipByProjectId", readerZipByProjectId},
        {u"api/Project", u"RestoreByTaskIdAndMode", restoreByTaskIdAndMode},
        {u"api/Project", u"GetRestoreFileByTaskId", getRestoreFileByTaskId},
        {u"api/Project", u"FindProjectTaskF", findProjectTaskF},
        {u"api/Project", u"GetTaskCount", getTaskCount, VLSimMethod::Get},
        {u"api/Project", u"RemoveProjectByParas", removeProjectByParas},
        {u"api/Project", u"SearchProjectByParas", searchProjectByParas},
        {u"api/Project", u"RemoveProjectInfoByPId", removeProjectInfoByPId},
        {u"api/Project", u"FindCountByQuery", findCountByQuery},
        {u"api/Project", u"RemoveProjectList", removeProjectList},
        {u"api/File", u"UploadFile", uploadFile},
        {u"api/File", u"UploadFileByMd5", uploadFileByMd5},
        {u"api/File", u"DeleteFile", deleteFile},
        {u"api/File", u"DownloadFile", downloadFile},
        {u"api/File", u"DownloadFileInfo", downloadFileInfo},
        {u"api/File", u"Uploading", uploading},
        {u"api/File", u"UploaderStart", uploaderStart},
        {u"api/File", u"UploaderCompleted", uploaderCompleted},
        {u"api/File", u"GetUploaderById", getUploaderById},
        {u"api/Flow", u"CreateFlowComprehensive", createFlowComprehensive},
        {u"api/Flow", u"GetFlowParameterByFlowName", getFlowParameterByFlowName},
        {u"api/Flow", u"GetFlowResults", getFlowResults},
        {u"api/Progress", u"ReadProgressByFlowId", readProgressByFlowId},
        {u"api/Progress", u"ReadProgressByBusinessId", readProgressByBusinessId},
        {u"api/Progress", u"ReadProgress", readProgress},
        {u"api/Progress", u"GetTaskRateById", getTaskRateById},
        {u"api/Import", u"RunImportMemory", runImportMemory},
    };
    for (const Route &route : routes)
        simulator.addRoute(VLSimHost::Main, QString::fromUtf16(route.controller), QString::fromUtf16(route.action),
                           route.handler, VLSimAccess::Passport, route.method);
}
