#include "KRReplyBody.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

#if defined(Q_OS_UNIX)
#include <sys/mman.h>
#include <unistd.h>
#endif

struct KRReplyBody::Preparation
{
    QByteArray hold; // the buffer stays alive while the thread writes to it; the thread lets go
    char *data = nullptr;
    qint64 length = 0;
    std::atomic<qint64> ready{0}; // [0, ready) is resident and no longer written by the thread
    std::atomic<bool> stop{false};
    std::atomic<bool> finished{false};

    void run()
    {
#if defined(Q_OS_UNIX)
        const qint64 page = std::max<long>(4096, sysconf(_SC_PAGESIZE));
#else
        const qint64 page = 4096;
#endif
#if defined(MADV_HUGEPAGE)
        // Large pages: a few hundred faults instead of tens of thousands, where the system
        // leaves that to the program.
        const auto first = (reinterpret_cast<quintptr>(data) + page - 1) & ~quintptr(page - 1);
        const auto last = (reinterpret_cast<quintptr>(data) + length) & ~quintptr(page - 1);
        if (last > first)
            madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
#endif
        constexpr qint64 step = 256 * 1024;
        volatile char *bytes = data;
        for (qint64 at = 0; at < length && !stop.load(std::memory_order_relaxed);) {
            const qint64 end = std::min(length, at + step);
            for (qint64 i = at; i < end; i += page)
                bytes[i] = 0;
            bytes[end - 1] = 0;
            ready.store(end, std::memory_order_release);
            at = end;
        }
        hold = QByteArray();
        finished.store(true, std::memory_order_release);
    }
};

KRReplyBody::~KRReplyBody()
{
    stopPreparing();
}

void KRReplyBody::expect(qint64 announced, qint64 spare)
{
    if (m_expected || m_size > 0)
        return;
    m_expected = true;
    if (announced <= 0)
        return;
    m_buffer.resize(qsizetype(announced + spare));
    m_data = m_buffer.data();
    if (announced < preparedSize)
        return;
    m_preparation = std::make_shared<Preparation>();
    m_preparation->hold = m_buffer; // from here on m_buffer is shared: written through m_data only
    m_preparation->data = m_data;
    m_preparation->length = m_buffer.size();
    std::thread([preparation = m_preparation] { preparation->run(); }).detach();
}

qint64 KRReplyBody::room(qint64 wanted) const
{
    if (!m_preparation || m_preparation->finished.load(std::memory_order_acquire))
        return wanted;
    const qint64 ready = m_preparation->ready.load(std::memory_order_acquire);
    return std::clamp<qint64>(ready - m_size, 0, wanted);
}

qint64 KRReplyBody::append(qint64 count, const std::function<qint64(char *, qint64)> &read)
{
    count = std::min(count, room(count));
    if (count <= 0)
        return 0;
    if (m_size + count > m_buffer.size())
        grow(m_size + count);
    const qint64 got = std::max<qint64>(read(m_data + m_size, count), 0);
    m_size += got;
    return got;
}

bool KRReplyBody::isReady() const
{
    return !m_preparation || m_preparation->finished.load(std::memory_order_acquire);
}

QByteArray KRReplyBody::take()
{
    Q_ASSERT(isReady());
    m_preparation.reset();
    m_buffer.resize(qsizetype(m_size)); // unshared and shrinking: stays where it is
    QByteArray body = std::exchange(m_buffer, QByteArray());
    clear();
    return body;
}

void KRReplyBody::clear()
{
    stopPreparing();
    m_buffer = QByteArray();
    m_data = nullptr;
    m_size = 0;
    m_expected = false;
}

void KRReplyBody::stopPreparing()
{
    // The thread holds its own reference to the buffer and lets go of it when it stops.
    if (m_preparation)
        m_preparation->stop.store(true, std::memory_order_relaxed);
    m_preparation.reset();
}

void KRReplyBody::grow(qint64 needed)
{
    // More than announced (a compressed reply, or a wrong length): the buffer moves.
    const qint64 capacity = std::max<qint64>({needed, 2 * qint64(m_buffer.size()), 16 * 1024});
    if (m_preparation && !m_preparation->finished.load(std::memory_order_acquire)) {
        QByteArray grown(qsizetype(capacity), Qt::Uninitialized);
        std::memcpy(grown.data(), m_data, size_t(m_size));
        stopPreparing();
        m_buffer = std::move(grown);
    } else {
        m_preparation.reset();
        m_buffer.resize(qsizetype(capacity));
    }
    m_data = m_buffer.data();
}
