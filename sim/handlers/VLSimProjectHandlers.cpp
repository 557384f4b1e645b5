/*
 * Handles project actions for the signed-in account. These are creating a project with one task
 * per uploaded file, listing and counting projects, packaging restored files, restoring a task and
 * removing projects. AddProject appends tasks and the project to the store, and later lookups go
 * through ownProject, ownTask and ownFile, so an account reaches only its own data.
 * SearchProjectByParas and FindCountByQuery both filter through ProjectFilter and
 * matchingProjects, which lists projects newest first. Removal checks every id first, then gathers
 * the affected tasks and restored files before erasing anything.
 */
#include "VLSimProjectShared.h"
#include "VLSimProjectHandlers.h"

#include "VLSimCodes.h"
#include "VLSimFields.h"
#include "VLSimRequest.h"
#include "VLSimStore.h"
#include "VLSimZip.h"
#include "VLSimulator.h"

#include <QJsonDocument>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace VLSimProjects;

namespace {

VLSimReply addProject(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    // The nested Project object gets its own VLSimFields, so its errors are reported only after
    // the top-level fields have passed.
    VLSimFields project(in.object(u"Project"_s).value_or(QJsonObject()));
    const QStringList fileIds = in.texts(u"FileList"_s).value_or(QStringList());
    const qint32 srcLanguage = qint32(in.integer(u"SrcLanguage"_s, VLSimFields::Optional).value_or(0));
    const QList<qint32> tgtLanguage = in.integers(u"TgtLanguage"_s, VLSimFields::Optional).value_or(QList<qint32>());
    const QStringList memoryIds = in.texts(u"MemoryId"_s, VLSimFields::Optional).value_or(QStringList());
    const QStringList mails = in.texts(u"Mails"_s, VLSimFields::Optional).value_or(QStringList());
    // GlossaryId, MinMatchRate and RestoreMode at the top level are read only so that a wrongly
    // typed value is refused; their values are not stored.
    in.array(u"GlossaryId"_s, VLSimFields::Optional);
    in.integer(u"MinMatchRate"_s, VLSimFields::Optional);
    in.integer(u"RestoreMode"_s, VLSimFields::Optional);
    // An empty FileList is reported only when nothing else failed, so an earlier error is the one
    // returned.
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
    // Account is type-checked and then ignored, because ownership comes from the passport below.
    project.text(u"Account"_s, VLSimFields::Optional);
    if (!project.ok())
        return project.error();
    // IsPublic is checked by hand: absent or null means false, a boolean is taken as is, and any
    // other type, such as the string "true", is refused.
    const QJsonValue isPublic = in.object(u"Project"_s).value_or(QJsonObject()).value(u"IsPublic"_s);
    if (!isPublic.isUndefined() && !isPublic.isNull() && !isPublic.isBool())
        return wrongType(u"IsPublic"_s);
    created.IsPublic = isPublic.toBool();

    QList<const VLSimFile *> files;
    // Every file is checked before anything is stored, so one unknown or foreign id leaves the
    // store unchanged.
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
        // Each task takes only the first target language; with no TgtLanguage it gets 0.
        task.TgtLangNo = tgtLanguage.value(0);
        created.TaskIds.append(task.Id);
        filesJson.append(fileFields(*file));
        store.projects.tasks.push_back(std::move(task));
    }
    // The project is stored after its tasks, and the task JSON is built afterwards from the stored
    // tasks, each of which was pushed just above.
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
    // Tasks that are gone or have no restored file are skipped, so the archive holds only the
    // files restored so far.
    for (const QString &taskId : project->TaskIds) {
        const VLSimTask *task = store.projects.task(taskId);
        const VLSimFile *restored = task ? store.projects.file(task->RestoreFileId) : nullptr;
        if (restored)
            entries.append({restored->Name, restored->Content});
    }
    VLSimFile archive;
    // The archive is named after the project name as passed through vlSimSafeEntryName, plus
    // ".zip".
    archive.Name = vlSimSafeEntryName(project->PName) + u".zip"_s;
    archive.CreateDate = QDateTime::currentDateTime();
    // Nothing restored yet: an empty Result, which the client reads as no archive.
    if (!entries.isEmpty()) {
        archive.Content = vlSimZip(entries);
        // An empty result from vlSimZip while entries exist is the failure case and yields a 500
        // with a message.
        if (archive.Content.isEmpty())
            return VLSimReply::json({{u"Message"_s, u"The archive could not be made."_s}}, 500);
    }
    QJsonObject fields = fileFields(archive);
    // The archive has no store id of its own, so the project id takes its place in the reply.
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
    // A task with no restored file is answered as not found, so restoring needs an earlier
    // translation. Mode defaults to 0.
    if (!task || task->RestoreFileId.isEmpty())
        return notFound(u"translated task"_s);
    restoreTask(store, *task, task->TgtLangCode, mode);
    return VLSimReply::ok();
}

