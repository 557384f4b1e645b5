#pragma once

// A my-file page for the home window of a test: page 1 of task t1 in a sentence table, loaded
// from the simulator.

#include "VLSimFixture.h"
#include "VLUserInput.h"
#include "VLWaitUntil.h"

#include "editor/VLSentencePageLoader.h"
#include "editor/VLTaskDetailTableViewController.h"
#include "home/shell/VLHomePageViewController.h"
#include "home/shell/VLHomeWindowController.h"

#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

class VLSentenceTablePage final : public VLMyFilePage, public VLTaskDetailTableViewControllerDelegate
{
public:
    void setDelegate(VLMyFileViewControllerDelegate *) override {}
    void onReloadTableView(VLTaskDetailTableViewController *) override {}
    QPointer<VLTaskDetailTableViewController> table;
    bool loaded = false;

protected:
    QWidget *createView() override
    {
        auto *view = new QWidget;
        auto *layout = new QVBoxLayout(view);
        table = new VLTaskDetailTableViewController(this);
        table->setDelegate(this);
        table->setFontSize(14);
        table->setColumns(4);
        table->setColumnName({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
        table->setWidArray({QStringLiteral("50"), QStringLiteral("354"), QStringLiteral("354"), QStringLiteral("84")});
        table->setTitleName({QStringLiteral("No."), QStringLiteral("Source"), QStringLiteral("Target"),
                             QStringLiteral("Score"), QStringLiteral("Format")});
        layout->addWidget(table->view());
        VLSentencePageLoader::Query query;
        query.projectId = QStringLiteral("p1");
        query.taskId = QStringLiteral("t1");
        query.pageIndex = 1;
        query.pageSize = 10;
        QPointer<VLSentenceTablePage> self(this);
        VLSentencePageLoader::load(query, [self](const VLSentencePageLoader::Result &result) {
            if (!self || !self->table || result.outcome != VLSentencePageLoader::Outcome::Loaded)
                return;
            self->table->setSentencePage(result.page);
            self->table->setSrcLanguageNo(QStringLiteral("2"));
            self->table->setTgtLanguageNo(QStringLiteral("1"));
            self->table->clearStatusMethod();
            self->table->reloadData();
            self->loaded = true;
        });
        return view;
    }
};

// Task t1 of project p1, the demo user's, with `count` sentences "source i" → "target i".
inline void vlSeedSentenceTask(VLSimulator &sim, int count)
{
    VLSimTaskSentences task;
    task.task.TaskId = QStringLiteral("t1");
    task.task.ProjectId = QStringLiteral("p1");
    task.task.Account = sim.options().demoAccount;
    task.task.SrcLangNo = 2;
    task.task.TgtLangNo = 1;
    for (int i = 0; i < count; ++i) {
        VLSimSentence sentence;
        sentence.Id = QStringLiteral("f%1").arg(i);
        sentence.Src = QStringLiteral("source %1").arg(i);
        sentence.Tgt = sentence.OriginalTgt = QStringLiteral("target %1").arg(i);
        task.sentences.append(sentence);
    }
    sim.store().memories.taskSentences.insert(QStringLiteral("t1"), task);
}

// A new home window on its my-file page, a VLSentenceTablePage of the seeded task (kept in
// `page`); once its rows show, the user clicks into the second target and types " typed" at its
// end. A failed check ends only this helper: callers ask QTest::currentTestFailed().
inline void vlTypeIntoASecondTarget(std::unique_ptr<VLHomeWindowController> &home, QPointer<VLSentenceTablePage> &page)
{
    VLMyFilePageSlot::registerFactory([&page] {
        auto made = std::make_unique<VLSentenceTablePage>();
        page = made.get();
        return made;
    });
    home = std::make_unique<VLHomeWindowController>();
    home->showWindow(nullptr, VLHomeWindowController::MyFile);
    QVERIFY(VLUserInput::showWindow(home->window()));
    QVERIFY(vlWaitUntil([&] { return page && page->loaded; }));
    VLSentenceEditCellView *cell = page->table->cellForSentence(1, true);
    QVERIFY(vlWaitUntil([&] { return cell->isVisible(); }));
    VLUserInput::click(cell->labelTextView());
    QVERIFY(vlWaitUntil([&] { return cell->labelTextView()->hasStartedEdit(); }));
    VLUserInput::key(Qt::Key_End, Qt::ControlModifier);
    VLUserInput::type(QStringLiteral(" typed"));
}
