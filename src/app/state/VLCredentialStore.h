#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

// The system's secure store for the two secrets (the remembered password and the signed-in
// user's passport). Its items are read into memory once, beside start-up's first requests, and
// every change is written through in the background, so no request and no page waits on the store.
//
// Any error of the store means "no store" from then on: values still live in memory for this
// run but are not kept. The model reads and writes from the main thread only.
class VLCredentialStore
{
public:
    enum class State { NotLoaded, Available, Unavailable };

    virtual ~VLCredentialStore() = default;

    // Reads the items, waiting at most `timeout` for the store; returns whether it answered.
    // Only the first call reads.
    virtual bool load(const QStringList &items, std::chrono::milliseconds timeout) = 0;
    // The same read without waiting: `done` runs once, on the main thread, when the store has
    // answered or `timeout` has passed (at once when it was read before).
    virtual void loadAsync(const QStringList &items, std::chrono::milliseconds timeout, std::function<void(bool)> done)
    {
        done(load(items, timeout));
    }
    virtual State state() const = 0;

    // From memory; "" for an item that holds nothing.
    virtual QString value(const QString &item) const = 0;
    virtual void setValue(const QString &item, const QString &value) = 0;
    virtual void removeValue(const QString &item) = 0;
    // Waits at most `timeout` for changes still being written; at once when there are none.
    virtual void flush(std::chrono::milliseconds timeout) { Q_UNUSED(timeout); }

    // Called once, on the main thread, when the store refuses a change after it loaded: what
    // was written after the refused change is lost too.
    void setOnRefused(std::function<void()> onRefused) { m_onRefused = std::move(onRefused); }

protected:
    void reportRefused()
    {
        if (m_onRefused)
            m_onRefused();
    }

private:
    std::function<void()> m_onRefused;
};
