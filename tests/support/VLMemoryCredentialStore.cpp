#include "VLMemoryCredentialStore.h"

VLMemoryCredentialStore::VLMemoryCredentialStore(std::shared_ptr<Keyring> keyring) : m_keyring(std::move(keyring)) {}

bool VLMemoryCredentialStore::load(const QStringList &items, std::chrono::milliseconds)
{
    if (m_state != State::NotLoaded)
        return m_state == State::Available;
    if (!m_keyring->answers) {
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

void VLMemoryCredentialStore::setValue(const QString &item, const QString &value)
{
    m_values.insert(item, value);
    if (m_state == State::Available) {
        m_keyring->items.insert(item, value);
        ++m_keyring->writes;
    }
}

void VLMemoryCredentialStore::removeValue(const QString &item)
{
    m_values.remove(item);
    if (m_state == State::Available) {
        m_keyring->items.remove(item);
        ++m_keyring->writes;
    }
}
