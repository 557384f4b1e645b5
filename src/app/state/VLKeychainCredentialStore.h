#pragma once

#include "VLCredentialStore.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>

// The credential store of the desktop's secret service, through QtKeychain. The insecure
// fallback (a plain file) is never used: without a secret service nothing is kept.
class VLKeychainCredentialStore final : public VLCredentialStore
{
public:
    explicit VLKeychainCredentialStore(QString service = QStringLiteral("Velora"));
    ~VLKeychainCredentialStore() override;

    bool load(const QStringList &items, std::chrono::milliseconds timeout) override;
    State state() const override { return m_state; }
    QString value(const QString &item) const override { return m_values.value(item); }
    void setValue(const QString &item, const QString &value) override;
    void removeValue(const QString &item) override;

private:
    void writeFailed();

    const QString m_service;
    State m_state = State::NotLoaded;
    QHash<QString, QString> m_values;
    QSet<QString> m_changedBeforeLoad;
    // Receives the jobs' answers; answers that come after the store is gone are dropped.
    QObject *m_context;
};
