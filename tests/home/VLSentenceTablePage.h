#pragma once

// A my-file page for the home window of a test: page 1 of task t1 in a sentence table, loaded
// from the simulator.

#include "editor/VLSentencePageLoader.h"
#include "editor/VLTaskDetailTableViewController.h"
#include "home/shell/VLHomePageViewController.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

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
            self->table->clearStatusMehtod();
            self->table->reloadData();
            self->loaded = true;
        });
        return view;
    }
};
