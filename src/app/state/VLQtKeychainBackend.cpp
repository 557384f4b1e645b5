/*
 * Reaches the secret service through the keychain library's jobs: one job per item, each under the
 * backend's service name, with the insecure fallback off. A read starts all its jobs at once and
 * counts their answers in one shared record, so `done` runs once, after the last answer. A write
 * is a single write or delete job. Answers are received through m_context, so they stop once the
 * backend is destroyed.
 */
#include "VLQtKeychainBackend.h"

#include <qt6keychain/keychain.h>

namespace {

template <class Job>
Job *makeJob(const QString &service, const QString &item)
{
    // Auto-delete frees the job once it has finished, so nothing here keeps or deletes it; the
    // item name is the key.
    auto *job = new Job(service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(item);
    return job;
}

} // namespace

VLQtKeychainBackend::VLQtKeychainBackend(QString service) : m_service(std::move(service)) {}

void VLQtKeychainBackend::read(const QStringList &items, std::function<void(bool, Values)> done)
{
    struct Reading
    {
        qsizetype pending = 0;
        bool failed = false;
        Values values;
        std::function<void(bool, Values)> done;
    };
    auto reading = std::make_shared<Reading>();
    reading->pending = items.size();
    reading->done = std::move(done);
    // With no items no job would count down, so the read answers at once with success and no
    // values.
    if (items.isEmpty()) {
        reading->done(true, {});
        return;
    }
    for (const QString &item : items) {
        auto *job = makeJob<QKeychain::ReadPasswordJob>(m_service, item);
        QObject::connect(job, &QKeychain::Job::finished, m_context.get(), [reading, item](QKeychain::Job *finished) {
            auto *read = static_cast<QKeychain::ReadPasswordJob *>(finished);
            // A missing entry is only an absent value, not a failure; any other error fails the
            // whole read, yet every job is still waited for.
            if (read->error() == QKeychain::NoError)
                reading->values.insert(item, read->textData());
            else if (read->error() != QKeychain::EntryNotFound)
                reading->failed = true;
            if (--reading->pending == 0)
                reading->done(!reading->failed, std::move(reading->values));
        });
        job->start();
    }
}

void VLQtKeychainBackend::write(const QString &item, const std::optional<QString> &value,
                                std::function<void(bool)> done)
{
    QKeychain::Job *job = nullptr;
    if (value) {
        auto *writing = makeJob<QKeychain::WritePasswordJob>(m_service, item);
        writing->setTextData(*value);
        job = writing;
    } else {
        job = makeJob<QKeychain::DeletePasswordJob>(m_service, item);
    }
    QObject::connect(job, &QKeychain::Job::finished, m_context.get(),
                     [done = std::move(done)](QKeychain::Job *finished) {
                         // An item that is already absent counts as removed.
                         done(finished->error() == QKeychain::NoError || finished->error() == QKeychain::EntryNotFound);
                     });
    job->start();
}
