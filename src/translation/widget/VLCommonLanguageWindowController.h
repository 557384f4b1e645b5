#pragma once

#include "VLLanguageTableCellView.h"

#include "api/records/VLReferenceRecords.h"
#include "app/ui/VLBasicWindowController.h"

#include <QList>
#include <QPointer>

#include <memory>

class QPushButton;
class QTableWidget;

namespace Ui {
class VLCommonLanguageWindowController;
}

class VLCommonLanguageWindowController;
class VLCommonLanguageWindowControllerDelegate
{
public:
    virtual ~VLCommonLanguageWindowControllerDelegate() = default;
    virtual void updateCommonLanguageWith(VLCommonLanguageWindowController *picker) = 0;
};

// The common-language picker: the service's languages in a grid of nine rows of three, each
// with a check box; at most twelve can be ticked. Confirm makes the ticked ones the user's
// common languages (filled up to twelve from the top of the service's list) and tells the
// delegate; cancel, or closing the window, leaves everything as it was.
//
// Each opening is a new picker: the lists are copied once, when the window is made, so an
// abandoned edit leaves nothing behind.
class VLCommonLanguageWindowController : public VLBasicWindowController, public VLLanguageTableCellViewDelegate
{
    Q_OBJECT
    VL_LOCALIZED(VLCommonLanguageWindowController)
public:
    static constexpr qsizetype commonLanguageCount = 12;
    static constexpr qint64 rowCount = 9;
    static constexpr int columnCount = 3;
    static constexpr qint64 rowHeight = 30;

    explicit VLCommonLanguageWindowController(QObject *parent = nullptr);
    ~VLCommonLanguageWindowController() override;

    // Not owned. A delegate that is a QObject (the widget) is never called once it is
    // destroyed; any other one must outlive the picker.
    VLCommonLanguageWindowControllerDelegate *delegate() const;
    void setDelegate(VLCommonLanguageWindowControllerDelegate *delegate);

    // Every language of the service, as it was when the window was made.
    const QList<VLLanguage> &languageDataSource() const { return m_languageDataSource; }
    // The working selection: the user's common languages, then the ones ticked, in order.
    const QList<VLLanguage> &selectLanguage() const { return m_selectLanguage; }

    // Null until the window is loaded.
    QTableWidget *languageTableView() const;
    QPushButton *confirmButton() const;
    QPushButton *cancelButton() const;

    // The grid's table data.
    qint64 numberOfRowsInTableView(QTableWidget *tableView) const;
    qint64 tableViewHeightOfRow(QTableWidget *tableView, qint64 row) const;
    // The grid position c + 3·r as decimal text, c being the column's identifier.
    QString tableViewObjectValueForTableColumn(QTableWidget *tableView, int column, qint64 row) const;
    // A new cell for that place, unowned; null past the end of the language list.
    VLLanguageTableCellView *tableViewViewForTableColumn(QTableWidget *tableView, int column, qint64 row);

    void didClickButtonStateChangeWithTableCellView(VLLanguageTableCellView *cell) override;

    // Saves the selection (filled up when short), tells the delegate and closes. Once only.
    void confirmButtonAction();
    // Closes; nothing saved, the delegate not told.
    void cancelButtonAction();

protected:
    QWidget *createWindow() override;
    void windowDidLoad() override;

private:
    void windowWillLoad();
    void reloadData();
    void saveSelection(const QList<VLLanguage> &list) const;

    std::unique_ptr<Ui::VLCommonLanguageWindowController> m_ui;
    QList<VLLanguage> m_languageDataSource;
    QList<VLLanguage> m_selectLanguage;
    VLCommonLanguageWindowControllerDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    bool m_confirmed = false;
};
