#pragma once

#include "VLLoadAfterSaves.h"
#include "VLMemoryStoreQueryViewController.h"
#include "VLSentencePage.h"
#include "VLSentencePageLoader.h"
#include "VLTaskDetailTableViewController.h"

#include "api/records/VLProjectRecords.h"
#include "app/ui/VLBasicViewController.h"
#include "home/pager/VLPagerHost.h"

#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class VLEditTaskViewController;

namespace Ui {
class VLEditTaskViewController;
}

class VLEditTaskViewControllerDelegate
{
public:
    virtual ~VLEditTaskViewControllerDelegate() = default;
    // The page took its view out of its superview: the host shows itself again and may drop
    // the page (with deleteLater()).
    virtual void popVLEditTaskViewWith(VLEditTaskViewController *page) = 0;
};

// The page on which the user works through the sentences of one task: its name, the status
// filter (sent only by Search), the source-text search, the font size, the sentence table with
// its pager and, on demand, the memory query panel at the right.
//
// Host contract: create it with the project row and the task, setDelegate(), lay view() over
// the host's own view. Its first page loads when the view is first shown.
class VLEditTaskViewController : public VLBasicViewController,
                                 public VLMemoryStoreQueryViewControllerDelegate,
                                 public VLPagerHost,
                                 public VLTaskDetailTableViewControllerDelegate
{
    Q_OBJECT
    VL_LOCALIZED(VLEditTaskViewController)
public:
    static constexpr int rightPaneWidth = 480;

    // The second argument is the task with its files, not an index.
    VLEditTaskViewController(const SearchPTask &pTask, const TaskFile &taskFile, QObject *parent = nullptr);
    ~VLEditTaskViewController() override;
    static VLEditTaskViewController *initWithPTask(const SearchPTask &pTask, const TaskFile &taskFile,
                                                   QObject *parent = nullptr)
    {
        return new VLEditTaskViewController(pTask, taskFile, parent);
    }

    // Not owned; a delegate that is a QObject is forgotten when it goes.
    VLEditTaskViewControllerDelegate *delegate() const;
    void setDelegate(VLEditTaskViewControllerDelegate *delegate);

    const SearchPTask &pTask() const { return m_pTask; }
    const TaskFile &tFile() const { return m_tFile; }
    QString PId() const { return m_PId; }
    QString TId() const { return m_TId; }
    qint64 pageSize() const { return m_pageSize; }
    qint64 currentPage() const { return m_currentPage; }
    qint64 recordCount() const { return m_recordCount; }
    bool reloadTabView() const { return m_reloadTabView; }
    QStringList fontSizeArray() const { return m_fontSizeArray; }
    QStringList checkBoxArray() const { return m_checkBoxArray; }
    // The label of the filter's selected item; the first label when none is selected.
    QString taskState() const;
    bool isLoading() const { return m_loading; }
    // The panel is open: the left pane's trailing space is 480.
    bool isRightViewOpen() const { return m_trailingConstraint == rightPaneWidth; }
    int trailingConstraint() const { return m_trailingConstraint; }

    VLTaskDetailTableViewController *tableController() const { return m_tableController; }
    VLMemoryStoreQueryViewController *memoryQueryViewController() const { return m_memoryQueryViewController; }
    VLSentencePageRef sentencePage() const { return m_page; }

    // Loads page `page` with the filter label; this page always sends its own PId and TId.
    void getProjectDetailWithPId(const QString &pId, const QString &tId, qint64 page, const QString &state);

    // Actions.
    void checkButtonAction();
    void openRightViewAction();
    void removeSelfViewAction();

    // Outlets.
    QLabel *tNameLabel() const;
    QComboBox *checkComboBox() const;
    QLineEdit *searchText() const;
    QComboBox *fontSizeComboBox() const;
    QPushButton *searchButton() const;
    QPushButton *relateButton() const;
    QPushButton *removeSelfButton() const;
    QWidget *leftView() const;
    QWidget *rightView() const;

    // VLTaskDetailTableViewControllerDelegate
    void onReloadTableView(VLTaskDetailTableViewController *table) override;
    // VLMemoryStoreQueryViewControllerDelegate
    void memoryStoreQueryViewControllerDidTapCloseRelatedSearchButton(VLMemoryStoreQueryViewController *panel) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear() override;
    void reloadPage(qint64 page, qint64 pageSize, bool newSize) override;

private:
    // A held load's wait is over: asks about text a failed save left, before other rows come.
    void askBeforeHeldLoad(const std::function<void()> &goOn, const std::function<void()> &stayed);
    // Back to the more-files page, once the rows may go.
    void popSelf();
    void initTableView();
    void initMemoryStoreQueryView();
    // A new pager for the count on that page; the last page when that page is gone, else 0.
    qint64 initTabController(qint64 page);
    void setTrailingConstraint(int space);
    void fontSizeSelectionDidChange(int index);
    void pageDidLoad(const VLSentencePageLoader::Result &result);

    std::unique_ptr<Ui::VLEditTaskViewController> m_ui;
    SearchPTask m_pTask;
    TaskFile m_tFile;
    QString m_PId;
    QString m_TId;
    QString m_projectSrcLanguageNo;
    QString m_projectTgtLanguageNo;
    qint64 m_pageSize = 10;
    qint64 m_currentPage = 1;
    qint64 m_recordCount = 0;
    bool m_reloadTabView = true;
    bool m_loading = false;
    bool m_restoringPager = false;
    // A load waits for the saves of the table shown.
    VLLoadAfterSaves m_loadAfterSaves;
    // The page and size asked for; they become the current ones when their rows are shown.
    qint64 m_requestedPage = 1;
    std::optional<qint64> m_requestedPageSize;
    quint64 m_loadGeneration = 0;
    bool m_loadedOnce = false;
    QStringList m_fontSizeArray;
    QStringList m_checkBoxArray;
    VLSentencePageRef m_page;
    int m_trailingConstraint = 0;
    QPointer<VLTaskDetailTableViewController> m_tableController;
    QPointer<VLMemoryStoreQueryViewController> m_memoryQueryViewController;
    VLEditTaskViewControllerDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
};
