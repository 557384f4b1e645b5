#pragma once

#include "VLRelatedNetworkServer.h"

#include "api/messages/VLMemoryMessages.h"
#include "api/records/VLProjectRecords.h"
#include "app/ui/VLBasicViewController.h"
#include "home/pager/VLSelectTabController.h"

#include <QLabel>
#include <QList>
#include <QPointer>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class VLDictionaryView;
class VLMemoryQueryResultModel;
class VLMemoryStoreQueryViewController;
class VLOnlyPopulateTableView;
class VLSelectTabController;

namespace Ui {
class VLMemoryStoreQueryViewController;
}

class VLMemoryStoreQueryViewControllerDelegate
{
public:
    virtual ~VLMemoryStoreQueryViewControllerDelegate() = default;
    // The close button: the host hides the panel.
    virtual void
    memoryStoreQueryViewControllerDidTapCloseRelatedSearchButton(VLMemoryStoreQueryViewController *panel) = 0;
};

// The side panel of the sentence pages: sentence pairs of the user's memories related to a
// keyword in the task's language pair, ten to a page, and in its other face the dictionary
// sites in a web view.
//
// Host contract: create it, setDelegate(), updateTaskFile(), put view() in the right-hand pane.
// When the host opens the panel it fills keywordTextField() and calls onStartSearch().
class VLMemoryStoreQueryViewController : public VLBasicViewController, public VLSelectTabControllerDelegate
{
    Q_OBJECT
    VL_LOCALIZED(VLMemoryStoreQueryViewController)
public:
    static constexpr int resultPageSize = 10;

    explicit VLMemoryStoreQueryViewController(QObject *parent = nullptr);
    ~VLMemoryStoreQueryViewController() override;

    // Not owned; a delegate that is a QObject is forgotten when it goes.
    VLMemoryStoreQueryViewControllerDelegate *delegate() const;
    void setDelegate(VLMemoryStoreQueryViewControllerDelegate *delegate);

    const std::optional<TaskFile> &taskFile() const { return m_taskFile; }
    void updateTaskFile(const std::optional<TaskFile> &taskFile) { m_taskFile = taskFile; }

    // Loads the view.
    QLineEdit *keywordTextField();

    // Searches page 1 when the keyword is not empty and a task is set; else does nothing.
    void onStartSearch();

    // Own actions.
    void onQueryButtonAction();
    void onMoreNetworkGlossaryButtonAction();
    void onCloseRelatedSearchButtonAction();
    // Shows site i in the web view; out of range does nothing.
    void showWebviewWithRelatedNetworkServerIndex(int index);

    // VLSelectTabControllerDelegate: the panel's search; every page asks for the same first
    // 30 results and shows its ten.
    void getProjectWith(VLSelectTabController *controller, qint64 page, qint64 pageSize) override;
    // The panel pages by ten: nothing.
    void onSelectNewPageSizeWith(VLSelectTabController *, qint64, qint64) override {}

    // State, for hosts and tests.
    const std::optional<VLMemoryRelatedSearchHTTPResponse> &lastResponse() const { return m_lastResponse; }
    VLSelectTabController *tabController() const { return m_tabController; }
    const QList<VLRelatedNetworkServer> &relatedNetworkServerList() const { return m_relatedNetworkServerList; }
    // Null until the sites were first shown, and where the engine cannot start.
    VLDictionaryView *webView() const { return m_webView.get(); }
    // The sites face is shown.
    bool isShowingSites() const { return m_showingSites; }
    bool isSearching() const { return m_searching; }
    // The text shown in place of the web view where the engine cannot start; null before.
    QLabel *unavailableLabel() const { return m_unavailableLabel; }

    // The rows of the selected page, and the item a row shows.
    int numberOfRowsInTableView() const;
    const VLESCorpus *itemAtRow(int row) const;
    // Max of the heights of the row's two texts at the columns' current widths.
    double tableViewHeightOfRow(int row) const;
    // H(text, width): the system font of 14 points, wrapped as the result cells wrap it.
    static double textHeight(const QString &text, double width);

    // Outlets.
    QComboBox *networkServerCombobox() const;
    VLOnlyPopulateTableView *tableView() const;
    QLabel *titleLabel() const;
    QLabel *keywordLabel() const;
    QPushButton *queryButton() const;
    QPushButton *moreNetworkGlossaryButton() const;
    QPushButton *closeRelatedSearchButton() const;

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A new pager for the results, showing `page` (clamped to its pages).
    void initTabController(qint64 page = 1);
    qsizetype resultCount() const;
    void placeTabController();
    void placeSitesView();
    void reloadResults();
    void updateRowHeights();
    void comboBoxSelectionDidChange(int index);
    void ensureSitesView();
    void loadFinished();

    std::unique_ptr<Ui::VLMemoryStoreQueryViewController> m_ui;
    VLMemoryStoreQueryViewControllerDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    std::optional<TaskFile> m_taskFile;
    std::optional<VLMemoryRelatedSearchHTTPResponse> m_lastResponse;
    QPointer<VLSelectTabController> m_tabController;
    QList<VLRelatedNetworkServer> m_relatedNetworkServerList;
    std::unique_ptr<VLDictionaryView> m_webView;
    bool m_triedWebView = false;
    QPointer<QLabel> m_unavailableLabel;
    QTimer *m_loadTimer = nullptr;
    VLMemoryQueryResultModel *m_model = nullptr;
    QPointer<VLOnlyPopulateTableView> m_table;
    // The page the rows show: the pager's selection when the last reply came.
    qint64 m_shownPage = 1;
    // The result count the pager was built from.
    qsizetype m_pagerCount = -1;
    bool m_showingSites = false;
    bool m_searching = false;
};
