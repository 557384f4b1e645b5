#include "VLKeychainCredentialStore.h"

#include "app/util/VLLogging.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <memory>

namespace {

template <class Job>
Job *makeJob(const QString &service, const QString &item)
{
    auto *job = new Job(service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(item);
    return job;
}

// How long a store that goes waits for its last changes to be written.
constexpr std::chrono::milliseconds flushTimeout{3000};

} // namespace

VLKeychainCredentialStore::VLKeychainCredentialStore(QString service)
    : m_service(std::move(service)), m_context(new QObject)
{
}

VLKeychainCredentialStore::~VLKeychainCredentialStore()
{
    flush(flushTimeout);
    delete m_context;
}

void VLKeychainCredentialStore::flush(std::chrono::milliseconds timeout)
{
    // Without an event dispatcher (the application is being destroyed) no answer can come.
    if (!m_jobRunning || m_flushing || !QAbstractEventDispatcher::instance())
        return;
    QEventLoop loop;
    m_flushing = &loop;
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    m_flushing = nullptr;
}

bool VLKeychainCredentialStore::load(const QStringList &items, std::chrono::milliseconds timeout)
{
    if (m_state != State::NotLoaded)
        return m_state == State::Available;
    QEventLoop loop;
    QPointer<QEventLoop> waiting(&loop);
    bool answered = false;
    bool ended = false;
    loadAsync(items, timeout, [&answered, &ended, waiting](bool available) {
        answered = available;
        ended = true;
        if (waiting)
            waiting->quit();
    });
    if (!ended)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return answered;
}

void VLKeychainCredentialStore::loadAsync(const QStringList &items, std::chrono::milliseconds timeout,
                                          std::function<void(bool)> done)
{
    if (m_state != State::NotLoaded || m_loading) {
        if (m_loading)
            m_loadWaiters.push_back(std::move(done));
        else
            done(m_state == State::Available);
        return;
    }
    m_loading = true;
    m_loadWaiters.push_back(std::move(done));

    struct Reading
    {
        int pending = 0;
        bool failed = false;
        QHash<QString, QString> values;
    };
    auto reading = std::make_shared<Reading>();
    auto *bound = new QTimer(m_context);
    bound->setSingleShot(true);
    QObject::connect(bound, &QTimer::timeout, m_context, [this, bound] {
        bound->deleteLater();
        finishLoad(false, {});
    });
    for (const QString &item : items) {
        auto *job = makeJob<QKeychain::ReadPasswordJob>(m_service, item);
        ++reading->pending;
        QObject::connect(job, &QKeychain::Job::finished, m_context,
                         [this, reading, bound, item](QKeychain::Job *finished) {
                             auto *read = static_cast<QKeychain::ReadPasswordJob *>(finished);
                             if (read->error() == QKeychain::NoError)
                                 reading->values.insert(item, read->textData());
                             else if (read->error() != QKeychain::EntryNotFound)
                                 reading->failed = true;
                             if (--reading->pending == 0) {
                                 bound->stop();
                                 bound->deleteLater();
                                 finishLoad(!reading->failed, reading->values);
                             }
                         });
        job->start();
    }
    if (reading->pending == 0) {
        bound->deleteLater();
        finishLoad(true, {});
        return;
    }
    bound->start(timeout);
}

void VLKeychainCredentialStore::finishLoad(bool answered, const QHash<QString, QString> &values)
{
    if (!m_loading)
        return;
    m_loading = false;
    if (!answered) {
        // Answers that come later must not fill the cache of a store we gave up on.
        m_context->deleteLater();
        m_context = new QObject;
        m_state = State::Unavailable;
        qCInfo(vlAppLog) << "No secure credential store: secrets are kept for this run only";
    } else {
        m_state = State::Available;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            if (!m_changedBeforeLoad.contains(it.key()))
                m_values.insert(it.key(), it.value());
        }
        // A change made before the store answered is newer than what it holds.
        for (const QString &item : std::as_const(m_changedBeforeLoad)) {
            if (m_values.contains(item))
                setValue(item, m_values.value(item));
            else
                removeValue(item);
        }
        m_changedBeforeLoad.clear();
    }
    for (auto &waiter : std::exchange(m_loadWaiters, {}))
        waiter(answered);
}

void VLKeychainCredentialStore::setValue(const QString &item, const QString &value)
{
    m_values.insert(item, value);
    if (m_state == State::NotLoaded)
        m_changedBeforeLoad.insert(item);
    if (m_state != State::Available)
        return;
    enqueue([this, item, value]() -> QKeychain::Job * {
        auto *job = makeJob<QKeychain::WritePasswordJob>(m_service, item);
        job->setTextData(value);
        QObject::connect(job, &QKeychain::Job::finished, m_context, [this](QKeychain::Job *done) {
            if (done->error() != QKeychain::NoError)
                writeFailed();
            startNextJob();
        });
        return job;
    });
}

void VLKeychainCredentialStore::removeValue(const QString &item)
{
    m_values.remove(item);
    if (m_state == State::NotLoaded)
        m_changedBeforeLoad.insert(item);
    if (m_state != State::Available)
        return;
    enqueue([this, item]() -> QKeychain::Job * {
        auto *job = makeJob<QKeychain::DeletePasswordJob>(m_service, item);
        QObject::connect(job, &QKeychain::Job::finished, m_context, [this](QKeychain::Job *done) {
            if (done->error() != QKeychain::NoError && done->error() != QKeychain::EntryNotFound)
                writeFailed();
            startNextJob();
        });
        return job;
    });
}

void VLKeychainCredentialStore::enqueue(std::function<QKeychain::Job *()> makeJob)
{
    m_queue.push_back(std::move(makeJob));
    if (!m_jobRunning)
        startNextJob();
}

void VLKeychainCredentialStore::startNextJob()
{
    m_jobRunning = false;
    if (m_queue.empty() || m_state != State::Available) {
        m_queue.clear();
        if (m_flushing)
            m_flushing->quit();
        return;
    }
    std::function<QKeychain::Job *()> makeJob = std::move(m_queue.front());
    m_queue.pop_front();
    m_jobRunning = true;
    makeJob()->start();
}

void VLKeychainCredentialStore::writeFailed()
{
    if (m_state == State::Unavailable)
        return;
    m_state = State::Unavailable;
    qCInfo(vlAppLog) << "The secure credential store refused a change: secrets are kept for this run only";
    reportRefused();
}
