#pragma once

#include "VLAddCorpusOneByOneWindowController.h"
#include "VLCreateMemoryWindowController.h"
#include "VLMemoryDetailEditWindowController.h"
#include "VLPersonalMemoryDetailPage.h"
#include "VLPersonalMemoryStoreOperationTableCellView.h"

#include "api/messages/VLMemoryMessages.h"
#include "api/records/VLReferenceRecords.h"
#include "home/pager/VLPagerHost.h"

#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace Ui {
class VLPersonalMemoryDetailViewController;
}

// The sentence pairs of one store for one language pair, a page at a time, with a keyword
// search. Edit and delete act on the pair clicked with the language pair of the rows shown,
// the pair the search that loaded them asked for, whatever the boxes show since.
class VLPersonalMemoryDetailViewController : public VLPersonalMemoryDetailPage,
                                             public VLPagerHost,
                                             public VLPersonalMemoryStoreOperationTableCellViewDelegate,
                                             public VLCreateMemoryWindowControllerDelegate,
                                             public VLAddCorpusOneByOneWindowControllerDelegate,
                                             public VLMemoryDetailEditWindowControllerDelegate
{
    Q_OBJECT
    VL_LOCALIZED(VLPersonalMemoryDetailViewController)
public:
    enum Column { SourceColumn, TargetColumn, OperationColumn };
    static const QStringList &columnIdentifierList();
    static constexpr int minimumRowHeight = 44;
    static constexpr qreal textPointSize = 14;

    explicit VLPersonalMemoryDetailViewController(const VLTBMemoryLang &memoryLang = {}, QObject *parent = nullptr);
    ~VLPersonalMemoryDetailViewController() override;

    // Registers the page in the store list's slot.
    static void registerPersonalMemoryDetailPage();

    void setMemoryLang(const VLTBMemoryLang &memoryLang) override { m_memoryLang = memoryLang; }
    const VLTBMemoryLang &memoryLang() const { return m_memoryLang; }
    qint64 pageSize() const { return m_pageSize; }
    const std::optional<VLMemorySearchHTTPResponse> &lastResponse() const { return m_lastResponse; }
    QList<VLESCorpus> corpusList() const;
    QList<VLLanguage> sourceLanguageList() const { return m_sourceLanguageList; }
    QList<VLLanguage> targetLanguageList() const { return m_targetLanguageList; }
    qint64 previousSourceIndex() const { return m_previousSourceIndex; }
    qint64 previousTargetIndex() const { return m_previousTargetIndex; }
    VLMemoryDetailEditWindowController *detailEditWindowController() const
    {
        return m_detailEditWindowController.get();
    }
    VLCreateMemoryWindowController *createMemoryWindowController() const
    {
        return m_createMemoryWindowController.get();
    }
    VLAddCorpusOneByOneWindowController *addCorpusOneByOneWindowController() const
    {
        return m_addCorpusOneByOneWindowController.get();
    }

    QTableView *tableView() const;
    QStandardItemModel *tableModel() const { return m_model; }
    QLabel *titleLabel() const;
    QLineEdit *keywordTextField() const;
    QComboBox *sourceLanguageComboBox() const;
    QComboBox *targetLanguageComboBox() const;
    QPushButton *searchButton() const;
    QPushButton *lookOverSampleButton() const;
    QPushButton *importCFileButton() const;
    QPushButton *importCSentenceButton() const;

    // The languages the boxes show now; none without a selection.
    std::optional<VLLanguage> getCurrentSourceLanguage() const;
    std::optional<VLLanguage> getCurrentTargetLanguage() const;
    // The language pair of the rows shown.
    const std::optional<VLLanguage> &shownSourceLanguage() const { return m_shownSourceLanguage; }
    const std::optional<VLLanguage> &shownTargetLanguage() const { return m_shownTargetLanguage; }

    // The request of page n as the boxes and the keyword stand.
    VLMemorySearchHTTPRequest memorySearchRequestWithPageNumber(qint64 page) const;
    void getMemoryListWithPageNumber(qint64 page);

    // Actions.
    void onQueryButtonAction();
    void onLookOverSampleButtonAction();
    void onImportCorpusFileButtonAction();
    void onImportCorpusOneByOneButtonAction();

    // The cell at (row, column) and the row of a cell; -1 for a widget that is not a cell.
    QWidget *cellAt(int row, int column) const;
    int rowForView(const QWidget *cell) const;
    // The text a text cell shows, without the search's marks.
    QString cellText(int row, int column) const;

    // The height of the text at that width in the cells' font, wrapped as they wrap it; 0 for none.
    static qreal columnHeightWithText(const QString &text, qreal columnWidth);
    qreal heightOfRow(int row) const;

    void personalMemoryStoreOperationTableCellViewDidTapEditButton(
        VLPersonalMemoryStoreOperationTableCellView *cell) override;
    void personalMemoryStoreOperationTableCellViewDidTapDeleteButton(
        VLPersonalMemoryStoreOperationTableCellView *cell) override;

    void createMemoryWindowControllerCreateDone(VLCreateMemoryWindowController *controller) override;
    void addCorpusOneByOneWindowControllerOperationDone(VLAddCorpusOneByOneWindowController *controller) override;
    void onMemoryDetailViewNeedReloadWith(VLMemoryDetailEditWindowController *controller) override;

protected:
    void viewDidLoad() override;
    void reloadPage(qint64 page, qint64 pageSize, bool newSize) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct ShownPair
    {
        std::optional<VLLanguage> source;
        std::optional<VLLanguage> target;
    };

    void settingNationalLanguage();
    void reloadLanguageBoxes();
    void comboBoxSelectionDidChange(QComboBox *box, int index);
    void exchangeLanguageSelection();
    std::optional<VLLanguage> languageAt(const QList<VLLanguage> &list, const QComboBox *box) const;
    void reloadTable();
    void updateRowHeights();
    // A new pager for the count on that page; the last page when that page is gone, else 0.
    qint64 initTabController(qint64 recordCount, qint64 page);
    void reloadSelectedPage();
    // A load that failed: the pager back on the page whose rows show.
    void pageDidNotLoad();
    void confirmAndDeletePair(const VLESCorpus &corpus, const ShownPair &languages, const QString &shown);
    QWidget *overlayView();
    // Brings a window on show forward; false when there is none.
    static bool raiseShown(VLMemoryWindowController *controller);
    // Reloads the page on show; only for that store when one is named.
    void reloadIfShown(const QString &memoryId);

    std::unique_ptr<Ui::VLPersonalMemoryDetailViewController> m_ui;
    VLTBMemoryLang m_memoryLang;
    qint64 m_pageSize = 10;
    // The page and page size of the rows on show.
    qint64 m_shownPage = 1;
    qint64 m_shownPageSize = 10;
    std::optional<VLMemorySearchHTTPResponse> m_lastResponse;
    QList<VLLanguage> m_sourceLanguageList;
    QList<VLLanguage> m_targetLanguageList;
    qint64 m_previousSourceIndex = 0;
    qint64 m_previousTargetIndex = 1;
    std::optional<VLLanguage> m_shownSourceLanguage;
    std::optional<VLLanguage> m_shownTargetLanguage;
    // The rows shown came from a search with a keyword, which marks its hits with "<em>".
    bool m_shownMarked = false;
    QStandardItemModel *m_model = nullptr;
    QPointer<QWidget> m_tableViewport;
    std::unique_ptr<VLMemoryDetailEditWindowController> m_detailEditWindowController;
    std::unique_ptr<VLCreateMemoryWindowController> m_createMemoryWindowController;
    std::unique_ptr<VLAddCorpusOneByOneWindowController> m_addCorpusOneByOneWindowController;
};
