#pragma once

#include <QObject>
#include <QPointer>

// A delegate held without ownership that never outlives the object behind it: when that object
// is a QObject, its destruction clears the delegate, so a cell or view that lives on for a
// deferred delete reports to nobody rather than to freed memory. Give the owner explicitly
// where the interface is a private base of it (a cast cannot find the QObject then).
template <class Interface>
class VLWeakDelegate
{
public:
    void reset(Interface *delegate = nullptr, QObject *owner = nullptr)
    {
        m_delegate = delegate;
        m_owner = owner ? owner : dynamic_cast<QObject *>(delegate);
        m_guarded = !m_owner.isNull();
    }

    Interface *get() const { return m_guarded && !m_owner ? nullptr : m_delegate; }
    Interface *operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    Interface *m_delegate = nullptr;
    QPointer<QObject> m_owner;
    bool m_guarded = false;
};
