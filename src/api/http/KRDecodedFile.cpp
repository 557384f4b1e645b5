/*
 * Decodes base64 text into a temporary file on a detached worker thread while the event loop
 * streams the text in. The public methods only touch a shared State under its mutex: append queues
 * pieces and adds them to the backlog, finish installs the completion callback, and the destructor
 * flags abandonment. The worker drains the queue four characters at a time, carrying partial quads
 * across pieces, and opens the file on the first decoded byte. On finishing it syncs and closes
 * the file and removes it if the text was bad or unwritable, then posts done to the main thread.
 */
#include "KRDecodedFile.h"

#include "KRSaveFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <array>
#include <condition_variable>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

// Both markers are above 63, so one or-test in quad tells a quad made only of alphabet characters
// from anything else.
constexpr unsigned char padding = 0xFE;
constexpr unsigned char invalid = 0xFF;

// Built at compile time: each alphabet byte gets its six-bit value, '=' gets padding and every
// other byte gets invalid.
constexpr std::array<unsigned char, 256> decodingTable()
{
    std::array<unsigned char, 256> table{};
    for (auto &entry : table)
        entry = invalid;
    const char *alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (unsigned char i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(alphabet[i])] = i;
    table['='] = padding;
    return table;
}

constexpr std::array<unsigned char, 256> sextets = decodingTable();

} // namespace

struct KRDecodedFile::State
{
    QString directory;

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<QByteArray> queue;
    // Bytes of pieces queued and not yet consumed; backlog() reports it so the writer can hold
    // back.
    qint64 queued = 0;
    bool finishing = false;
    bool abandoned = false;
    bool undecodable = false;
    std::function<void()> done;

    // The worker's own until `done`; the reader's after it.
    int fd = -1;
    QString path;
    bool notWritten = false;
    bool released = false;
    qint64 textSize = 0;
    qint64 decodedSize = 0;
    // At most three characters left from a piece whose length is not a multiple of four, completed
    // by the next piece.
    std::array<unsigned char, 4> carry{};
    int carried = 0;
    bool padded = false;
    QByteArray out;

    // Runs when both the handle and the worker have let go; an unreleased file is removed then.
    ~State()
    {
        if (fd >= 0)
            ::close(fd);
        removeFile();
    }

    void removeFile()
    {
        // A released file belongs to whoever took it, so only the path is forgotten.
        if (!path.isEmpty() && !released)
            ::unlink(QFile::encodeName(path).constData());
        path.clear();
    }

    // Opens the file beside where the save puts it, as the save's own temporary files are:
    // 0666 less the umask, as any program's new file.
    bool open()
    {
        if (!QDir().mkpath(directory))
            return false;
        const QString folder = QFileInfo(directory).canonicalFilePath();
        if (folder.isEmpty())
            return false;
        fd = KRSaveFile::createTemporary(folder, &path);
        return fd >= 0;
    }

    // One quad into `to`; false when it is not strict base64 here. Padding ends the text.
    bool quad(const unsigned char *in, char *&to)
    {
        if (padded)
            return false;
        // Example: "TWFu" gives 19, 22, 5, 46, all below 64, so the bytes are 'M', 'a', 'n'.
        const unsigned a = sextets[in[0]], b = sextets[in[1]], c = sextets[in[2]], d = sextets[in[3]];
        if ((a | b | c | d) < 64) {
            *to++ = char(a << 2 | b >> 4);
            *to++ = char(b << 4 | c >> 2);
            *to++ = char(c << 6 | d);
            return true;
        }
        // Only "xy==" or "xyz=" may close the text: one byte for two padding signs, two bytes for
        // one; any quad after it fails through padded.
        if (a >= 64 || b >= 64 || d != padding || (c >= 64 && c != padding))
            return false;
        padded = true;
        *to++ = char(a << 2 | b >> 4);
        if (c != padding)
            *to++ = char(b << 4 | c >> 2);
        return true;
    }

