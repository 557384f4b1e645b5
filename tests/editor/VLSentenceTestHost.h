#pragma once

// What the tests of the sentence table, the task-editing page and the memory query panel start
// from: the demo user signed in with the task's two languages, the task t1 of project p1 with
// its sentences in the simulator, memory pairs, and windows that hold the table, the page or
// the panel as their hosts do. Header-only.

#include "VLSimFixture.h"
#include "VLWidgetFixture.h"

#include "app/state/VLMainDataModel.h"
#include "editor/VLEditTaskViewController.h"
#include "editor/VLMemoryStoreQueryViewController.h"
#include "editor/VLSentencePageLoader.h"
#include "editor/VLTaskDetailTableViewController.h"
#include "home/pager/VLSelectTabController.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

namespace VLSentenceTest {

// The demo user signed in against `sim`, of the company `companyKey` when one is given, with the
// seeded task's languages: 1 Chinese ("zh-cn") and 2 English ("en").
inline void signIn(VLSimFixture &sim, const QString &companyKey = {})
{
    VLWidgetFixture::signIn(sim);
    if (!companyKey.isEmpty()) {
        VLUserInfo user = *VLMainDataModel::shareModel()->currentUser();
        user.Companykey = companyKey;
        VLMainDataModel::shareModel()->setCurrentUser(user);
    }
    VLLanguage zh;
    zh.No = 1;
    zh.Code = QStringLiteral("zh-cn");
    VLLanguage en;
    en.No = 2;
    en.Code = QStringLiteral("en");
    VLMainDataModel::shareModel()->updateLanguageList({zh, en});
}

inline QString sourceOf(int i)
{
    return QStringLiteral("Sentence number %1 of the test document.").arg(i);
}

// Task t1 of project p1, "test.txt" from English to Chinese, with `count` sentences: sentence i
// is "f<i>", sourceOf(i) with the target "target <i>", scored 80; `shape` changes it further.
inline void seedTask(VLSimulator &sim, int count, const std::function<void(int, VLSimSentence &)> &shape = {})
{
    VLSimTaskSentences task;
    task.task.TaskId = QStringLiteral("t1");
    task.task.ProjectId = QStringLiteral("p1");
    task.task.Account = sim.options().demoAccount;
    task.task.FileName = QStringLiteral("test.txt");
    task.task.SrcLangNo = 2;
    task.task.TgtLangNo = 1;
    for (int i = 0; i < count; ++i) {
        VLSimSentence sentence;
        sentence.Id = QStringLiteral("f%1").arg(i);
        sentence.Src = sourceOf(i);
        sentence.Tgt = sentence.OriginalTgt = QStringLiteral("target %1").arg(i);
        sentence.Score = 80;
        if (shape)
            shape(i, sentence);
        task.sentences.append(sentence);
    }
    sim.store().memories.taskSentences.insert(QStringLiteral("t1"), task);
}

// `count` comments of the demo user on sentence i: "seg<i>-<c>", "comment <c>".
inline void addComments(VLSimulator &sim, VLSimSentence &sentence, int i, int count)
{
    for (int c = 0; c < count; ++c)
        sentence.comments.append({QStringLiteral("seg%1-%2").arg(i).arg(c), sim.options().demoAccount,
                                  QStringLiteral("comment %1").arg(c), QDateTime::currentDateTime()});
}

// A pair of the demo user's memory `memoryId`, English to Chinese.
inline void addCorpus(VLSimulator &sim, const QString &id, const QString &memoryId, const QString &src,
                      const QString &tgt)
{
    VLSimCorpus corpus;
    corpus.Id = id;
    corpus.MemoryId = memoryId;
    corpus.Account = sim.options().demoAccount;
    corpus.languages = {QStringLiteral("en"), QStringLiteral("zh-cn")};
    corpus.SrcText = src;
    corpus.TgtText = tgt;
    sim.store().memories.corpora.push_back(corpus);
}

// `count` pairs of memory m-other that match sentence i of the seeded task.
inline void seedMatches(VLSimulator &sim, int i, int count)
{
    for (int k = 0; k < count; ++k)
        addCorpus(sim, QStringLiteral("c%1").arg(k), QStringLiteral("m-other"),
                  sourceOf(i) + QString(k, QLatin1Char('!')), QStringLiteral("match %1").arg(k));
}

// `count` pairs "apple number <i>" → "苹果 <i>" of memory m1, in order.
inline void seedApples(VLSimulator &sim, int count)
{
    for (int i = 0; i < count; ++i)
        addCorpus(sim, QStringLiteral("c%1").arg(i), QStringLiteral("m1"), QStringLiteral("apple number %1").arg(i),
                  QStringLiteral("苹果 %1").arg(i));
}

// The client's records of the seeded task and its project.
inline TaskFile taskFile(const QString &taskId = QStringLiteral("t1"))
{
    VLTask task;
    task.Id = taskId;
    task.TaskName = QStringLiteral("test.txt");
    task.SrcLangNo = 2;
    task.TgtLangNo = 1;
    TaskFile file;
    file.TaskInfo = task;
    return file;
}
inline SearchPTask project(const QString &projectId = QStringLiteral("p1"))
{
    VLProject info;
    info.Id = projectId;
    SearchPTask project;
    project.Project = info;
    return project;
}

// The pager's button of `page`; null when it shows none.
inline QPushButton *pageButton(VLSelectTabController *pager, qint64 page)
{
    if (!pager)
        return nullptr;
    for (QPushButton *button : pager->pageButtons()) {
        if (VLSelectTabController::tagOf(button) == page)
            return button;
    }
    return nullptr;
}

} // namespace VLSentenceTest

