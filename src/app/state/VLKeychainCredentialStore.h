#pragma once

#include "VLCredentialStore.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <deque>
#include <vector>
#include <functional>

class QEventLoop;

namespace QKeychain {
class Job;
}

// The credential store of the desktop's secret service, through QtKeychain. The insecure
// fallback (a plain file) is never used: without a secret service nothing is kept.
//
// Changes are written one job at a time, in order: a job is several calls to the secret
// service, and two running side by side could land the older change last. The store waits
// a bounded time for its last changes when it goes, so that a quick quit keeps them.
class VLKeychainCredentialStore final : public VLCredentialStore
{
public:
    explicit VLKeychainCredentialStore(QString service = QStringLiteral("Velora"));
    ~VLKeychainCredentialStore() override;

    bool load(const QStringList &items, std::chrono::milliseconds timeout) override;
    void loadAsync(const QStringList &items, std::chrono::milliseconds timeout,
                   std::function<void(bool)> done) override;
    State state() const override { return m_state; }
    QString value(const QString &item) const override { return m_values.value(item); }
    void setValue(const QString &item, const QString &value) override;
    void removeValue(const QString &item) override;
    void flush(std::chrono::milliseconds timeout) override;

private:
    void enqueue(std::function<QKeychain::Job *()> makeJob);
    void startNextJob();
    void writeFailed();
    void finishLoad(bool answered, const QHash<QString, QString> &values);

    const QString m_service;
    State m_state = State::NotLoaded;
    QHash<QString, QString> m_values;
    QSet<QString> m_changedBeforeLoad;
    std::deque<std::function<QKeychain::Job *()>> m_queue;
    bool m_jobRunning = false;
    QEventLoop *m_flushing = nullptr;
    bool m_loading = false;
    std::vector<std::function<void(bool)>> m_loadWaiters;
    // Receives the jobs' answers; answers that come after the store is gone are dropped.
    QObject *m_context;
};
