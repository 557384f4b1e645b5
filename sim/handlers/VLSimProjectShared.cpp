/*
 * Helpers shared by the simulated project controllers. They turn stored files, projects, tasks and
 * flows into the JSON field sets that replies carry, limit record lookups to the requesting
 * account, and drive the simulated flows. addFlow stores a flow with a poll count and fail status
 * taken from the store's settings. Each progress read calls advance, which raises Rate until the
 * last poll and then either fails the flow's tasks or runs its finishers. The translation finisher
 * calls restoreTask, which writes each task's restored file from its source through
 * vlSimTranslatedDocument, and setTaskStatus keeps the owning project's Status in step with its
 * tasks.
 */
#include "VLSimProjectShared.h"

#include "VLSimCodes.h"
#include "VLSimRequest.h"
#include "VLSimStore.h"
#include "VLSimZip.h"
#include "VLSimulator.h"
#include "VLSimProjectHandlers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QStringDecoder>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace VLSimProjects {

QString stamp(const QDateTime &time)
{
    // Local time to the second, with no zone suffix and no fraction.
    return time.toString(u"yyyy-MM-dd'T'HH:mm:ss"_s);
}

QString newId(VLSimStore &store, const QString &kind)
{
    // The number comes from the store's counter for this kind, and the reply carries it as decimal
    // text.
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
    // Abort mode rejects characters outside the alphabet. Re-encoding and comparing also rejects
    // anything the decoder took loosely. For example "QQ" decodes to "A" but re-encodes as "QQ==",
    // so it fails. A character outside Latin-1 becomes '?' in toLatin1 and fails as well.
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
    // Unknown ids and other accounts' ids both give null, so callers cannot tell the two cases
    // apart.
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
    // A task has no owner field. It belongs to the account whose project it belongs to, so a task
    // whose project no longer resolves also answers as unknown.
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
    // Extension keeps the dot and takes only the last suffix: "a.tar.gz" gives ".gz", and a name
    // with no dot gives "".
    const qsizetype dot = file.Name.lastIndexOf(u'.');
    // Code repeats the Id. Size is the content's byte count sent as a JSON number. Type and State
    // are always 0.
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
    // Only the fields the simulator stores vary. Counts, prices and flags are fixed, and RunDate
    // and ModfiyDate repeat CreateDate.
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
    // The project may be gone. CompanyKey is then empty rather than the whole task failing to
    // render.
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
    // FileInfo and RestoreFileInfo appear only when their file resolves. A task whose restored
    // file has not been written yet therefore carries no RestoreFileInfo.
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
    // Follows the project's TaskIds order and silently skips ids that no longer resolve.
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
    // A present but empty content still goes through the splice below and gives Result "".
    if (!content)
        return VLSimReply::ok(object);
    // The base64 text goes into the written envelope where a marker stands: held in a JSON
    // object it would be copied three times, twice as UTF-16, and a 100 MiB file would keep
    // the simulator busy for longer than a client waits for the first byte of a reply.
    static const QString marker = u"\u0001velora-sim-result\u0001"_s;
    static const QByteArray written = [] {
        // `list` is the compact JSON array holding only the marker. Dropping its first and last
        // byte (the brackets) leaves the marker's quoted, escaped form, exactly as it will appear
        // in the serialized body.
        const QByteArray list = QJsonDocument(QJsonArray{marker}).toJson(QJsonDocument::Compact);
        return list.mid(1, list.size() - 2);
    }();
    object.insert(u"Result"_s, marker);
    VLSimReply reply = VLSimReply::ok(object);
    // The control characters in the marker keep ordinary field text from matching it.
    const qsizetype at = reply.body.indexOf(written);
    // If the envelope writer did not emit the marker as expected, the file cannot be embedded, and
    // the reply becomes a 500.
    if (at < 0)
        return VLSimReply::json({{u"Message"_s, u"The reply could not be written."_s}}, 500);
    const QByteArray base64 = content->toBase64();
    QByteArray body;
    body.reserve(reply.body.size() + base64.size());
    // The body is spliced from three parts: the bytes before the marker, the base64 in quotes, and
    // the bytes after it. Base64 contains no quote or backslash, so it needs no JSON escaping.
    body.append(reply.body.constData(), at);
    body.append('"').append(base64).append('"');
    body.append(reply.body.constData() + at + written.size(), reply.body.size() - at - written.size());
    reply.body = std::move(body);
    return reply;
}

// ---- translation ------------------------------------------------------------------------

bool isTextDocument(const QString &fileName)
{
    // The suffix after the last dot is matched without regard to case. "Notes.TXT" counts as text;
    // "a.txt.zip" and "README" do not.
    static const QSet<QString> suffixes{u"txt"_s, u"text"_s, u"md"_s};
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot >= 0 && suffixes.contains(fileName.mid(dot + 1).toLower());
}

