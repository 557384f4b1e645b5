#pragma once

#include "VLSelectTabControllerDelegate.h"
#include "VLSelectTabPaging.h"
#include "app/ui/VLBasicViewController.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <memory>

class QAbstractButton;
class QBoxLayout;
class QPushButton;

namespace Ui {
class VLSelectTabController;
}

// The pager under a paged list: previous, up to five numbered page buttons, next, the page
// count, a go-to field and the page-size box, on one line at the right. It knows nothing of
// the records: the host gives the page count before the view loads and is called back with
// the page to load. The bar is built once, at the first view access, from `pages`; a host
// with a new count makes a new pager (rebuildPager).
class VLSelectTabController : public VLBasicViewController
{
    Q_OBJECT
    VL_LOCALIZED(VLSelectTabController)
public:
    explicit VLSelectTabController(QObject *parent = nullptr);
    ~VLSelectTabController() override;

    // A new pager in place of `old` (its view leaves its place and it is deleted later): the
    // page count from the size and the record count, the host as delegate, the size box on
    // the host's size, and `page` (clamped to the new page count) selected without calling
    // the host. When the old view sat in a layout the new one takes its place; else the host
    // places it, or it goes into `place` when one is given. A pager in a page's layout has the
    // bar's height and is shown at once.
    static VLSelectTabController *rebuildPager(VLSelectTabController *old, VLSelectTabControllerDelegate *delegate,
                                               qint64 pageSize, qint64 recordCount, qint64 page = 1,
                                               bool isHiddenGoto = false, QObject *parent = nullptr,
                                               QBoxLayout *place = nullptr);
    static constexpr int barHeight = 30;

    void calculatePagesWithPageSize(qint64 pageSize, qint64 recordCount);
    qint64 pages() const { return m_paging.pages(); }
    void setPages(qint64 pages) { m_paging.setPages(pages); }
    // Before the view loads.
    void setIsHiddenGoto(bool hidden) { m_isHiddenGoto = hidden; }
    bool isHiddenGoto() const { return m_isHiddenGoto; }
    void setDelegate(VLSelectTabControllerDelegate *delegate) { m_delegate = delegate; }
    VLSelectTabControllerDelegate *delegate() const { return m_delegate; }

    qint64 selectIndex() const { return m_paging.selectIndex(); }
    qint64 minIndex() const { return m_paging.minIndex(); }
    qint64 maxIndex() const { return m_paging.maxIndex(); }
    const VLSelectTabPaging &paging() const { return m_paging; }

    // Rightmost first; empty for 0 pages.
    const QList<QPushButton *> &pageButtons() const { return m_pageButtons; }
    // Go to, next, previous.
    const QList<QPushButton *> &controlArr() const { return m_controlArr; }
    QStringList comboboxArray() const { return m_comboboxArray; }
    // Null for 0 pages.
    QComboBox *itemComboBox() const { return m_itemComboBox; }
    QLineEdit *pageLabel() const { return m_pageLabel; }
    QLabel *pageCountLabel() const { return m_pageCountLabel; }
    // Puts the size box on that size, when it offers it; calls nothing.
    void selectPageSize(qint64 pageSize);

    // Selects the page and slides the buttons by the distance; the host is not called.
    void moveSelectPageWithIndex(qint64 index, qint64 distance);
    void buttonAction(QAbstractButton *button);
    bool judgeMoveWithIndex(qint64 index, qint64 distance) const { return m_paging.judgeMove(index, distance); }
    void refreshButtonTitle();

    qint64 numberOfItemsInComboBox() const { return m_comboboxArray.size(); }
    QString comboBoxObjectValueForItemAtIndex(qint64 index) const { return m_comboboxArray.value(index); }
    // The size box closed with that entry chosen; -1 for none.
    void comboBoxWillDismiss(int selectedIndex);

    static qint64 tagOf(const QAbstractButton *button);

protected:
    void viewDidLoad() override;

private:
    QPushButton *makeButton(qint64 tag, const QString &title, bool checkable);
    void updateButtons();
    qint64 selectedPageSize() const;

    std::unique_ptr<Ui::VLSelectTabController> m_ui;
    VLSelectTabPaging m_paging;
    bool m_isHiddenGoto = false;
    VLSelectTabControllerDelegate *m_delegate = nullptr;
    QStringList m_comboboxArray;
    QList<QPushButton *> m_pageButtons;
    QList<QPushButton *> m_controlArr;
    QPointer<QComboBox> m_itemComboBox;
    QPointer<QLineEdit> m_pageLabel;
    QPointer<QLabel> m_pageCountLabel;
};
