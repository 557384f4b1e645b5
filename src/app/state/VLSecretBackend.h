#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// How VLKeychainCredentialStore reaches the desktop's secret service. Every call answers once,
// on the main thread, through its callback; a backend never calls back after it is destroyed.
class VLSecretBackend
{
public:
    using Values = QHash<QString, QString>;

    virtual ~VLSecretBackend() = default;

    // `answered` is false when the service could not be asked or failed; items it does not
    // hold are missing from `values`.
    virtual void read(const QStringList &items, std::function<void(bool answered, Values values)> done) = 0;
    // Writes the value, or removes the item for std::nullopt (an item that is not there counts
    // as removed).
    virtual void write(const QString &item, const std::optional<QString> &value, std::function<void(bool ok)> done) = 0;
};
