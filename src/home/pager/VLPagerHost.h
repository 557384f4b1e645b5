#pragma once

#include "VLSelectTabController.h"
#include "VLSelectTabControllerDelegate.h"

#include <QPointer>

class QBoxLayout;

// A page that loads its list a page at a time under a pager. It owns the pager, makes a new one
// in its place when the record count or the page size changes, and hears both of the pager's
// calls as one reload: the page keeps only how it loads.
class VLPagerHost : public VLSelectTabControllerDelegate
{
public:
    VLSelectTabController *tabController() const { return m_tabController; }

    void getProjectWith(VLSelectTabController *controller, qint64 page, qint64 pageSize) override;
    void onSelectNewPageSizeWith(VLSelectTabController *controller, qint64 page, qint64 pageSize) override;

protected:
    // Loads `page` at `pageSize`. `newSize`: the user chose a page size (the page is then 1).
    virtual void reloadPage(qint64 page, qint64 pageSize, bool newSize) = 0;

    // A new pager for the count, showing `page`, in the old one's place or, for the first, in
    // `place`; owned by `owner`. Returns the new last page when `page` lies past it (the page
    // then loads that one), else 0.
    qint64 rebuildPager(QBoxLayout *place, QObject *owner, qint64 pageSize, qint64 recordCount, qint64 page);
    // The pager and its view go.
    void dropPager();
    // The record count the pager was built from; -1 without a pager.
    qint64 pagerRecordCount() const { return m_pagerRecordCount; }
    // The page the pager shows; 1 without one.
    qint64 selectedPage() const;

private:
    QPointer<VLSelectTabController> m_tabController;
    qint64 m_pagerRecordCount = -1;
};
