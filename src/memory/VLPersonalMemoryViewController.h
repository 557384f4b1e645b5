#pragma once

#include "VLCreateMemoryWindowController.h"
#include "VLDomainComboBoxesManager.h"
#include "VLEditMemoryWindowController.h"
#include "VLPersonalMemoryDetailPage.h"
#include "VLPersonalMemoryStoreNormalTableCellView.h"
#include "VLPersonalMemoryStoreOperationTableCellView.h"

#include "api/messages/VLMemoryMessages.h"
#include "api/records/VLReferenceRecords.h"
#include "app/services/KREventReceiverProtocol.h"
#include "home/pager/VLPagerHost.h"
#include "home/shell/VLHomePageViewController.h"

#include <QCalendarWidget>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace Ui {
class VLPersonalMemoryViewController;
}

// The personal-memory page of the home window: a filter bar over a paged table of the user's
// memory stores. A store's name opens its sentence pairs over the page; edit and delete act on
// the store of the row clicked, as it was when clicked.
class VLPersonalMemoryViewController : public VLPersonalMemoryPage,
                                       public VLPagerHost,
                                       public KREventReceiverProtocol,
                                       public VLDomainComboBoxesManagerDelegate,
                                       public VLCreateMemoryWindowControllerDelegate,
                                       public VLEditMemoryWindowControllerDelegate,
                                       public VLPersonalMemoryStoreNormalTableCellViewDelegate,
                                       public VLPersonalMemoryStoreOperationTableCellViewDelegate
{
    Q_OBJECT
    VL_LOCALIZED(VLPersonalMemoryViewController)
public:
    static const QStringList &columnIdentifierList();
    static constexpr int rowHeight = 44;

    explicit VLPersonalMemoryViewController(QObject *parent = nullptr);
    ~VLPersonalMemoryViewController() override;

    // Registers the page in the home window's personal-memory slot.
    static void registerPersonalMemoryPage();

    void clearSubViewControllers() override;

    qint64 pageSize() const { return m_pageSize; }
    const std::optional<VLMemoryGetMemorysByPageResponse> &lastResponse() const { return m_lastResponse; }
    QList<VLTBMemoryLang> memoryLangList() const;
    VLDomainComboBoxesManager *domainComboBoxesManager() const { return m_domainComboBoxesManager; }
    VLCreateMemoryWindowController *createMemoryWindowController() const
    {
        return m_createMemoryWindowController.get();
    }
    VLEditMemoryWindowController *editMemoryWindowController() const { return m_editMemoryWindowController.get(); }
    VLPersonalMemoryDetailPage *personalMemoryDetailViewController() const
    {
        return m_personalMemoryDetailViewController.get();
    }
    QList<VLLanguage> languageList() const;

    QTableView *tableView() const;
    QStandardItemModel *tableModel() const { return m_model; }
    QCalendarWidget *startDatePicker() const { return m_startDatePicker; }
    QCalendarWidget *endDatePicker() const { return m_endDatePicker; }
    QComboBox *sourceLanguageComboBox() const;
    QComboBox *targetLanguageComboBox() const;
    QComboBox *firstRegionComboBox() const;
    QComboBox *secondRegionComboBox() const;
    QPushButton *startDateButton() const;
    QPushButton *endDateButton() const;
    QPushButton *queryButton() const;
    QPushButton *lookOverSampleButton() const;
    QPushButton *createMemoryStoreButton() const;
    class QLineEdit *memoryStoreNameTextField() const;

    // The request of page n as the filters stand.
    VLMemoryGetMemorysByPageRequest memoryListRequestWithPageNumber(qint64 page) const;
    void getMemoryListWithPageNumber(qint64 page);

    // Actions.
    void onQueryButtonAction();
    void onLookOverSampleButtonAction();
    void onCreateMemoryStoreButtonAction();
    void onStartDateButtonAction();
    void onEndDateButtonAction();
    void onDataPickerAction(QCalendarWidget *picker, const QDate &date);
    void showDatePicker(QCalendarWidget *picker, QPushButton *button);

    // Store languages: "All", then every source and target language of the store once.
    QStringList getLanguageNameListWithTBMemoryLang(const VLTBMemoryLang &memoryLang) const;

    // The cell at (row, column) and the row of a cell; -1 for a widget that is not a cell.
    QWidget *cellAt(int row, int column) const;
    int rowForView(const QWidget *cell, int *column = nullptr) const;

    // Pickers close on a press outside them.
    void mouseLeftButtonDownOutsideView(QWidget *view) override;

    void domainComboBoxesManagerFirstDomainComboBoxSelectionDidChange(VLDomainComboBoxesManager *) override {}
    void domainComboBoxesManagerSecondDomainComboBoxSelectionDidChange(VLDomainComboBoxesManager *) override {}

    void createMemoryWindowControllerCreateDone(VLCreateMemoryWindowController *controller) override;
    void editMemoryWindowControllerEditDone(VLEditMemoryWindowController *controller) override;

    void
    personalMemoryStoreNormalTableCellViewDidTapTitleButton(VLPersonalMemoryStoreNormalTableCellView *cell) override;
    void personalMemoryStoreOperationTableCellViewDidTapEditButton(
        VLPersonalMemoryStoreOperationTableCellView *cell) override;
    void personalMemoryStoreOperationTableCellViewDidTapDeleteButton(
        VLPersonalMemoryStoreOperationTableCellView *cell) override;

Q_SIGNALS:
    // A list reply has been shown (after the pager's rebuild).
    void memoryListDidLoad(qint64 page);

protected:
    void viewDidLoad() override;
    void reloadPage(qint64 page, qint64 pageSize, bool newSize) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void settingNationalLanguage();
    void reloadLanguageBox(QComboBox *box);
    void languageSelectionDidChange(QComboBox *changed, QComboBox *other, int index);
    void fillSomeRows();
    // Runs `then` once the rows being built are all there (at once when they are).
    void afterTableFilled(std::function<void()> then);
    void reloadTable();
    void fillRow(int row, const VLTBMemoryLang &memoryLang);
    // A new pager for the count on that page; the last page when that page is gone, else 0.
    qint64 initTabController(qint64 recordCount, qint64 page);
    void reloadSelectedPage();
    // A load that failed: the pager back on the page whose rows show.
    void pageDidNotLoad();
    void confirmAndDeleteMemory(const VLTBMemoryLang &memoryLang);
    // Its sentence pairs over the list.
    void openStore(const VLTBMemoryLang &memoryLang);
    QWidget *overlayView();
    static bool raiseShown(VLMemoryWindowController *controller);
    void reloadIfShown();
    QPushButton *buttonOfPicker(const QCalendarWidget *picker) const;
    void removePicker(QCalendarWidget *picker);

    std::unique_ptr<Ui::VLPersonalMemoryViewController> m_ui;
    qint64 m_pageSize = 10;
    // The page and page size of the rows on show.
    qint64 m_shownPage = 1;
    qint64 m_shownPageSize = 10;
    std::optional<VLMemoryGetMemorysByPageResponse> m_lastResponse;
    QStandardItemModel *m_model = nullptr;
    VLDomainComboBoxesManager *m_domainComboBoxesManager = nullptr;
    QPointer<QCalendarWidget> m_startDatePicker;
    QPointer<QCalendarWidget> m_endDatePicker;
    std::unique_ptr<VLCreateMemoryWindowController> m_createMemoryWindowController;
    std::unique_ptr<VLEditMemoryWindowController> m_editMemoryWindowController;
    std::unique_ptr<VLPersonalMemoryDetailPage> m_personalMemoryDetailViewController;
    // The rows being built and how many are, for the current reload (its generation).
    QList<VLTBMemoryLang> m_fillRows;
    qsizetype m_filledRows = 0;
    quint64 m_fillGeneration = 0;
    std::vector<std::function<void()>> m_afterFill;
};
