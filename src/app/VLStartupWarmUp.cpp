#include "VLStartupWarmUp.h"

#include "app/ui/VLLoginWindowController.h"

#include <QDBusConnection>
#include <QtConcurrent/QtConcurrentRun>
#include <QFont>
#include <QFontMetrics>
#include <QFuture>
#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>
#include <QTimer>

#include <fontconfig/fontconfig.h>

#include <memory>

namespace {

QFuture<void> fontConfiguration;
QFuture<void> fontsReady;

} // namespace

namespace VLStartupWarmUp {

void readFontConfiguration()
{
    if (!fontConfiguration.isValid())
        fontConfiguration = QtConcurrent::run([] { FcInit(); });
}

void start(qreal devicePixelRatio)
{
    if (fontsReady.isValid())
        return;
    auto promise = std::make_shared<QPromise<void>>();
    fontsReady = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, devicePixelRatio] {
        // Qt's database would read the configuration again, were it still being read.
        fontConfiguration.waitForFinished();
        // The first text measured lists every face; the bold one is the form's title.
        QFont font;
        QFontMetrics(font).horizontalAdvance(QStringLiteral("Velora"));
        font.setBold(true);
        QFontMetrics(font).horizontalAdvance(QStringLiteral("Velora"));
        promise->finish();
        VLLoginWindowController::preparePicture(devicePixelRatio);
    });
    // Qt's accessibility bridge connects to the session bus when the event loop starts, and
    // blocks the main thread until it is through; the credential store reads over that bus too.
    // Connected here, it is there by then.
    QThreadPool::globalInstance()->start([] { QDBusConnection::sessionBus(); });
}

void whenFontsReady(QObject *context, std::function<void()> run)
{
    if (!fontsReady.isValid()) {
        QTimer::singleShot(0, context, std::move(run));
        return;
    }
    // The watcher tells in a later turn, also when the fonts are ready already, and goes with
    // its context.
    auto *watcher = new QFutureWatcher<void>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, run = std::move(run)] {
        watcher->deleteLater();
        run();
    });
    watcher->setFuture(fontsReady);
}

void finish()
{
    QThreadPool::globalInstance()->waitForDone();
}

} // namespace VLStartupWarmUp
