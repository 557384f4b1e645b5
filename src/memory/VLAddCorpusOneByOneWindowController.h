#pragma once

#include "VLMemoryWindowController.h"

#include "VLAddCorpusOneByOneTableCellView.h"

#include "api/messages/VLMemoryMessages.h"
#include "api/records/VLMemoryRecords.h"

#include <QList>
#include <QPointer>

#include <memory>

class QPushButton;
class QStandardItemModel;
class QTableView;
class VLAddCorpusOneByOneWindowController;

class QLabel;

namespace Ui {
class VLAddCorpusOneByOneWindowController;
}

class VLAddCorpusOneByOneWindowControllerDelegate
{
public:
    virtual ~VLAddCorpusOneByOneWindowControllerDelegate() = default;
    // Pairs were saved.
    virtual void addCorpusOneByOneWindowControllerOperationDone(VLAddCorpusOneByOneWindowController *controller) = 0;
};

// New sentence pairs typed row by row, each row with its own two languages, saved with one
// request per row, one after the other. Rows the server refuses stay in the window with their
// texts; the saved ones leave it.
class VLAddCorpusOneByOneWindowController : public VLMemoryWindowController,
                                            public VLAddCorpusOneByOneTableCellViewDelegate
{
    Q_OBJECT
    VL_LOCALIZED(VLAddCorpusOneByOneWindowController)
public:
    // The window without rows, and what each row adds to it.
    static constexpr int bareWindowHeight = 191;
    static constexpr int rowHeight = 133;
    static constexpr int maximumGrownRows = 3;

    explicit VLAddCorpusOneByOneWindowController(const VLTBMemoryLang &memoryLang, QObject *parent = nullptr);
    ~VLAddCorpusOneByOneWindowController() override;

    const VLTBMemoryLang &memoryLang() const { return m_memoryLang; }
    void setDelegate(VLAddCorpusOneByOneWindowControllerDelegate *delegate);
    const QList<VLMemorySaveCorporaHTTPRequest> &requestList() const { return m_requestList; }
    qint64 numberOfRequestDone() const { return m_numberOfRequestDone; }
    qint64 numberOfOperationDone() const { return m_numberOfOperationDone; }
    bool isSaving() const { return m_saving; }
    bool isBusy() const override { return m_saving; }
    // One add-pairs window per store.
    static QString reopenKeyFor(const VLTBMemoryLang &memoryLang)
    {
        return QStringLiteral("pairs:") + memoryLang.Memory.value_or(VLTBMemory()).Id.value_or(QString());
    }
    QString reopenKey() const override { return reopenKeyFor(m_memoryLang); }
    // Rows of the store that a session of the signed-in account ended under: they come back
    // in the next add-pairs window of the store.
    static bool hasKeptRowsFor(const VLTBMemoryLang &memoryLang);
    // The rows came back from an ended session: a line above them says they are not saved.
    QLabel *notSavedLabel() const { return m_notSavedLabel; }

    QTableView *tableView() const;
    QPushButton *confirmButton() const;
    QPushButton *cancelButton() const;
    VLAddCorpusOneByOneTableCellView *cellAt(int row) const;
    int rowForView(const QWidget *cell) const;

    // A new row's request: one empty pair of the store, the languages numbered 1 and 2.
    VLMemorySaveCorporaHTTPRequest createRequest() const;
    static bool needCreateOperationForRow(qint64 row) { return row == 0; }

    void onConfirmButtonAction();
    void onCancelButtonAction();
    void sendRequest();

    void addCorpusOneByOneTableCellViewDidTapControlButton(VLAddCorpusOneByOneTableCellView *cell) override;
    void addCorpusOneByOneTableCellDidSelectSrcLanguageAtIndex(VLAddCorpusOneByOneTableCellView *cell,
                                                               qint64 index) override;
    void addCorpusOneByOneTableCellViewDidSelectTgtLanguageAtIndex(VLAddCorpusOneByOneTableCellView *cell,
                                                                   qint64 index) override;
    void addCorpusOneByOneTableCellDidChangeSrcContentWithText(VLAddCorpusOneByOneTableCellView *cell,
                                                               const QString &text) override;
    void addCorpusOneByOneTableCellViewDidChangeTgtContentWithText(VLAddCorpusOneByOneTableCellView *cell,
                                                                   const QString &text) override;

protected:
    void windowDidLoad() override;
    bool hasUnsentText() const override;
    std::function<void()> unsentTextSender() override;
    // Its rows hold the user's account and store: they go with the session, and those not on
    // the server are kept for the account's next sign-in.
    void sessionDidEnd() override;
    void unsentTextWasLetGo() override;

private:
    VLAddCorpusOneByOneWindowControllerDelegate *delegate() const;
    VLESCorpus *pairOfRow(int row);
    // Every row has both its texts.
    bool rowsComplete() const;
    void endEditing();
    void reloadTable();
    void setWindowHeight(int height);
    void saveRunDidEnd();
    void saveRunDidStop();

    std::unique_ptr<Ui::VLAddCorpusOneByOneWindowController> m_ui;
    VLTBMemoryLang m_memoryLang;
    VLAddCorpusOneByOneWindowControllerDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateTracked = false;
    QList<VLMemorySaveCorporaHTTPRequest> m_requestList;
    // Per row of the current run: saved.
    QList<bool> m_saved;
    qint64 m_numberOfRequestDone = 0;
    qint64 m_numberOfOperationDone = 0;
    // A row of the run was given up on: whether the server stored it is not known.
    bool m_someGivenUp = false;
    QStandardItemModel *m_model = nullptr;
    QPointer<QTableView> m_table;
    bool m_saving = false;
    QPointer<QLabel> m_notSavedLabel;
};
