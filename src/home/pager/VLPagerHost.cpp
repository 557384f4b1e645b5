/*
 * Routes both of the pager's calls to reloadPage: a page change keeps the size, and a new size
 * goes back to page 1. It also replaces or drops the pager, remembering the record count the
 * current one was built from.
 */
#include "VLPagerHost.h"

#include <QWidget>

#include <algorithm>

void VLPagerHost::getProjectWith(VLSelectTabController *, qint64 page, qint64 pageSize)
{
    reloadPage(page, pageSize, false);
}

void VLPagerHost::onSelectNewPageSizeWith(VLSelectTabController *, qint64, qint64 pageSize)
{
    reloadPage(1, pageSize, true);
}

qint64 VLPagerHost::rebuildPager(QBoxLayout *place, QObject *owner, qint64 pageSize, qint64 recordCount, qint64 page)
{
    m_pagerRecordCount = recordCount;
    m_tabController =
        VLSelectTabController::rebuildPager(m_tabController, this, pageSize, recordCount, page, false, owner, place);
    const qint64 pages = m_tabController->pages();
    // Example: if the new pager has 3 pages and page is 5, this returns 3; for page 2, or when
    // there are no pages, it returns 0.
    return pages > 0 && page > pages ? pages : 0;
}

void VLPagerHost::dropPager()
{
    m_pagerRecordCount = -1;
    if (!m_tabController)
        return;
    // Only a loaded view is detached, so dropping the pager never builds its view just to hide it.
    if (m_tabController->isViewLoaded()) {
        m_tabController->view()->hide();
        m_tabController->view()->setParent(nullptr);
    }
    // The delegate is cleared first, so anything the pager does before its deferred delete reaches
    // no host.
    m_tabController->setDelegate(nullptr);
    m_tabController->deleteLater();
    m_tabController = nullptr;
}

qint64 VLPagerHost::selectedPage() const
{
    // A selectIndex below 1 reads as page 1.
    return m_tabController ? std::max<qint64>(1, m_tabController->selectIndex()) : 1;
}
