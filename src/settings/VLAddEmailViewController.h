#pragma once

#include "VLAddEmailCellView.h"
#include "VLSelectEmailDelegate.h"
#include "VLSettingsPageController.h"

#include <QPointer>
#include <QStringList>

#include <memory>

class QTableWidget;
class VLAddEmailViewController;

namespace Ui {
class VLAddEmailViewController;
}

class VLAddEmailViewControllerDelegate
{
public:
    virtual ~VLAddEmailViewControllerDelegate() = default;
    // The server's address lists changed: load them again.
    virtual void onRefreshAllEmailTableWith(VLAddEmailViewController *controller) = 0;
};

// The account's common notification addresses: a header row with the registered address, one
// row per further address with a delete button on hover, and, while adding, an input row at
// the end whose Return or confirm button adds the typed address on the server.
class VLAddEmailViewController : public VLSettingsPageController, private VLAddEmailCellViewDelegate
{
    Q_OBJECT
    VL_LOCALIZED(VLAddEmailViewController)
public:
    static constexpr int rowHeight = 40;

    explicit VLAddEmailViewController(QObject *parent = nullptr);
    ~VLAddEmailViewController() override;

    void setDelegate(VLSelectEmailDelegate *delegate) { m_delegate = delegate; }
    void setSdelegate(VLAddEmailViewControllerDelegate *delegate) { m_sdelegate = delegate; }

    // The common addresses without the registered one; while adding, an empty entry at the end.
    const QStringList &commonEmailList() const { return m_commonEmailList; }
    // Takes the server's list; an address being typed is given up.
    void setCommonEmailList(const QStringList &list);
    bool isEditing() const { return m_isEditing; }
    // Shows the input row, unless it is shown already.
    void beginAdding();
    // Drops the input row and its empty entry, if any.
    void endAdding();

    // Whole text, case as typed; the top-level part is two or more letters.
    static bool validateEmail(const QString &text);
    bool onJudgeLastItemIsAddEmailCellView() const;

    QTableWidget *tableView() const;
    // Row 0 is the header; row r shows commonEmailList()[r - 1].
    VLAddEmailCellView *cellAtRow(int row) const;
    qint64 numberOfRowsInTableView() const { return m_commonEmailList.size() + 1; }
    // Builds every row anew; the selection is cleared and the page told so.
    void reloadData();

    void sendActionWith(VLAddEmailCellView *cell) override;

protected:
    void viewDidLoad() override;
    bool holdsUnsentText() const override;
    std::function<void()> unsentTextSender() override;

private:
    // The text of the input row while adding; empty otherwise.
    QString typedAddress() const;
    VLAddEmailCellView *tableViewViewForRow(int row);
    void tableViewSelectionDidChange();
    QString registeredEmail() const;
    void appendEmail(const QString &address);
    void removeEmail(const QString &address, VLAddEmailCellView *sender);
    void finishAppend(const QString &address, bool kept);
    // The alert of an input error, once the key press or click is over.
    void refuseInput(const QString &key);

    std::unique_ptr<Ui::VLAddEmailViewController> m_ui;
    QStringList m_commonEmailList;
    bool m_isEditing = false;
    VLSelectEmailDelegate *m_delegate = nullptr;
    VLAddEmailViewControllerDelegate *m_sdelegate = nullptr;
};
