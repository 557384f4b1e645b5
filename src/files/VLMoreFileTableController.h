#pragma once

#include "VLOperationCellView.h"

#include "api/http/KRBasicHTTPResponseObject.h"
#include "api/records/VLProjectRecords.h"
#include "app/ui/VLBasicTableController.h"
#include "home/VLDownloadTaskWindowController.h"
#include "home/VLProjectCellView.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>

class VLMoreFileTableController;

class VLMoreFileTableControllerDelegate
{
public:
    virtual ~VLMoreFileTableControllerDelegate() = default;
    // A project was deleted; `emptiedPage`: it was the only project of the page shown.
    virtual void tableViewNeedReloadDataByDeleteRow(VLMoreFileTableController *table, bool emptiedPage) = 0;
    // A batch was deleted; `emptiedPage`: it held every project of the page shown.
    virtual void tableViewNeedReloadDataByDeleteList(VLMoreFileTableController *table, bool emptiedPage) = 0;
    // Edit on a task row.
    virtual void moreFileTableControllerDidSelectPFileAndFile(VLMoreFileTableController *table,
                                                              const SearchPTask &project, const TaskFile &task) = 0;
};

// One page of the user's projects, each opening onto its tasks, with name, languages, date,
// state and the operations per row. At most one project is open.
//
// Rows: with project k open (n tasks), rows 0…k are projects 0…k, rows k+1…k+n its tasks, and
// every later row r is project r − n. Columns "1" to "6" are columns 0 to 5; the text columns
// are painted from objectValueForTableColumn, and only rows in view get the cell widgets of
// the first and last column.
//
// Ticks for the batch delete are kept by project id: they survive page changes and searches
// and show wherever their project appears.
class VLMoreFileTableController : public VLBasicTableController,
                                  public VLProjectCellViewDelegate,
                                  public VLOperationCellViewDelegate
{
    Q_OBJECT
    VL_LOCALIZED(VLMoreFileTableController)
public:
    static constexpr int rowHeight = 60;

    explicit VLMoreFileTableController(QObject *parent = nullptr);
    ~VLMoreFileTableController() override;

    VLMoreFileTableControllerDelegate *delegate() const;
    void setDelegate(VLMoreFileTableControllerDelegate *delegate);

    const QList<SearchPTask> &projectArray() const { return m_projectArray; }
    void setProjectArray(const QList<SearchPTask> &projects) { m_projectArray = projects; }

    qint64 currentSelect() const { return m_currentSelect; }
    qint64 projectSelect() const { return m_projectSelect; }
    // Tasks of the project at currentSelect.
    qint64 taskCount() const { return taskCountOf(m_currentSelect); }
    // The open project's index, -1 when none is open.
    qint64 openProjectIndex() const;

    // The ticked projects' ids, in the order they were ticked.
    const QStringList &removeList() const { return m_removeList; }
    bool onReShowUpSelectButtonHighlight(qint64 projectIndex) const;
    // The ticked projects among those of the page shown.
    QStringList tickedProjectIdsOnPage() const;

    // Sends the batch delete of these projects; the ticks of the deleted go once it succeeded.
    void removeProjectList(const QStringList &ids);
    // Sends the delete of one project.
    void removeProjectById(const QString &projectId);
    void downloadProjectWith(const TaskFile &task, const QString &projectName);
    void downloadTaskWith(const TaskFile &task, const QString &projectName);
    VLDownloadTaskWindowController *downloadTaskWindowController() const { return m_downloadTaskWindowController; }

    // The cell widgets of a row in view; null for rows without one.
    QWidget *cellAt(int row, int column) const;
    // What a screen reader hears for a cell drawn by a cell widget; "" for the text columns.
    QString accessibleTextOfCell(int row, int column) const;

    void reloadData() override;
    int numberOfRowsInTableView() const override;
    QVariant objectValueForTableColumn(const QString &identifier, int row) const override;
    int heightOfRow(int) const override { return rowHeight; }

    // Cell delegates.
    void clickWhichProjectCell(VLProjectCellView *cell) override;
    void selectCellViewOption(VLProjectCellView *cell, qint64 option) override;
    void operateWith(VLOperationCellView *cell, qint64 option) override;

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct RowRef
    {
        qint64 project = -1;
        qint64 task = -1; // -1 for a project row
    };
    RowRef rowRef(int row) const;
    void reloadAfterGivingUp(const KRBasicHTTPResponseObject &reply);
    qint64 taskCountOf(qint64 project) const;
    QList<TaskFile> tasksOf(qint64 project) const;
    QString languageName(qint32 number) const;
    // Cell widgets for the rows in view that have none yet.
    void ensureVisibleCells();
    QWidget *makeNameCell(int row, const RowRef &ref);
    QWidget *makeOperationCell(int row, const RowRef &ref);
    // Return on a row: a project opens or closes, a task opens for editing.
    void activateRow(int row);
    void confirmAndDeleteProject(const QString &projectId, const QString &name);
    void showDownloadWindow(VLDownloadTaskWindowController *window);
    bool pageHoldsOnly(const QStringList &ids) const;

    QList<SearchPTask> m_projectArray;
    qint64 m_currentSelect = -1;
    qint64 m_projectSelect = -1;
    QStringList m_removeList;
    QPointer<VLDownloadTaskWindowController> m_downloadTaskWindowController;
    QSet<int> m_rowsWithCells;
    VLMoreFileTableControllerDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
};
