#include "VLLoadAfterSaves.h"

#include "app/state/VLOpenWork.h"
#include "home/pager/VLSelectTabController.h"

#include <QTimer>

VLLoadAfterSaves::VLLoadAfterSaves(Host host, QObject *parent) : QObject(parent), m_host(std::move(host)) {}

bool VLLoadAfterSaves::holdLoad()
{
    if (m_sending || !m_host.savesPending())
        return false;
    if (m_holding)
        return true;
    m_holding = true;
    m_session = KRSession::current();
    const quint64 held = ++m_generation;
    QTimer::singleShot(int(VLOpenWork::waitLimit() * 1000), this, [this, held] {
        if (m_holding && m_generation == held)
            sendHeldLoad();
    });
    return true;
}

void VLLoadAfterSaves::savesDidSettle()
{
    if (m_holding && !m_host.savesPending())
        sendHeldLoad();
}

void VLLoadAfterSaves::sendHeldLoad()
{
    m_holding = false;
    ++m_generation;
    KRSession *session = m_session.data();
    if (!session || session->isEnded()) {
        m_host.drop();
        return;
    }
    // The page may go while it sends.
    QPointer<VLLoadAfterSaves> self(this);
    m_sending = true;
    m_host.send();
    if (self)
        m_sending = false;
}

void VLLoadAfterSaves::showPageInPager(VLSelectTabController *pager, qint64 page, qint64 pageSize)
{
    if (!pager || !pager->paging().hasButtons())
        return;
    pager->selectPageSize(pageSize);
    const qint64 shown = qBound<qint64>(1, page, pager->pages());
    const qint64 distance = shown < pager->minIndex() ? shown - pager->minIndex()
        : shown > pager->maxIndex()                   ? shown - pager->maxIndex()
                                                      : 0;
    pager->moveSelectPageWithIndex(shown, distance);
}
