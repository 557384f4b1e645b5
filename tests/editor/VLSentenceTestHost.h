#pragma once

// A small host of the sentence table for tests: a window holding the table in an area,
// loading pages through the sentence page loader and reloading when the table asks.

#include "editor/VLSentencePageLoader.h"
#include "editor/VLTaskDetailTableViewController.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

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
            table->clearStatusMehtod();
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