void projectStatusFromTasks(VLSimStore &store, VLSimProject &project)
{
    // A single failed task fails the project, even while others are still running. Otherwise the
    // project is finished only when every task is. Example: statuses 900 and 100 give 100, and 900
    // and 450 give 450. A project with no resolvable tasks counts as finished, because allFinished
    // starts true.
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
    // Task status changes made here recompute the owning project's Status. A task without a
    // project just takes the new value.
    task.Status = status;
    if (VLSimProject *project = store.projects.project(task.ProjectId))
        projectStatusFromTasks(store, *project);
}

// Writes the task's restored file anew from its source.
void restoreTask(VLSimStore &store, VLSimTask &task, const QString &targetCode, int restoreMode)
{
    const VLSimFile *source = store.projects.file(task.SourceFileId);
    // Without a source file the task is left as it was, status included.
    if (!source)
        return;
    // An empty code falls back to the task's target language number. With TgtLangNo 2, lines are
    // prefixed "[2] ".
    const QString code = targetCode.isEmpty() ? QString::number(task.TgtLangNo) : targetCode;
    QByteArray content = vlSimTranslatedDocument(source->Name, source->Content, code, restoreMode);
    // In random mode the translation is replaced by bytes of the same length. They are seeded from
    // the task id's hash, so the same task gets the same bytes on every restore.
    if (store.randomDocuments) {
        content = QByteArray(source->Content.size(), Qt::Uninitialized);
        QRandomGenerator generator(quint32(qHash(task.Id)));
        const qsizetype words = content.size() / qsizetype(sizeof(quint32));
        // fillRange writes whole 32-bit words, and the loop tops up the 0 to 3 trailing bytes one
        // by one. Example: 10 bytes take 2 words (8 bytes) and then 2 single bytes.
        generator.fillRange(reinterpret_cast<quint32 *>(content.data()), words);
        for (qsizetype i = words * qsizetype(sizeof(quint32)); i < content.size(); ++i)
            content[i] = char(generator.generate() & 0xFF);
    }
    VLSimFile *restored = store.projects.file(task.RestoreFileId);
    // The restored file is created on the first restore only. Later restores overwrite its content
    // and date under the same id.
    if (!restored) {
        VLSimFile file;
        file.Id = newId(store, u"file"_s);
        // The copy takes the source's owner, so ownFile lets the same account fetch the result.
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
    // Marks the task finished, which also recomputes the project's Status.
    setTaskStatus(store, task, statusFinished);
}

// A flow parameter that holds a JSON array of objects as text; nullopt when it does not.
std::optional<QJsonArray> jsonListParameter(const VLSimFlow &flow, const QString &key)
{
    QJsonParseError error;
    // A missing key reads as empty text, which fails to parse, so the result is nullopt.
    const QJsonDocument document = QJsonDocument::fromJson(flow.Parameters.value(key).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    for (const QJsonValue &element : document.array()) {
        // A single non-object element makes the whole list unusable, rather than just that element
        // being skipped.
        if (!element.isObject())
            return std::nullopt;
    }
    return document.array();
}

QJsonObject entryForTask(const std::optional<QJsonArray> &list, const QString &idKey, const QString &taskId)
{
    if (list) {
        for (const QJsonValue &element : *list) {
            // Ids are compared as strings, so an id sent as a JSON number reads as "" and never
            // matches. When ids repeat, the first entry wins.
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
        // RestoreParams entries are keyed "TaskID", while Trans_Tasks entries are keyed "TaskId".
        const QJsonObject restore = entryForTask(restoreList, u"TaskID"_s, taskId);
        // The target code comes from RestoreParams' TgtLang first, then from Trans_Tasks'
        // TgtLangCode, and finally, inside restoreTask, from the task's language number.
        QString code = restore.value(u"TgtLang"_s).toString();
        if (code.isEmpty())
            code = entryForTask(taskList, u"TaskId"_s, taskId).value(u"TgtLangCode"_s).toString();
        // A missing RestoreMode reads as 0, which gives a translated document rather than a
        // bilingual one.
        restoreTask(store, *task, code, restore.value(u"RestoreMode"_s).toInt());
    }
}

// The file check's findings, one per checked file, as the service reports them.
void finishVerification(VLSimStore &store, VLSimFlow &flow)
{
    const QString sourceLanguage = flow.Parameters.value(u"verity_src_lang"_s);
    QJsonArray outs;
    // Ids are taken from the comma-joined parameter in order, and empty segments are dropped, so
    // "5,,7" checks 5 and 7.
    for (const QString &fileId : flow.Parameters.value(u"verity_files"_s).split(u',', Qt::SkipEmptyParts)) {
        const VLSimFile *file = store.projects.file(fileId);
        QJsonObject out{{u"FileId"_s, fileId}, {u"Result"_s, false}, {u"Error"_s, QJsonValue::Null}};
        // The checks run in order, and the first that applies decides. A file that is unknown or
        // not the flow owner's gets the NotFound code as text, and an empty file gets 11199. A
        // file with no language, or with the flow's source language, passes. Any other file stays
        // at Result false with a null Error.
        if (!file || file->Owner != flow.Owner)
            out.insert(u"Error"_s, QString::number(VLSimCode::NotFound));
        else if (file->Content.isEmpty())
            out.insert(u"Error"_s, u"11199"_s);
        else if (file->Language.isEmpty() || file->Language == sourceLanguage)
            out.insert(u"Result"_s, true);
        outs.append(out);
    }
    const QJsonObject result{{u"VerificationOuts"_s, outs}};
    // The findings are stored as compact JSON text under the flow's name.
    flow.FlowResults.insert(verifyFlow, QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Compact)));
}

// One progress read: the flow moves one step on, and ends on its last one.
void advance(VLSimStore &store, VLSimFlow &flow)
{
    // An ended flow is frozen, so later reads change nothing.
    if (flow.Ended)
        return;
    ++flow.Polls;
    if (flow.Polls < flow.PollsToEnd) {
        // Rate is the integer percentage of polls done. With PollsToEnd 4, reads give 25, 50 and
        // 75, and the fourth read ends the flow at 100.
        flow.Rate = flow.Polls * 100 / flow.PollsToEnd;
        return;
    }
    flow.Ended = true;
    // On a configured failure the flow ends with Rate left at its last value, its tasks fail, and
    // no finisher runs.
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
    // Runs after the built-in finisher, for any flow name. A name with no registered finisher
    // yields an empty function, which the if skips.
    if (const auto finisher = store.projects.flowFinishers.value(flow.FlowName))
        finisher(store, flow);
}

QJsonObject progressJson(const VLSimFlow &flow)
{
    // Only advance's failure path sets a nonzero Status here. Each task entry repeats the flow's
    // Rate, Status and error, with one partial step.
    const QString error = flow.Status != 0 ? u"The flow failed."_s : QString();
    QJsonArray tasks;
    for (const QString &taskId : flow.Tasks) {
        const QJsonObject step{{u"PartialStepIndex"_s, 0}, {u"Error"_s, error},        {u"Id"_s, taskId},
                               {u"Rate"_s, flow.Rate},     {u"Status"_s, flow.Status}, {u"Percent"_s, flow.Rate}};
        tasks.append(QJsonObject{{u"BusinessId"_s, flow.BusinessId},
                                 {u"Error"_s, error},
                                 {u"Id"_s, taskId},
                                 {u"Rate"_s, flow.Rate},
                                 {u"Status"_s, flow.Status},
                                 {u"PartialProgresses"_s, QJsonArray{step}}});
    }
    return {{u"BusinessId"_s, flow.BusinessId}, {u"Error"_s, error},         {u"Id"_s, flow.Id}, {u"Rate"_s, flow.Rate},
            {u"Status"_s, flow.Status},         {u"TaskProgresses"_s, tasks}};
}

// ---- flow parameters --------------------------------------------------------------------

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
    // The PDF list is the translate list with ConverterParams made required and given no default.
    // This relies on ConverterParams staying the first entry of translate.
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
    // Flow names without definitions, importFlow among them, get nullptr.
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
    // The max keeps a zero or negative poll setting from producing a flow that never ends.
    flow.PollsToEnd = std::max(1, store.projects.progressPolls);
    flow.FailStatus = store.projects.progressFailStatus;
    store.projects.flows.push_back(std::move(flow));
    // Returns the element held in the store, so edits by the caller change the stored flow.
    return store.projects.flows.back();
}