std::optional<QDate> searchDate(const QString &text)
{
    // Accepts a bare yyyy-MM-dd date, or a date-time with a T or a space before the time, and
    // keeps only the date part. Anything else gives nothing.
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

// A zero number, an empty text or an unset date or domain adds no condition, so a default filter
// matches every project.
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
        // Every set criterion must hold. With from set to a day D and until set to D plus one day,
        // only projects created on D pass, because until is exclusive.
        if ((projectType && project.ProjectType != projectType) || (from && created < *from)
            || (until && created >= *until) || (domain && project.Domain != *domain)
            || (srcLangNo && project.SrcLanguage != srcLangNo)
            || (tgtLangNo && !project.TgtLanguage.contains(tgtLangNo)) || (status && project.Status != status))
            return false;
        // The text matches the project name, or failing that, the name of any of the project's
        // tasks, ignoring case.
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
    // Projects are appended as they are created, so walking backwards lists the newest first. The
    // pointers stay valid only until the projects list changes.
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
    // The parsed date is assigned inside the test, and a non-empty value that searchDate rejects
    // is reported as a wrong type.
    if (!start.isEmpty() && !(filter.from = searchDate(start)))
        in.wrongType(u"StartCreateDate"_s);
    if (!end.isEmpty() && !(filter.until = searchDate(end)))
        in.wrongType(u"EndCreateDate"_s);
    // Domain arrives as text and must parse as a whole integer: "12" filters on 12, and "x" is
    // refused.
    if (!domain.isEmpty()) {
        bool ok = false;
        filter.domain = domain.toLongLong(&ok);
        if (!ok)
            in.wrongType(u"Domain"_s);
    }
    if (!in.ok())
        return in.error();
    // Paging is clamped only after validation: page 0 reads as 1, a page size below 1 becomes 10,
    // and one above 1000 becomes 1000. Page 2 of size 10 shows matches 10 to 19.
    page = std::max<qint64>(page, 1);
    pageSize = pageSize < 1 ? 10 : std::min<qint64>(pageSize, 1000);

    const QList<const VLSimProject *> matching = matchingProjects(store, request, filter);
    QJsonArray pageList;
    for (qint64 i = (page - 1) * pageSize; i < matching.size() && i < page * pageSize; ++i) {
        const VLSimProject &project = *matching.at(i);
        pageList.append(
            QJsonObject{{u"Project"_s, projectJson(project)}, {u"TaskFileL"_s, taskFilesOf(store, project)}});
    }
    const QJsonObject data{{u"ProjectList"_s, pageList},
                           {u"ErrorResult"_s, QString()},
                           {u"Result"_s, 0},
                           {u"ServiceCode"_s, 0}};
    // RecordCount is the number of all matches, not the size of this page.
    return VLSimReply::ok({{u"RecordCount"_s, matching.size()}, {u"JsonData"_s, data}});
}

VLSimReply findCountByQuery(const VLSimRequest &request, VLSimStore &store)
{
    VLSimFields in(request);
    ProjectFilter filter;
    filter.text = in.text(u"Seartxt"_s, VLSimFields::Optional).value_or(QString()).trimmed();
    in.text(u"CompanyKey"_s, VLSimFields::Optional);
    in.text(u"Account"_s, VLSimFields::Optional);
    // Most fields are only type-checked here, with other types than in SearchProjectByParas: dates
    // as integers and TgtLangNo as any number. Only the text, source language and status narrow
    // the count.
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
    // The count is sent as a string.
    return VLSimReply::ok({{u"Result"_s, QString::number(matchingProjects(store, request, filter).size())}});
}

// Removes the projects with their tasks and restored files; the uploads stay.
void removeProjects(VLSimStore &store, const QStringList &ids)
{
    auto &data = store.projects;
    // Ids are gathered before any erase, because the project and task pointers point into the
    // containers about to change.
    QSet<QString> restoredFiles;
    QSet<QString> tasks;
    for (const QString &id : ids) {
        // Unknown ids are simply skipped here; removeOwnProjects has already rejected them.
        if (const VLSimProject *project = data.project(id)) {
            for (const QString &taskId : project->TaskIds) {
                tasks.insert(taskId);
                if (const VLSimTask *task = data.task(taskId))
                    restoredFiles.insert(task->RestoreFileId);
            }
        }
    }
    const QSet<QString> projectIds(ids.begin(), ids.end());
    // Each container is compacted with erase-remove. Uploaded source files stay, because only
    // restored file ids are in the set.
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
    // Every id is checked before any removal. An empty list passes and removes nothing, and a
    // repeated id is harmless because removal works on sets.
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
    // PId names a single project, which then goes through the same all-or-nothing removal as a
    // list.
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
    // Counts each task whose project belongs to the account; a task whose project is gone or
    // foreign adds nothing.
    for (const VLSimTask &task : store.projects.tasks)
        count += ownProject(store, request, task.ProjectId) != nullptr;
    return VLSimReply::ok({{u"Result"_s, QString::number(count)}});
}

} // namespace

void registerProjectRoutes(VLSimulator &simulator)
{
    // GetTaskCount is the one action given VLSimMethod::Get; the rest use the default of
    // addActions.
    addActions(simulator, u"api/Project"_s,
               {
                   {u"AddProject", addProject},
                   {u"ReaderZipByProjectId", readerZipByProjectId},
                   {u"RestoreByTaskIdAndMode", restoreByTaskIdAndMode},
                   {u"GetRestoreFileByTaskId", getRestoreFileByTaskId},
                   {u"FindProjectTaskF", findProjectTaskF},
                   {u"GetTaskCount", getTaskCount, VLSimMethod::Get},
                   {u"RemoveProjectByParas", removeProjectByParas},
                   {u"SearchProjectByParas", searchProjectByParas},
                   {u"RemoveProjectInfoByPId", removeProjectInfoByPId},
                   {u"FindCountByQuery", findCountByQuery},
                   {u"RemoveProjectList", removeProjectList},
               });
}
