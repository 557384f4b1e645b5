/*
 * Wraps a QHash keyed by qint64 behind named accessors. A lookup returns a copy inside an
 * optional, so an absent key differs from a stored default value.
 */
#pragma once

#include <QHash>

#include <optional>

// A dictionary keyed by 64-bit integers.
template <class T>
class VLNumberKeyDictionary
{
public:
    std::optional<T> objectForInteger(qint64 key) const
    {
        const auto it = m_items.constFind(key);
        if (it == m_items.constEnd())
            return std::nullopt;
        return *it;
    }
    // Setting an existing key replaces its object.
    void setObject(const T &object, qint64 key) { m_items.insert(key, object); }
    void removeObjectForInteger(qint64 key) { m_items.remove(key); }
    qsizetype count() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }

private:
    QHash<qint64, T> m_items;
};
