/*
 * Serves credential reads and writes from a Keyring the test holds, so a new store over the same
 * keyring sees what earlier stores wrote. load copies the requested items into this store's own
 * table once and fixes its state, and loadAsync answers through a timer after the keyring's delay.
 * Writes always change the local table, and reach the keyring only while the store is available
 * and the keyring takes writes.
 */
#include "VLMemoryCredentialStore.h"

#include <QTimer>

VLMemoryCredentialStore::VLMemoryCredentialStore(std::shared_ptr<Keyring> keyring) : m_keyring(std::move(keyring)) {}

bool VLMemoryCredentialStore::load(const QStringList &items, std::chrono::milliseconds timeout)
{
    // Only the first load asks the keyring; every later call repeats that outcome.
    if (m_state != State::NotLoaded)
        return m_state == State::Available;
    // A delay beyond the wait reads as no store: a delay of 300 ms with a 200 ms timeout gives
    // Unavailable.
    if (!m_keyring->answers || m_keyring->answerDelay > timeout) {
        m_state = State::Unavailable;
        return false;
    }
    for (const QString &item : items) {
        if (m_keyring->items.contains(item))
            m_values.insert(item, m_keyring->items.value(item));
    }
    m_state = State::Available;
    return true;
}

void VLMemoryCredentialStore::loadAsync(const QStringList &items, std::chrono::milliseconds timeout,
                                        std::function<void(bool)> done)
{
    const std::chrono::milliseconds delay = m_keyring->answerDelay;
    // A store that is already loaded, silent, without delay or too slow answers at once, inside
    // this call.
    if (m_state != State::NotLoaded || !m_keyring->answers || delay <= std::chrono::milliseconds(0)
        || delay > timeout) {
        done(load(items, timeout));
        return;
    }
    // The weak pointer expires with the store, so a timer that fires after the store is gone calls
    // nothing.
    QTimer::singleShot(delay, [this, alive = std::weak_ptr<int>(m_lifetime), items, timeout, done = std::move(done)] {
        if (!alive.expired())
            done(load(items, timeout));
    });
}

bool VLMemoryCredentialStore::accepts()
{
    if (m_state != State::Available)
        return false;
    // The first refused write turns the store Unavailable, so later writes fail at the state check
    // and report no more.
    if (m_keyring->refusesWrites) {
        m_state = State::Unavailable;
        reportRefused();
        return false;
    }
    return true;
}

void VLMemoryCredentialStore::setValue(const QString &item, const QString &value)
{
    // The local table changes first, so value() gives the new text even when the keyring refuses
    // it.
    m_values.insert(item, value);
    if (accepts()) {
        m_keyring->items.insert(item, value);
        ++m_keyring->writes;
    }
}

void VLMemoryCredentialStore::removeValue(const QString &item)
{
    m_values.remove(item);
    if (accepts()) {
        m_keyring->items.remove(item);
        ++m_keyring->writes;
    }
}
