#include "VLLoadAfterSaves.h"

#include "app/state/VLOpenWork.h"
#include "home/pager/VLSelectTabController.h"

#include <QTimer>

VLLoadAfterSaves::VLLoadAfterSaves(Host host, QObject *parent) : QObject(parent), m_host(std::move(host)) {}

bool VLLoadAfterSaves::holdLoad()
{
    // A load asked for while the question is up goes with the answer.
    if (m_asking)
        return true;
    if (m_sending || !m_host.savesPending())
        return false;
    if (m_holding)
        return true;
    m_holding = true;
    m_session = KRSession::current();
    const quint64 held = ++m_generation;
    // A save ends by its answer or its give-up (each of its requests after the page
    // time-out); this only ends a wait for one that never settles.
    QTimer::singleShot(int((2 * VLOpenWork::waitLimit() + 1) * 1000), this, [this, held] {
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
    if (!m_host.askFirst) {
        sendNow();
        return;
    }
    QPointer<VLLoadAfterSaves> self(this);
    m_asking = true;
    m_host.askFirst(
        [self] {
            if (!self)
                return;
            self->m_asking = false;
            self->sendNow();
        },
        [self] {
            if (!self)
                return;
            self->m_asking = false;
            self->m_host.drop();
        });
}

void VLLoadAfterSaves::sendNow()
{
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
