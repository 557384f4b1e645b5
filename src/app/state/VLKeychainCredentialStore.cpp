/*
 * Keeps the secrets in a memory cache backed by a secret backend. One read fills the cache. After
 * that, each set or remove updates the cache at once and queues a write. Timed and asynchronous
 * loads share that single read, and every caller waiting on it gets the same answer from
 * finishLoad. Writes run one at a time: startNextWrite starts each one from the callback of the
 * one before. A refused write makes the store Unavailable and drops the rest of the queue. Every
 * backend callback is tied to m_context, so an answer that comes after the store is gone does
 * nothing.
 */
#include "VLKeychainCredentialStore.h"

#include "VLSecretServiceBackend.h"
#include "app/util/VLLogging.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

namespace {

// How long a store that goes waits for its last changes to be written.
constexpr std::chrono::milliseconds flushTimeout{3000};

} // namespace

VLKeychainCredentialStore::VLKeychainCredentialStore(QString service)
    : VLKeychainCredentialStore(std::make_unique<VLSecretServiceBackend>(std::move(service)))
{
}

VLKeychainCredentialStore::VLKeychainCredentialStore(std::unique_ptr<VLSecretBackend> backend)
    : m_backend(std::move(backend))
{
}

VLKeychainCredentialStore::~VLKeychainCredentialStore()
{
    // After the destructor ends, m_context is destroyed, and a backend answer that comes later
    // returns early.
    flush(flushTimeout);
}

void VLKeychainCredentialStore::flush(std::chrono::milliseconds timeout)
{
    // Without an event dispatcher (the application is being destroyed) no answer can come.
    if (!m_writing || m_flushing || !QAbstractEventDispatcher::instance())
        return;
    // A nested call made while a flush is already waiting returns at once. Otherwise the loop runs
    // until startNextWrite finds the queue empty and quits it, or until the timer does.
    QEventLoop loop;
    m_flushing = &loop;
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    // The nested loop still delivers backend answers and timers, but not clicks or keys.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    m_flushing = nullptr;
}

bool VLKeychainCredentialStore::load(const QStringList &items, std::chrono::milliseconds timeout)
{
    // Later calls report the outcome of the first read without reading again.
    if (m_state != State::NotLoaded)
        return m_state == State::Available;
    QEventLoop loop;
    // The callback quits the loop only while the loop still exists.
    QPointer<QEventLoop> waiting(&loop);
    bool answered = false;
    bool ended = false;
    loadAsync(items, timeout, [&answered, &ended, waiting](bool available) {
        answered = available;
        ended = true;
        if (waiting)
            waiting->quit();
    });
    // When done already ran inside loadAsync, no quit would ever come, so the loop must not start.
    if (!ended)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return answered;
}

void VLKeychainCredentialStore::loadAsync(const QStringList &items, std::chrono::milliseconds timeout,
                                          std::function<void(bool)> done)
{
    // If the store is already loaded, answer right away. If a read is under way, the caller joins
    // its waiters and is answered when that read ends.
    if (m_state != State::NotLoaded || m_loading) {
        if (m_loading)
            m_loadWaiters.push_back(std::move(done));
        else
            done(m_state == State::Available);
        return;
    }
    m_loading = true;
    m_loadWaiters.push_back(std::move(done));

    // The timer is parented to m_context so it goes with the store. QPointer is used because
    // either path deletes it.
    QPointer<QTimer> bound = new QTimer(m_context.get());
    bound->setSingleShot(true);
    // Say the first read times out: the counter goes from 0 to 1, and the backend's late answer,
    // which carries 0, is ignored.
    const int readsAbandoned = m_readsAbandoned;
    auto answer = [this, alive = QPointer(m_context.get()), readsAbandoned,
                   bound](bool answered, const VLSecretBackend::Values &values) {
        if (!alive || readsAbandoned != m_readsAbandoned)
            return;
        if (bound)
            bound->deleteLater();
        finishLoad(answered, values);
    };
    // The timeout calls the same answer with false. Whichever comes first, the backend or the
    // timer, runs finishLoad, and the second finds m_loading already false.
    QObject::connect(bound, &QTimer::timeout, m_context.get(), [answer] { answer(false, {}); });
    bound->start(timeout);
    m_backend->read(items, answer);
}

void VLKeychainCredentialStore::finishLoad(bool answered, const VLSecretBackend::Values &values)
{
    if (!m_loading)
        return;
    m_loading = false;
    if (!answered) {
        // Answers that come later must not fill the cache of a store we gave up on.
        ++m_readsAbandoned;
        m_state = State::Unavailable;
        qCInfo(vlAppLog) << "No secure credential store: secrets are kept for this run only";
    } else {
        m_state = State::Available;
        // Loaded values fill the cache, except for items changed before the load. Those keep their
        // value in memory.
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            if (!m_changedBeforeLoad.contains(it.key()))
                m_values.insert(it.key(), it.value());
        }
        // A change made before the store answered is newer than what it holds.
        for (const QString &item : std::as_const(m_changedBeforeLoad)) {
            // Now that the state is Available, each earlier change goes through setValue or
            // removeValue again and is queued as a write, so the store ends up matching memory.
            if (m_values.contains(item))
                setValue(item, m_values.value(item));
            else
                removeValue(item);
        }
        m_changedBeforeLoad.clear();
    }
    // The list is emptied before the calls, so a waiter that calls loadAsync is answered at once
    // instead of being added to the list being walked.
    for (auto &waiter : std::exchange(m_loadWaiters, {}))
        waiter(answered);
}

void VLKeychainCredentialStore::setValue(const QString &item, const QString &value)
{
    // The cache changes first, so value() shows the change even when nothing can be written.
    m_values.insert(item, value);
    write(item, value);
}

void VLKeychainCredentialStore::removeValue(const QString &item)
{
    m_values.remove(item);
    write(item, std::nullopt);
}

void VLKeychainCredentialStore::write(const QString &item, std::optional<QString> value)
{
    // A change made before the load is remembered by item name, and finishLoad replays it. While
    // the store is Unavailable, changes stay in memory only.
    if (m_state == State::NotLoaded)
        m_changedBeforeLoad.insert(item);
    if (m_state != State::Available)
        return;
    // std::nullopt in the queue means the item is removed.
    m_queue.emplace_back(item, std::move(value));
    if (!m_writing)
        startNextWrite();
}

void VLKeychainCredentialStore::startNextWrite()
{
    // This runs both to start the chain and as the callback of each write. An empty queue or a
    // store that is no longer Available ends the chain, drops what is left, and ends a waiting
    // flush.
    m_writing = false;
    if (m_queue.empty() || m_state != State::Available) {
        m_queue.clear();
        if (m_flushing)
            m_flushing->quit();
        return;
    }
    auto [item, value] = std::move(m_queue.front());
    m_queue.pop_front();
    m_writing = true;
    m_backend->write(item, value, [this, alive = QPointer(m_context.get())](bool ok) {
        if (!alive)
            return;
        // Only the first refusal is reported. The startNextWrite that follows finds the state
        // Unavailable and clears the queue, so changes queued after the refused one are lost.
        if (!ok && m_state == State::Available) {
            m_state = State::Unavailable;
            qCInfo(vlAppLog) << "The secure credential store refused a change: secrets are kept for this run only";
            reportRefused();
        }
        startNextWrite();
    });
}
