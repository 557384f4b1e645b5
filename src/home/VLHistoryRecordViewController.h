#pragma once

#include "VLCellTableView.h"
#include "VLHistoryRecordViewControllerDelegate.h"
#include "VLProjectCellView.h"
#include "VLTaskCellView.h"

#include "api/records/VLProjectRecords.h"
#include "app/ui/VLBasicViewController.h"

#include <QList>
#include <QStringList>
#include <QPointer>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace Ui {
class VLHistoryRecordViewController;
}

// The recent projects on the left of the my-file page, each opening like an accordion onto its
// tasks; at most one is open. The host hands it the projects and reloads them after a delete.
//
// Rows: with project k open (n tasks), rows 0…k are projects 0…k, rows k+1…k+n its tasks, and
// every later row r is project r − n; with none open, row r is project r.
class VLHistoryRecordViewController : public VLBasicViewController,
                                      public VLCellTableDataSource,
                                      public VLProjectCellViewDelegate,
                                      public VLTaskCellViewDelegate
{
    Q_OBJECT
    VL_LOCALIZED(VLHistoryRecordViewController)
public:
    static constexpr int projectRowHeight = 30;
    static constexpr int taskRowHeight = 40;

    explicit VLHistoryRecordViewController(QObject *parent = nullptr);
    ~VLHistoryRecordViewController() override;

    // The projects, newest first; the open project's index is kept.
    void refreshWithProjectList(const QList<SearchPTask> &projects);

    const QList<SearchPTask> &ProjectList() const { return m_projectList; }
    bool isOpen() const { return m_isOpen; }
    qint64 currentSelect() const { return m_currentSelect; }
    qint64 projectSelect() const { return m_projectSelect; }
    const std::optional<SearchPTask> &selectedProject() const { return m_selectedProject; }
    const std::optional<TaskFile> &selectedTask() const { return m_selectedTask; }

    VLHistoryRecordViewControllerDelegate *delegate() const;
    void setDelegate(VLHistoryRecordViewControllerDelegate *delegate);

    VLCellTableView *tableView() const;
    QPushButton *moreButton() const;
    QLabel *historyLabel() const;

    void onMoreButtonAction();

    // The open project's index when the rows may use it: -1 when none is open or the index
    // lies past the list.
    qint64 openProjectIndex() const;

    // Table data source.
    int numberOfRowsInTableView(const VLCellTableView *table) const override;
    int heightOfRow(const VLCellTableView *table, int row) const override;
    QWidget *viewForRow(VLCellTableView *table, int row) override;

    // Cell delegates.
    void clickWhichProjectCell(VLProjectCellView *cell) override;
    void deleteProjectCell(VLProjectCellView *cell) override;
    void clickWhichTaskCell(VLTaskCellView *cell) override;

protected:
    void viewDidLoad() override;

private:
    struct RowRef
    {
        qint64 project = -1;
        qint64 task = -1; // -1 for a project row
    };
    RowRef rowRef(int row) const;
    qint64 taskCount(qint64 project) const;
    void reloadTable();
    void confirmAndDeleteProject(const QString &projectId, const QString &name);
    void projectWasDeleted(const QString &projectId);
    // The whole my-file page: the view two levels above the list's, or the highest there is.
    QWidget *pageView();

    std::unique_ptr<Ui::VLHistoryRecordViewController> m_ui;
    QList<SearchPTask> m_projectList;
    bool m_isOpen = false;
    qint64 m_currentSelect = -1;
    qint64 m_projectSelect = -1;
    std::optional<SearchPTask> m_selectedProject;
    std::optional<TaskFile> m_selectedTask;
    // Projects whose delete was given up on: the next list tells whether the server deleted them.
    QStringList m_deletesInDoubt;
    VLHistoryRecordViewControllerDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
};