void addActions(VLSimulator &simulator, const QString &controller, const QList<Action> &actions)
{
    // Every action goes on the main host and needs a signed-in account. The method is Post unless
    // the Action says otherwise.
    for (const Action &action : actions)
        simulator.addRoute(VLSimHost::Main, controller, QString::fromUtf16(action.name), action.handler,
                           VLSimAccess::Passport, action.method);
}

} // namespace VLSimProjects

using namespace VLSimProjects;

QByteArray vlSimTranslatedDocument(const QString &fileName, const QByteArray &content, const QString &targetCode,
                                   int restoreMode)
{
    if (!isTextDocument(fileName))
        return content;
    // Stateless decoding means any invalid UTF-8 sets hasError, and the original bytes are then
    // returned unchanged.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(content);
    if (decoder.hasError())
        return content;
    // The byte order mark is taken off so that the first line's prefix goes after it, and it is
    // put back in front of the result.
    const bool bom = text.startsWith(QChar(0xFEFF));
    if (bom)
        text.remove(0, 1);
    const QString prefix = u"[%1] "_s.arg(targetCode);
    QStringList lines = text.split(u'\n');
    for (QString &line : lines) {
        // A trailing CR is kept apart and restored, so CRLF files stay CRLF. Lines that are empty
        // or whitespace-only are left exactly as they were.
        const bool cr = line.endsWith(u'\r');
        const QString core = cr ? line.chopped(1) : line;
        if (core.trimmed().isEmpty())
            continue;
        const QString end = cr ? u"\r"_s : QString();
        // Example with code "fr": "Hello\r" becomes "[fr] Hello\r" in mode 0. In any other mode it
        // becomes "Hello\r\n[fr] Hello\r", source line first.
        line = restoreMode != 0 ? core + end + u'\n' + prefix + core + end : prefix + core + end;
    }
    return (bom ? QString(QChar(0xFEFF)) : QString()).toUtf8() + lines.join(u'\n').toUtf8();
}
