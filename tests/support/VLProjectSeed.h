#pragma once

// Projects of the demo account put straight into the simulator's store, for the file pages'
// tests: their creation days, language pairs and tasks as given. Header-only.

#include "VLSimFixture.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct VLSeedProject
{
    QString name;
    QDateTime created = QDateTime::currentDateTime();
    qint32 srcLangNo = 1;
    qint32 tgtLangNo = 2;
    // One finished task per name; "" gives a task without a name; none, a project without tasks.
    QStringList taskNames = {QStringLiteral("document.txt")};
    // Each task's document: the simulator cuts it into the task's sentences.
    QByteArray text = "One sentence. Another one.";
};

struct VLSeededProject
{
    QString id;
    QStringList taskIds;
};

// Adds the projects in the order given: the service lists the last one first.
inline QList<VLSeededProject> vlSeedProjects(VLSimFixture &fixture, const QList<VLSeedProject> &projects)
{
    VLSimStore &store = fixture.store();
    const VLSimAccount *account = store.findAccount(fixture.sim().options().demoAccount);
    QList<VLSeededProject> made;
    for (const VLSeedProject &seed : projects) {
        VLSimProject project;
        project.Id = QString::number(store.nextId(QStringLiteral("project")));
        project.Owner = account->Id;
        project.PName = seed.name;
        project.Account = account->Account;
        project.ProjectType = 6;
        project.CreateDate = seed.created;
        project.Status = 900;
        project.SrcLanguage = seed.srcLangNo;
        project.TgtLanguage = {seed.tgtLangNo};
        VLSeededProject ids{project.Id, {}};
        for (const QString &taskName : seed.taskNames) {
            VLSimFile source;
            source.Id = QString::number(store.nextId(QStringLiteral("file")));
            source.Owner = account->Id;
            source.Name = taskName.isEmpty() ? QStringLiteral("untitled.txt") : taskName;
            source.Content = seed.text;
            source.CreateDate = seed.created;
            VLSimFile restored = source;
            restored.Id = QString::number(store.nextId(QStringLiteral("file")));
            VLSimTask task;
            task.Id = QString::number(store.nextId(QStringLiteral("task")));
            task.ProjectId = project.Id;
            task.SourceFileId = source.Id;
            task.RestoreFileId = restored.Id;
            task.TaskName = taskName;
            task.SrcLangNo = seed.srcLangNo;
            task.TgtLangNo = seed.tgtLangNo;
            task.Status = 900;
            task.TgtLangCode = QStringLiteral("zh");
            project.TaskIds.append(task.Id);
            ids.taskIds.append(task.Id);
            store.projects.files.push_back(std::move(source));
            store.projects.files.push_back(std::move(restored));
            store.projects.tasks.push_back(std::move(task));
        }
        store.projects.projects.push_back(std::move(project));
        made.append(ids);
    }
    return made;
}

// `count` projects named "<prefix> 1" (oldest) … "<prefix> count" (newest), one task each.
inline QList<VLSeededProject> vlSeedNumberedProjects(VLSimFixture &fixture, int count,
                                                     const QString &prefix = QStringLiteral("Project"))
{
    QList<VLSeedProject> projects;
    for (int i = 1; i <= count; ++i) {
        VLSeedProject project;
        project.name = QStringLiteral("%1 %2").arg(prefix).arg(i);
        project.taskNames = {QStringLiteral("file %1.txt").arg(i)};
        projects.append(project);
    }
    return vlSeedProjects(fixture, projects);
}

// The names of the store's projects, oldest first.
inline QStringList vlStoredProjectNames(VLSimFixture &fixture)
{
    QStringList names;
    for (const VLSimProject &project : fixture.store().projects.projects)
        names.append(project.PName);
    return names;
}
