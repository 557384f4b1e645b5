#pragma once

#include "VLCredentialStore.h"
#include "VLSecretBackend.h"

#include <QHash>
#include <QObject>
#include <QSet>

#include <deque>
#include <memory>
#include <optional>
#include <vector>
#include <functional>

class QEventLoop;

// The credential store of the desktop's secret service. The insecure fallback (a plain file)
// is never used: without a secret service nothing is kept.
//
// Changes are written one at a time, in order: a change is several calls to the secret
// service, and two running side by side could land the older change last. The store waits
// a bounded time for its last changes when it goes, so that a quick quit keeps them.
class VLKeychainCredentialStore final : public VLCredentialStore
{
public:
    // The service's own client over the session bus, which falls back to the keychain library
    // where the service refuses it.
    explicit VLKeychainCredentialStore(QString service = QStringLiteral("Velora"));
    explicit VLKeychainCredentialStore(std::unique_ptr<VLSecretBackend> backend);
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
    void write(const QString &item, std::optional<QString> value);
    void startNextWrite();
    void finishLoad(bool answered, const VLSecretBackend::Values &values);

    std::unique_ptr<VLSecretBackend> m_backend;
    State m_state = State::NotLoaded;
    QHash<QString, QString> m_values;
    QSet<QString> m_changedBeforeLoad;
    std::deque<std::pair<QString, std::optional<QString>>> m_queue;
    bool m_writing = false;
    QEventLoop *m_flushing = nullptr;
    bool m_loading = false;
    // Counts the reads given up on: an answer that comes later is dropped.
    int m_readsAbandoned = 0;
    std::vector<std::function<void(bool)>> m_loadWaiters;
    // Answers that come after the store is gone find it gone.
    std::unique_ptr<QObject> m_context = std::make_unique<QObject>();
};
