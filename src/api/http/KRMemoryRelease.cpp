#include "KRMemoryRelease.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace KRMemoryRelease {

void install()
{
#if defined(__GLIBC__)
    static const bool installed = [] {
        // Setting the threshold also stops glibc from raising it after each large free.
        mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
        return true;
    }();
    Q_UNUSED(installed);
#endif
}

void soon()
{
#if defined(__GLIBC__)
    static QPointer<QTimer> timer;
    if (!QCoreApplication::instance())
        return;
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        timer->setInterval(1000);
        // Trimming walks every arena and can take a while: never on the event loop's thread.
        QObject::connect(timer, &QTimer::timeout, [] { QThreadPool::globalInstance()->start([] { malloc_trim(0); }); });
    }
    timer->start();
#endif
}

namespace {

int largeTransfers = 0;

} // namespace

LargeTransfer::LargeTransfer()
{
#if defined(__GLIBC__)
    if (largeTransfers++ == 0)
        mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
#endif
}

LargeTransfer::~LargeTransfer()
{
#if defined(__GLIBC__)
    if (--largeTransfers == 0)
        mallopt(M_TRIM_THRESHOLD, 128 * 1024); // glibc's own
#endif
}

} // namespace KRMemoryRelease
