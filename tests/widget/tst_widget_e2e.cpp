// End to end: sign in through the login window against the simulator, drop two text
// documents on the widget's disc, watch the arc, find the archive, open its folder.
#include "translation/widget/VLDragImageView.h"
#include "translation/widget/VLGradientCircleView.h"
#include "translation/widget/VLMainWindowController.h"
#include "translation/widget/VLWidgetCanvas.h"

#include "VLFreshModel.h"
#include "VLRecordingDesktop.h"
#include "VLScriptedModalHost.h"
#include "VLSimFixture.h"

#include "app/AppDelegate.h"
#include "app/VLDesktopWidgetHost.h"
#include "app/state/VLMainDataModel.h"
#include "app/ui/VLLoginWindowController.h"
#include "translation/service/VLTranslationService.h"
#include "VLWaitUntil.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// Drives the whole application against the simulator: the app delegate launches, the login window
// signs in, two text files are dropped on the widget's canvas, and the test waits for the
// translation run to fill and then clear the progress arc. It then checks the single archive the
// run left and the folder that the result button opens. The modal host, the recording desktop and
// the simulator fixture are created before the delegate so that every alert and every opened
// folder during the run is captured by them. Teardown destroys the delegate before clearing the
// widget host factory, then flushes deferred deletions.
class tst_widget_e2e : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Without this, closing the login window or hiding the widget could quit the event loop that
    // the QTRY_ macros and the app's own asynchronous replies depend on.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void dropTwoDocumentsAndOpenTheResult();
};

void tst_widget_e2e::dropTwoDocumentsAndOpenTheResult()
{
    // Every alert the app raises is recorded here and checked after the run; the desktop records
    // folders instead of opening them.
    VLScriptedModalHost host;
    VLRecordingDesktop desktop;
    VLSimFixture sim;
    freshModel();
    // Both are done before the delegate exists so that its launch picks up the registered widget
    // and a freshly reset default service.
    VLMainWindowController::registerDesktopWidget();
    VLTranslationService::resetDefaultServiceForTesting();

    auto delegate = std::make_unique<AppDelegate>();
    // An optional tells "no signal yet" apart from a startup that reported false.
    std::optional<bool> started;
    connect(delegate.get(), &AppDelegate::startupFinished, this, [&started](bool ok) { started = ok; });
    delegate->applicationDidFinishLaunching();
    // Startup finishes asynchronously, so this polls the event loop until the signal has set the
    // value.
    QTRY_VERIFY(started.has_value());
    QVERIFY(*started);

    QPointer<VLLoginWindowController> login = delegate->loginWindowController();
    QVERIFY(login);
    login->userNameCell()->setText(QStringLiteral("demo"));
    login->userPwdCell()->setText(QStringLiteral("velora-demo"));
    login->setRememberPwdChecked(false);
    login->loginAction();
    // Sign-in completes only after the simulator's reply is processed, hence the polling compare.
    QTRY_COMPARE(delegate->state(), AppDelegate::State::SignedIn);

    // The delegate hands back a base controller; the cast yields null if another kind of
    // controller is the main one, which the next check catches.
    auto *widget = dynamic_cast<VLMainWindowController *>(delegate->mainWindowController());
    QVERIFY(widget);
    QVERIFY(widget->window()->isVisible());
    // The first login also opened the help window.
    QVERIFY(widget->helpCenterWindowController());

    // The temporary directory and both files are removed when it goes out of scope at the end of
    // the test.
    QTemporaryDir dir;
    QStringList paths;
    QList<QUrl> urls;
    for (const QString &name : {QStringLiteral("letter.txt"), QStringLiteral("notes.txt")}) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Hello world. This is a short document for the widget.\n");
        file.close();
        paths.append(file.fileName());
        urls.append(QUrl::fromLocalFile(file.fileName()));
    }
    QMimeData data;
    data.setUrls(urls);
    // The enter event is sent before the drop, in the same order as a real drag; the drop is only
    // checked after the enter has been accepted at the same point with the same data.
    const QPointF disc(75, 75);
    QDragEnterEvent enter(disc.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(widget->canvas(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(disc, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(widget->canvas(), &drop);
    QVERIFY(drop.isAccepted());

    // The arc follows the run up to the full circle, then clears when the button appears.
    QTRY_VERIFY_WITH_TIMEOUT(VLTranslationService::defaultService()->isBusy(), 5000);
    // The full circle holds for 0.3 s, long enough to be seen.
    QTRY_COMPARE_WITH_TIMEOUT(widget->gradientCircleView()->progress(), qint64(100), 60000);
    // The button appearing marks the end of the run; only then must the arc read 0 and the service
    // report idle.
    QTRY_VERIFY_WITH_TIMEOUT(!widget->openTranslatedFileButton()->isHidden(), 5000);
    QCOMPARE(widget->gradientCircleView()->progress(), qint64(0));
    QVERIFY(!VLTranslationService::defaultService()->isBusy());
    // The e-mail question (answered OK) is the run's only prompt: no failure alerted.
    for (const auto &alert : host.alerts())
        QCOMPARE(alert.request.scriptKey(), QStringLiteral("EmailNotification"));

    // Two dropped documents yield one archive, and the widget's folder is that archive's parent
    // directory under the home directory.
    const QStringList archives = VLTranslationService::defaultService()->taskRestoreFilePathList();
    QCOMPARE(archives.size(), 1);
    QVERIFY(archives.constFirst().endsWith(QStringLiteral(".zip")));
    QVERIFY(QFileInfo(archives.constFirst()).size() > 0);
    QCOMPARE(widget->translatedFileDirectory(), QFileInfo(archives.constFirst()).absolutePath());
    QVERIFY(widget->translatedFileDirectory().startsWith(QDir::homePath()));

    // The click opens exactly that one folder through the recording desktop and hides the button
    // again.
    widget->openTranslatedFileButton()->click();
    QCOMPARE(desktop.directories, QStringList{widget->translatedFileDirectory()});
    QVERIFY(widget->openTranslatedFileButton()->isHidden());

    // The delegate goes first, while the widget factory is still registered; posted deferred
    // deletions are then run so that no widget outlives the test.
    delegate.reset();
    VLDesktopWidgetHost::registerFactory({});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QTEST_MAIN(tst_widget_e2e)
#include "tst_widget_e2e.moc"
