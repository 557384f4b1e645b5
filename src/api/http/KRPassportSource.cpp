/*
 * Keeps the installed source in an atomic pointer so requests built on any thread can read it;
 * with none installed the passport is empty.
 */
#include "KRPassportSource.h"

#include <atomic>

namespace {
std::atomic<const KRPassportSource *> installedSource{nullptr};
}

void KRPassportSource::install(const KRPassportSource *source)
{
    installedSource.store(source);
}

QString KRPassportSource::passport()
{
    const KRPassportSource *source = installedSource.load();
    return source ? source->currentPassport() : QString();
}