// The task-editing page of a task laid over a window of its own, as the more-files page lays it;
// not shown yet. The page loads its first page when the window shows.
class VLTaskPageWindow final : public QWidget, public VLEditTaskViewControllerDelegate
{
public:
    explicit VLTaskPageWindow(const QString &projectId = QStringLiteral("p1"),
                              const QString &taskId = QStringLiteral("t1"))
    {
        resize(1500, 800);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        page = VLEditTaskViewController::initWithPTask(VLSentenceTest::project(projectId),
                                                       VLSentenceTest::taskFile(taskId), this);
        page->setDelegate(this);
        layout->addWidget(page->view());
    }
    void popVLEditTaskViewWith(VLEditTaskViewController *) override { ++pops; }

    QPointer<VLEditTaskViewController> page;
    int pops = 0;
};

// The memory query panel of the seeded task in a window of its own, 480 × 640; not shown yet.
class VLQueryPanelWindow final : public QWidget
{
public:
    VLQueryPanelWindow()
    {
        resize(480, 640);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        panel = new VLMemoryStoreQueryViewController(this);
        panel->updateTaskFile(VLSentenceTest::taskFile());
        layout->addWidget(panel->view());
    }

    VLMemoryStoreQueryViewController *panel = nullptr;
};

// A small host of the sentence table for tests: a window holding the table in an area,
// loading pages through the sentence page loader and reloading when the table asks.

class VLSentenceTestHost final : public QWidget, public VLTaskDetailTableViewControllerDelegate
{
public:
    explicit VLSentenceTestHost(const QString &projectId, const QString &taskId, int pageSize = 10)
    {
        resize(1200, 800);
        auto *layout = new QVBoxLayout(this);
        area = new QWidget(this);
        layout->addWidget(area);
        auto *inner = new QVBoxLayout(area);
        inner->setContentsMargins(0, 0, 0, 0);
        table = new VLTaskDetailTableViewController();
        table->setDelegate(this);
        table->setFontSize(14);
        table->setColumns(4);
        table->setColumnName({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
        table->setWidArray({QStringLiteral("60"), QStringLiteral("471"), QStringLiteral("506"), QStringLiteral("84")});
        table->setTitleName({QStringLiteral("No."), QStringLiteral("Source"), QStringLiteral("Target"),
                             QStringLiteral("Score"), QStringLiteral("Format")});
        inner->addWidget(table->view());
        query.projectId = projectId;
        query.taskId = taskId;
        query.pageSize = pageSize;
    }
    ~VLSentenceTestHost() override { delete table; }

    void loadPage(int pageIndex)
    {
        query.pageIndex = pageIndex;
        QPointer<VLSentenceTestHost> self(this);
        VLSentencePageLoader::load(query, [this, self](const VLSentencePageLoader::Result &result) {
            if (!self || result.outcome != VLSentencePageLoader::Outcome::Loaded || !table)
                return;
            table->endEditing();
            page = result.page;
            table->setSentencePage(page);
            table->setSrcLanguageNo(QStringLiteral("2"));
            table->setTgtLanguageNo(QStringLiteral("1"));
            table->clearStatusMethod();
            table->reloadData();
            ++loaded;
        });
    }
    void onReloadTableView(VLTaskDetailTableViewController *) override
    {
        ++reloadsAsked;
        loadPage(query.pageIndex);
    }

    QWidget *area = nullptr;
    VLTaskDetailTableViewController *table = nullptr;
    VLSentencePageLoader::Query query;
    VLSentencePageRef page;
    int loaded = 0;
    int reloadsAsked = 0;
};
