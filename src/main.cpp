#include "app/AppDelegate.h"
#include "app/VLCommandLine.h"
#include "app/VLSingleInstance.h"
#include "app/VLStartupWarmUp.h"
#include "app/services/VLTerminationSignals.h"
#include "app/state/VLMainDataModel.h"
#include "app/ui/VLDictionaryPluginHost.h"
#include "app/util/VLImageUtils.h"
#include "app/util/VLLogging.h"
#include "files/VLMoreFileViewController.h"
#include "files/VLMyFileViewController.h"
#include "home/shell/VLHomeWindowController.h"
#include "memory/VLPersonalMemoryDetailViewController.h"
#include "memory/VLPersonalMemoryViewController.h"
#include "settings/VLSettingViewController.h"
#include "translation/widget/VLDisplayPlatform.h"
#include "translation/widget/VLMainWindowController.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

namespace {

class WindowIconAfterFirstShow : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()) {
            qApp->removeEventFilter(this);
            deleteLater();
            QTimer::singleShot(0, qApp,
                               [] { QApplication::setWindowIcon(VLUtils::imageNamed(QStringLiteral("AppIcon"))); });
        }
        return false;
    }
};

void setWindowIconAfterFirstShow()
{
    qApp->installEventFilter(new WindowIconAfterFirstShow(qApp));
}

} // namespace

int main(int argc, char *argv[])
{
    // Options are read before the application exists: --help and --version need no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const VLCommandLine commandLine = VLCommandLine::parse(arguments, VLConfiguration::current());
    switch (commandLine.outcome) {
    case VLCommandLine::Outcome::PrintAndExit: std::fputs(qPrintable(commandLine.message), stdout); return 0;
    case VLCommandLine::Outcome::Refuse: std::fputs(qPrintable(commandLine.message), stderr); return 2;
    case VLCommandLine::Outcome::Run: break;
    }
    VLConfiguration::current() = commandLine.configuration;

    // X11 wherever an X display answers (XWayland too: the widget places itself there), else
    // Wayland, unless the user chose a platform; Qt would abort on one that cannot start.
    const VLDisplayPlatform::Choice platform =
        VLDisplayPlatform::choose(VLDisplayPlatform::currentEnvironment(), VLDisplayPlatform::systemProbes());
    if (!platform.canStart()) {
        std::fputs(qPrintable(platform.reason), stderr);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", platform.platform);

    VLLogging::installMessagePattern();
    // Read while the application is made, which does not need it.
    VLStartupWarmUp::readFontConfiguration();
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Kestro"));
    QApplication::setApplicationName(QStringLiteral("Velora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Velora"));
    QApplication::setApplicationVersion(QStringLiteral(VELORA_VERSION));
    // The installed desktop entry's name, so that the desktop matches windows to it.
    QApplication::setDesktopFileName(QStringLiteral("com.kestro.Velora"));
    QApplication::setQuitOnLastWindowClosed(false);

    // One client per session: a second start brings the running one forward instead.
    VLSingleInstance instance;
    switch (instance.start(arguments.mid(1))) {
    case VLSingleInstance::Start::Primary: break;
    case VLSingleInstance::Start::HandedOver: return 0;
    case VLSingleInstance::Start::NoAnswer:
        std::fputs("velora: a running client does not answer; end it before starting another\n", stderr);
        return 1;
    }
    VLTerminationSignals::install(&application);
    // The first window's text needs Qt's font database, which takes a good part of start-up to
    // fill: a worker fills it, and draws that window's picture, while the requests wait for the
    // server.
    VLStartupWarmUp::start(application.devicePixelRatio());

    // A successful sign-in hands over to the desktop widget.
    VLMainWindowController::registerDesktopWidget();
    // The widget's "My files" and "Personal memories" open the home window.
    VLHomeWindowController::registerHomeWindow();
    VLMyFilePageSlot::registerFactory([] { return std::make_unique<VLMyFileViewController>(); });
    VLMoreFilePageSlot::registerFactory([] { return std::make_unique<VLMoreFileViewController>(); });
    VLPersonalMemoryViewController::registerPersonalMemoryPage();
    VLPersonalMemoryDetailViewController::registerPersonalMemoryDetailPage();
    // The home window's settings page types show the settings container.
    VLSettingViewController::registerSettingPage();
    // The memory panel's dictionary sites, from a plugin loaded at their first showing.
    VLDictionaryPluginHost::registerDictionaryView();

    // The desktop's icon of every window is drawn from the picture at four sizes when the
    // first window is made, a good part of showing it: it is set once a window has shown.
    setWindowIconAfterFirstShow();

    AppDelegate *delegate = new AppDelegate(&application);
    QObject::connect(&application, &QCoreApplication::aboutToQuit, delegate, &AppDelegate::applicationWillTerminate);
    QObject::connect(&instance, &VLSingleInstance::activated, delegate, &AppDelegate::bringForward);
    QTimer::singleShot(0, delegate, &AppDelegate::applicationDidFinishLaunching);
    const int status = application.exec();
    delete delegate;
    VLStartupWarmUp::finish();
    return status;
}
