/*
 * Builds history-test data on two sides: a client model signed in as the simulator's demo user,
 * translating English (No 1) to Chinese (No 2); project records shaped like a server listing, made
 * only in memory; and projects written straight into the simulator's store. The store projects use
 * the same language numbers as the signed-in model. Each store project also comes back with the
 * task records the client would hold for it.
 */
#pragma once

#include "VLFreshModel.h"
#include "VLSimFixture.h"

#include "api/records/VLProjectRecords.h"
#include "app/state/VLMainDataModel.h"
#include "app/state/VLUserSetting.h"

#include <QList>
#include <QString>
#include <QStringList>

// A fresh model with the simulator's demo user signed in, English to Chinese, no compare.
inline VLMainDataModel *historySignedInModel(const VLSimOptions &options = {})
{
    VLMainDataModel *model = freshModel();
    VLUserInfo user;
    user.Account = options.demoAccount;
    user.Email = options.demoEmail;
    user.Companykey = QStringLiteral("company-1");
    model->updateCurrentUser(user);
    // The languages and compare setting are set on the model's own shared setting object, so the
    // returned model carries them.
    const std::shared_ptr<VLUserSetting> setting = model->userSetting();
    VLLanguage source;
    source.Code = QStringLiteral("en");
    source.No = 1;
    VLLanguage target;
    target.Code = QStringLiteral("zh");
    target.No = 2;
    setting->setSourceLanguage(source);
    setting->setDestinationLanguage(target);
    setting->setCompareSetting(0);
    return model;
}

// A project record as the server lists it, with tasks of the given states.
inline SearchPTask projectRecord(const QString &id, const QString &name, const QList<qint32> &taskStates)
{
    SearchPTask project;
    VLProject info;
    info.Id = id;
    info.PName = name;
    project.Project = info;
    QList<TaskFile> tasks;
    for (qsizetype i = 0; i < taskStates.size(); ++i) {
        VLTask task;
        // For id "p" and states {900, 0} the tasks get ids "p-t0" and "p-t1", names "task 0.docx"
        // and "task 1.docx", and original files "p-f0" and "p-f1". An empty list gives a project
        // with no tasks.
        task.Id = QStringLiteral("%1-t%2").arg(id).arg(i);
        task.PId = id;
        task.TaskName = QStringLiteral("task %1.docx").arg(i);
        task.OriginalFile = QStringLiteral("%1-f%2").arg(id).arg(i);
        task.Status = taskStates.at(i);
        TaskFile file;
        file.TaskInfo = task;
        tasks.append(file);
    }
    project.TaskFileL = tasks;
    return project;
}

// One project of the demo account in the simulator's store, one finished task per document,
// each already translated once (so that a restore has something to start from).
struct VLSimProjectFixture
{
    QString projectId;
    QStringList taskIds;
    QStringList fileIds;
    QList<TaskFile> taskFiles;
};

inline VLSimProjectFixture addSimProject(VLSimFixture &fixture, const QString &name,
                                         const QList<std::pair<QString, QByteArray>> &documents)
{
    VLSimStore &store = fixture.store();
    // The demo account must already be in the store, since its Id and Account are read without a
    // check.
    const VLSimAccount *account = store.findAccount(fixture.sim().options().demoAccount);
    VLSimProjectFixture made;
    VLSimProject project;
    project.Id = QString::number(store.nextId(QStringLiteral("project")));
    project.Owner = account->Id;
    project.PName = name;
    project.Account = account->Account;
    project.CreateDate = QDateTime::currentDateTime();
    project.Status = 900;
    project.SrcLanguage = 1;
    project.TgtLanguage = {2};
    made.projectId = project.Id;
    for (const auto &[fileName, content] : documents) {
        VLSimFile source;
        source.Id = QString::number(store.nextId(QStringLiteral("file")));
        source.Owner = account->Id;
        source.Name = fileName;
        source.Content = content;
        source.CreateDate = QDateTime::currentDateTime();
        // The restored file copies the source's name and content under a new id, so the task's
        // restore has a file to start from. It is stored but not listed in fileIds.
        VLSimFile restored = source;
        restored.Id = QString::number(store.nextId(QStringLiteral("file")));
        VLSimTask task;
        task.Id = QString::number(store.nextId(QStringLiteral("task")));
        task.ProjectId = project.Id;
        task.SourceFileId = source.Id;
        task.RestoreFileId = restored.Id;
        task.TaskName = fileName;
        task.SrcLangNo = 1;
        task.TgtLangNo = 2;
        task.Status = 900;
        task.TgtLangCode = QStringLiteral("zh");
        project.TaskIds.append(task.Id);
        made.taskIds.append(task.Id);
        made.fileIds.append(source.Id);

        // This client-side record matches the store task's id, project and language numbers, and
        // its OriginalFile is the source file id, not the restored one.
        VLTask info;
        info.Id = task.Id;
        info.PId = project.Id;
        info.OriginalFile = source.Id;
        info.TaskName = fileName;
        info.Status = 900;
        info.SrcLangNo = 1;
        info.TgtLangNo = 2;
        TaskFile taskFile;
        taskFile.TaskInfo = info;
        made.taskFiles.append(taskFile);

        // The moves come after every id has been copied into made and the VLTask, since they leave
        // source, restored and task unusable.
        store.projects.files.push_back(std::move(source));
        store.projects.files.push_back(std::move(restored));
        store.projects.tasks.push_back(std::move(task));
    }
    // The project is stored last, once TaskIds holds every task from the loop.
    store.projects.projects.push_back(std::move(project));
    return made;
}
