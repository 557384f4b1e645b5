#pragma once

#include "api/http/KRSession.h"
#include "api/records/VLProjectRecords.h"
#include "editor/VLLoadAfterSaves.h"
#include "editor/VLMemoryStoreQueryViewController.h"
#include "editor/VLSentencePage.h"
#include "editor/VLTaskDetailTableViewController.h"
#include "home/VLDownloadTaskWindowController.h"
#include "home/VLHistoryRecordViewController.h"
#include "home/pager/VLPagerHost.h"
#include "home/shell/VLHomePageViewController.h"

#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace Ui {
class VLMyFileViewController;
}

// The my-file page: the recent projects on the left, the chosen task's sentences in the
// centre under a status filter, a source-text search and a font size, with the pager below,
// and the memory panel on the right. The two side panels are never shown together.
//
// Nothing typed is lost: before the sentence table or its rows are replaced (a task choice,
// a page, the filter, the search, a size, a font size, a panel, a full-screen change), the
// focused target is ended and saved as a focus loss would save it.
class VLMyFileViewController : public VLMyFilePage,
                               public VLHistoryRecordViewControllerDelegate,
                               public VLTaskDetailTableViewControllerDelegate,
                               public VLPagerHost,
                               public VLMemoryStoreQueryViewControllerDelegate
{
    Q_OBJECT
    VL_LOCALIZED(VLMyFileViewController)
public:
    explicit VLMyFileViewController(QObject *parent = nullptr);
    ~VLMyFileViewController() override;

    void setDelegate(VLMyFileViewControllerDelegate *delegate) override;
    VLMyFileViewControllerDelegate *delegate() const;

    VLHistoryRecordViewController *historyRecordViewController() const { return m_historyRecordViewController; }
    VLTaskDetailTableViewController *tableController() const { return m_tableController; }
    VLMemoryStoreQueryViewController *memoryStoreQueryViewController() const
    {
        return m_memoryStoreQueryViewController;
    }
    VLDownloadTaskWindowController *downloadTaskWindowController() const { return m_downloadTaskWindowController; }
    const QList<SearchPTask> &projectList() const { return m_projectList; }
    // The rows of the page shown; the table holds the same object.
    VLSentencePageRef sentencePage() const { return m_page; }
    const std::optional<QString> &PId() const { return m_PId; }
    const std::optional<QString> &TId() const { return m_TId; }
    QString projectSrcLanguageNo() const { return m_projectSrcLanguageNo; }
    QString projectTgtLanguageNo() const { return m_projectTgtLanguageNo; }
    qint64 recordCount() const { return m_recordCount; }
    qint64 currentPage() const { return m_currentPage; }
    qint64 pageSize() const { return m_pageSize; }
    bool reloadTabView() const { return m_reloadTabView; }
    QStringList fontSizeArray() const { return m_fontSizeArray; }
    QStringList checkBoxArray() const { return m_checkBoxArray; }
    double fontSize() const;
    QString taskState() const;

    QComboBox *checkComboBox() const;
    QComboBox *fontSizeComboBox() const;
    QLineEdit *searchTextField() const;
    QPushButton *siftSearchButton() const;
    QPushButton *downloadTranslatedFileButton() const;
    QPushButton *relatedSearchButton() const;
    QToolButton *leftScalingButton() const;
    QToolButton *rightScalingButton() const;
    QWidget *emptyView() const;
    QWidget *leftCustomView() const;
    QWidget *rightCustomView() const;

    void getHistoryList();
    void getProjectDetailWithPId(const std::optional<QString> &projectId, const std::optional<QString> &taskId,
                                 qint64 page, const QString &state);

    // History list.
    void getTaskDetailWithPId(const QString &projectId, const QString &taskId, qint64 projectIndex) override;
    void refreshProjectListWithController(VLHistoryRecordViewController *list) override;
    void historyRecordViewControllerDidDeleteProject(VLHistoryRecordViewController *list,
                                                     const QString &projectId) override;
    void historyRecordViewControllerDidSelectTaskInProject(VLHistoryRecordViewController *list, const TaskFile &task,
                                                           const SearchPTask &project) override;
    void historyRecordViewControllerDidClickMoreButton(VLHistoryRecordViewController *list) override;
    // Sentence table.
    void onReloadTableView(VLTaskDetailTableViewController *table) override;
    // Memory panel.
    void memoryStoreQueryViewControllerDidTapCloseRelatedSearchButton(VLMemoryStoreQueryViewController *panel) override;

    void siftSearchButtonAction();
    void onDownloadTranslatedFileButtonAction();
    void onRelatedSearchButtonAction();
    void onLeftScalingButtonAction();
    void onRightScalingButtonAction();
    void showLeftView();
    void hideLeftView();
    void showRightView();
    void hideRightView();
    bool isLeftViewShown() const;
    bool isRightViewShown() const;
    // After a full-screen change.
    void refreshView();

protected:
    void viewDidLoad() override;
    void viewDidAppear() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reloadPage(qint64 page, qint64 pageSize, bool newSize) override;

private:
    // A held load's wait is over: asks about text a failed save left, before other rows come.
    void askBeforeHeldLoad(const std::function<void()> &goOn, const std::function<void()> &stayed);
    void initTableControllerView();
    // A new pager for the count on the current page; the last page when that page is gone, else 0.
    qint64 initTabControllerView();
    void fontSizeSelectionDidChange();
    void endEditing();
    void reloadTable();
    // A save of the rows shown, or of a table just replaced, has not been answered yet.
    bool savesPending() const;
    // A table's saves were answered: a retired table with none left goes.
    void savesDidSettle();
    QWidget *windowContentView() const;

    std::unique_ptr<Ui::VLMyFileViewController> m_ui;
    VLMyFileViewControllerDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    QPointer<VLHistoryRecordViewController> m_historyRecordViewController;
    QPointer<VLTaskDetailTableViewController> m_tableController;
    // Tables replaced while a save of theirs was on its way; they go once it is answered.
    QList<QPointer<VLTaskDetailTableViewController>> m_retiringTables;
    // A sentence load waits for those saves too, and for the shown table's.
    VLLoadAfterSaves m_loadAfterSaves;
    // The page and size asked for; they become the current ones when their rows are shown.
    qint64 m_requestedPage = 1;
    std::optional<qint64> m_requestedPageSize;
    // A load has been asked for and not answered.
    bool m_loading = false;
    bool m_restoringPager = false;
    // The rows may go: the task change asked about them already.
    bool m_leavingRows = false;
    QPointer<VLMemoryStoreQueryViewController> m_memoryStoreQueryViewController;
    QPointer<VLDownloadTaskWindowController> m_downloadTaskWindowController;
    QWidget *m_emptyView = nullptr;
    QLabel *m_emptyLabel = nullptr;
    QList<SearchPTask> m_projectList;
    VLSentencePageRef m_page;
    std::optional<QString> m_PId;
    std::optional<QString> m_TId;
    QString m_projectSrcLanguageNo;
    QString m_projectTgtLanguageNo;
    qint64 m_recordCount = 0;
    qint64 m_currentPage = 1;
    qint64 m_pageSize = 10;
    bool m_reloadTabView = false;
    QStringList m_fontSizeArray;
    QStringList m_checkBoxArray;
    QPointer<QWidget> m_watchedWindow;
    quint64 m_sentenceGeneration = 0;
    quint64 m_projectGeneration = 0;
};
