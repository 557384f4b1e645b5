#pragma once

#include "app/state/VLCredentialStore.h"

#include <QHash>

#include <memory>

// The credential store of tests. The items it keeps between "runs" live in a Keyring that
// the test holds, so a new model (a restart) can be given a new store over the same content,
// and the test can see what was written.
class VLMemoryCredentialStore final : public VLCredentialStore
{
public:
    struct Keyring
    {
        QHash<QString, QString> items;
        // false: the store does not answer, as where no secret service runs.
        bool answers = true;
        // How long the store takes to answer the first read; longer than the model's wait
        // reads as no store, as a slow secret service does. A read beside other work
        // (loadAsync) within the wait answers after this delay.
        std::chrono::milliseconds answerDelay{0};
        // true: the store reads but refuses every change (it then counts as gone).
        bool refusesWrites = false;
        int writes = 0;
    };

    explicit VLMemoryCredentialStore(std::shared_ptr<Keyring> keyring = std::make_shared<Keyring>());

    bool load(const QStringList &items, std::chrono::milliseconds timeout) override;
    void loadAsync(const QStringList &items, std::chrono::milliseconds timeout,
                   std::function<void(bool)> done) override;
    State state() const override { return m_state; }
    QString value(const QString &item) const override { return m_values.value(item); }
    void setValue(const QString &item, const QString &value) override;
    void removeValue(const QString &item) override;

    const std::shared_ptr<Keyring> &keyring() const { return m_keyring; }

private:
    bool accepts();

    std::shared_ptr<Keyring> m_keyring;
    State m_state = State::NotLoaded;
    QHash<QString, QString> m_values;
    // A late answer finds the store still there.
    std::shared_ptr<int> m_lifetime = std::make_shared<int>();
};
