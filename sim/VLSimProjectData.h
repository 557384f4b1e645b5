#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <deque>
#include <functional>

class VLSimStore;

// A stored file: an upload, or the restored (translated) result of a task.
struct VLSimFile
{
    QString Id;
    QString Owner;      // account Id
    QString Name;       // as the uploader gave it; never used as a path
    QByteArray Content; // the decoded bytes
    QDateTime CreateDate;
    // Language the file-check flow reports for the file; empty: it matches any source.
    QString Language;

    // "txt" for "a.b.TXT"; "" when there is none.
    QString extension() const
    {
        const qsizetype dot = Name.lastIndexOf(u'.');
        return dot < 0 ? QString() : Name.mid(dot + 1).toLower();
    }
    QString md5() const
    {
        return QString::fromLatin1(QCryptographicHash::hash(Content, QCryptographicHash::Md5).toHex());
    }
};

// A chunked upload in progress ("UploaderStart" … "UploaderCompleted").
struct VLSimUpload
{
    QString Id;
    QString Owner;
    QString MD5;
    qint64 Length = 0;
    QByteArray Received;
};

// One task, one per file of a project.
struct VLSimTask
{
    QString Id;
    QString ProjectId;
    QString SourceFileId;  // the uploaded file the task translates
    QString RestoreFileId; // the translated file, once a translation or restore flow has run
    QString TaskName;      // the source file's name
    qint32 SrcLangNo = 0;
    qint32 TgtLangNo = 0;
    qint32 Status = 100; // 100 translating, 900 finished, 450 failed
    // What the last translation or restore used, so that a restore by mode can repeat it.
    QString TgtLangCode;
    qint32 RestoreMode = 0;
};

struct VLSimProject
{
    QString Id;
    QString Owner; // account Id
    QString PName;
    QString ProjectNum;
    QString Account;
    QString CompanyKey;
    QString CreateIP;
    qint32 ProjectType = 0;
    qint64 Domain = 0;
    qint32 MinMatchRate = 0;
    qint32 RestoreMode = 0;
    bool IsPublic = false;
    qint32 SrcLanguage = 0;
    QList<qint32> TgtLanguage;
    QStringList MemoryId;
    QStringList Mails;
    QDateTime CreateDate;
    qint32 Status = 100; // 100 translating, 900 finished, 450 failed
    QStringList TaskIds; // in the order of the files it was created with
};

// A flow run: created, then advanced one step by every progress read until it ends.
struct VLSimFlow
{
    QString Id;
    QString Owner;
    QString FlowName;
    QString BusinessId;
    QStringList Tasks;
    QHash<QString, QString> Parameters; // Key → Value as the client sent them
    int Polls = 0;
    int PollsToEnd = 3;
    int FailStatus = 0; // not 0: the last poll reports this Status instead of Rate 100
    qint32 Rate = 0;
    qint32 Status = 0;
    bool Ended = false;
    QJsonObject FlowResults; // filled when the flow ends
};

struct VLSimProjectData
{
    std::deque<VLSimFile> files;
    std::deque<VLSimUpload> uploads;
    std::deque<VLSimProject> projects; // oldest first
    std::deque<VLSimTask> tasks;
    std::deque<VLSimFlow> flows;

    // Progress reads a new flow takes to report its end, and the Status it then ends with
    // (0: it succeeds with Rate 100). Read when a flow is created.
    int progressPolls = 3;
    int progressFailStatus = 0;

    // Run when a flow of that name ends successfully, after the flow's own work (the memory
    // import adds its sentence pairs here).
    QHash<QString, std::function<void(VLSimStore &, VLSimFlow &)>> flowFinishers;

    // Null when absent. Pointers stay valid until an element of that list is removed.
    VLSimFile *file(const QString &id) { return findById(files, id); }
    VLSimTask *task(const QString &id) { return findById(tasks, id); }
    VLSimProject *project(const QString &id) { return findById(projects, id); }
    VLSimFlow *flow(const QString &id) { return findById(flows, id); }
    VLSimUpload *upload(const QString &id) { return findById(uploads, id); }

    // The uploaded file a task works on.
    VLSimFile *sourceFileOfTask(const QString &taskId)
    {
        VLSimTask *t = task(taskId);
        return t ? file(t->SourceFileId) : nullptr;
    }

private:
    template <class List>
    static typename List::value_type *findById(List &list, const QString &id)
    {
        const auto it = std::find_if(list.begin(), list.end(), [&](const auto &e) { return e.Id == id; });
        return it == list.end() ? nullptr : &*it;
    }
};
