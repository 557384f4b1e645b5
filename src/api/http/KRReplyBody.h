#pragma once

#include <QByteArray>

#include <functional>
#include <memory>

// The body of one reply as it arrives, in one buffer sized by the announced length.
//
// The first write to a freshly mapped page is what copying a large body costs (on some
// machines tens of microseconds a page, a second for 100 MiB), and the thread that copies a
// reply's bytes is the event loop's. So a large buffer is made resident by a thread of its
// own, ahead of the writes, and the event loop only writes where that thread has been: a
// page is written first by the one thread or only by the other, never by both at once.
class KRReplyBody
{
public:
    // Bodies announced at least this large get their pages ready ahead.
    static constexpr qint64 preparedSize = 1024 * 1024;

    KRReplyBody() = default;
    ~KRReplyBody();
    KRReplyBody(const KRReplyBody &) = delete;
    KRReplyBody &operator=(const KRReplyBody &) = delete;

    // Sizes the buffer for the announced length plus `spare` bytes; at most once, before the
    // first append. A length of 0 or less is unknown: the buffer then grows as bytes come.
    void expect(qint64 announced, qint64 spare);
    // How many of `wanted` bytes may be appended now without this thread writing pages the
    // preparing thread has not reached; all of them when nothing is being prepared.
    qint64 room(qint64 wanted) const;
    // Appends up to `count` bytes that `read(destination, count)` writes; returns how many.
    qint64 append(qint64 count, const std::function<qint64(char *, qint64)> &read);
    qint64 size() const { return m_size; }
    // No thread is preparing pages any more: the buffer may be taken.
    bool isReady() const;
    // The bytes appended, as one array whose spare capacity follows them. Only when ready.
    QByteArray take();
    void clear();

private:
    struct Preparation;
    void stopPreparing();
    void grow(qint64 needed);

    QByteArray m_buffer; // its size is what is allocated; m_size what is written
    char *m_data = nullptr;
    qint64 m_size = 0;
    bool m_expected = false;
    std::shared_ptr<Preparation> m_preparation;
};