    bool consume(const QByteArray &piece)
    {
        const auto *in = reinterpret_cast<const unsigned char *>(piece.constData());
        const qsizetype size = piece.size();
        textSize += size;
        // Room for every complete quad of carry plus piece: two carried and a piece of 7 make 9
        // characters, so two quads and 6 bytes.
        out.resize((carried + size) / 4 * 3);
        char *to = out.data();
        qsizetype at = 0;
        // First tops up the carry from the head of the piece and decodes it once it holds four.
        if (carried > 0) {
            while (carried < 4 && at < size)
                carry[carried++] = in[at++];
            if (carried == 4) {
                carried = 0;
                if (!quad(carry.data(), to))
                    return false;
            }
        }
        for (; at + 4 <= size; at += 4) {
            if (!quad(in + at, to))
                return false;
        }
        while (at < size)
            carry[carried++] = in[at++];
        const qsizetype decoded = to - out.constData();
        decodedSize += decoded;
        // After a write failure, decoding goes on so that size and strictness stay known, but
        // nothing more is written.
        if (notWritten || decoded == 0)
            return true;
        // The file is opened only on the first decoded byte, so an empty Result leaves no file.
        if (fd < 0 && !open())
            notWritten = true;
        else if (!KRSaveFile::writeAll(fd, out.constData(), decoded))
            notWritten = true;
        return true;
    }

    void run()
    {
        bool bad = false;
        for (;;) {
            QByteArray piece;
            {
                std::unique_lock lock(mutex);
                // Abandonment wins over pending pieces: the thread quits without syncing or
                // calling done, and the State's destructor closes and removes the file.
                wake.wait(lock, [this] { return abandoned || finishing || !queue.empty(); });
                if (abandoned)
                    return;
                bad = bad || undecodable;
                // Reached only when finishing with the queue drained.
                if (queue.empty())
                    break;
                piece = std::move(queue.front());
                queue.pop_front();
            }
            // Once the text is bad, pieces are still taken off so the backlog falls, but they are
            // not decoded.
            if (!bad && !consume(piece))
                bad = true;
            std::lock_guard lock(mutex);
            queued -= piece.size();
        }
        out = QByteArray();
        // Leftover characters mean the text was not a whole number of quads.
        bad = bad || carried != 0;
        if (fd >= 0) {
            notWritten = notWritten || bad || ::fsync(fd) != 0;
            notWritten = ::close(fd) != 0 || notWritten;
            fd = -1;
        }
        std::unique_lock lock(mutex);
        undecodable = bad;
        // Removal happens under the lock, so path() sees either the finished file or nothing.
        if (bad || notWritten)
            removeFile();
        // Queued to the application object, so done runs on the main thread; the wrapper set in
        // finish checks the context there.
        if (done)
            QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(done), Qt::QueuedConnection);
    }
};

// The thread holds its own shared pointer, so the State lives until both this handle and the
// worker are gone.
KRDecodedFile::KRDecodedFile(QString directory) : m_directory(std::move(directory)), m_state(std::make_shared<State>())
{
    m_state->directory = m_directory;
    std::thread([state = m_state] { state->run(); }).detach();
}

KRDecodedFile::~KRDecodedFile()
{
    std::lock_guard lock(m_state->mutex);
    // Only flags the worker and does not wait for it.
    m_state->abandoned = true;
    m_state->wake.notify_one();
}

void KRDecodedFile::append(QByteArray base64)
{
    if (base64.isEmpty())
        return;
    std::lock_guard lock(m_state->mutex);
    m_state->queued += base64.size();
    m_state->queue.push_back(std::move(base64));
    m_state->wake.notify_one();
}

void KRDecodedFile::markUndecodable()
{
    std::lock_guard lock(m_state->mutex);
    m_state->undecodable = true;
}

qint64 KRDecodedFile::backlog() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->queued;
}

void KRDecodedFile::finish(QObject *context, std::function<void()> done)
{
    std::lock_guard lock(m_state->mutex);
    // If the context is destroyed before the worker ends, done is skipped.
    m_state->done = [guard = QPointer<QObject>(context), done = std::move(done)] {
        if (guard)
            done();
    };
    m_state->finishing = true;
    m_state->wake.notify_one();
}

bool KRDecodedFile::isEmpty() const
{
    std::lock_guard lock(m_state->mutex);
    // A text marked undecodable counts as undecodable even with no characters.
    return m_state->textSize == 0 && !m_state->undecodable;
}

KRDecodedFile::Outcome KRDecodedFile::outcome() const
{
    std::lock_guard lock(m_state->mutex);
    if (m_state->undecodable)
        return Outcome::Undecodable;
    return m_state->notWritten ? Outcome::NotWritten : Outcome::Decoded;
}

QString KRDecodedFile::path() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->path;
}

qint64 KRDecodedFile::size() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->decodedSize;
}

void KRDecodedFile::release()
{
    std::lock_guard lock(m_state->mutex);
    m_state->released = true;
}
