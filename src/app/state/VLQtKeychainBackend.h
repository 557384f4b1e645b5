#pragma once

#include "VLSecretBackend.h"

#include <QObject>

#include <memory>

// The keychain library's way to the secret service (an encrypted session through libsecret,
// or the desktop's own wallet): what the store falls back to where the service's own client
// is refused.
class VLQtKeychainBackend final : public VLSecretBackend
{
public:
    explicit VLQtKeychainBackend(QString service);

    void read(const QStringList &items, std::function<void(bool, Values)> done) override;
    void write(const QString &item, const std::optional<QString> &value, std::function<void(bool)> done) override;

private:
    const QString m_service;
    // Receives the jobs' answers; answers that come after the backend is gone are dropped.
    std::unique_ptr<QObject> m_context = std::make_unique<QObject>();
};
