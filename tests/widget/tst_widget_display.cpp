// The widget on a real X server (an Xvfb of the program's own, no window manager): the shape
// and input region the window sets, read back from the server, hold what it draws, with no
// compositor and with one (an ARGB window); the disc moves the window by coordinates where the
// client places it and asks the window system to move it where it does not; and the client's
// choice of platform, down to the exit status with no display at all.
#include "translation/widget/VLCompositing.h"
#include "translation/widget/VLDesktopView.h"
#include "translation/widget/VLDisplayPlatform.h"
#include "translation/widget/VLGradientCircleView.h"
#include "translation/widget/VLMainWindowController.h"
#include "translation/widget/VLWidgetCanvas.h"
#include "translation/widget/VLWindowSystem.h"

#include "VLScriptedModalHost.h"
#include "VLSimFixture.h"
#include "VLWaitUntil.h"
#include "VLWidgetFixture.h"

#include "translation/service/VLTranslationService.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

pid_t xvfbPid = 0;

// Starts Xvfb on the first free display; its number, or -1.
int startXvfb()
{
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    xvfbPid = ::fork();
    if (xvfbPid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        ::close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp",
                 static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    char buffer[32] = {};
    ssize_t got = 0;
    while (got < ssize_t(sizeof(buffer) - 1)) {
        const ssize_t n = ::read(fds[0], buffer + got, sizeof(buffer) - 1 - size_t(got));
        if (n <= 0 || (got += n, buffer[got - 1] == '\n'))
            break;
    }
    ::close(fds[0]);
    return got > 0 ? std::atoi(buffer) : -1;
}

void stopXvfb()
{
    if (xvfbPid > 0) {
        ::kill(xvfbPid, SIGTERM);
        ::waitpid(xvfbPid, nullptr, 0);
        xvfbPid = 0;
    }
}

// A real compositor: sway on its headless backend, drawing in software, with its XWayland.
// sway refuses to run as root, so root runs it as "nobody", and lets itself into that
// XWayland (which admits only its own user) as that user would: by its host list.
struct Sway
{
    pid_t pid = 0;
    QByteArray folder;
    QByteArray display;
    QByteArray waylandSocket;
    QString failure;
};
Sway sway;

constexpr uid_t nobody = 65534;

void dropToNobody()
{
    if (::getuid() != 0)
        return;
    if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
        ::_exit(126);
}

bool startSway()
{
    char folderTemplate[] = "/tmp/velora-sway.XXXXXX";
    if (!::mkdtemp(folderTemplate)) {
        sway.failure = QStringLiteral("no temporary folder");
        return false;
    }
    sway.folder = folderTemplate;
    if (::getuid() == 0 && ::chown(folderTemplate, nobody, nobody) != 0) {
        sway.failure = QStringLiteral("cannot hand the folder to nobody");
        return false;
    }
    const QByteArray config = sway.folder + "/config";
    {
        QFile file(QString::fromLocal8Bit(config));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write("xwayland force\n"
                   "output HEADLESS-1 resolution 800x600 position 0 0\n"
                   "exec printenv DISPLAY > "
                   + sway.folder + "/display.part && mv " + sway.folder + "/display.part " + sway.folder
                   + "/display\n");
    }
    ::chmod(config.constData(), 0644);
    // The X sockets' folder, as an X server run by root makes it: one that nobody made would
    // keep other users' servers out of it.
    if (::getuid() == 0 && ::mkdir("/tmp/.X11-unix", 01777) == 0)
        ::chmod("/tmp/.X11-unix", 01777);
    sway.pid = ::fork();
    if (sway.pid == 0) {
        dropToNobody();
        // Ends with the test, also when the test aborts.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        const QByteArray log = sway.folder + "/sway.log";
        const int fd = ::open(log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
        }
        ::setenv("XDG_RUNTIME_DIR", sway.folder.constData(), 1);
        ::setenv("HOME", sway.folder.constData(), 1);
        ::setenv("WLR_BACKENDS", "headless", 1);
        ::setenv("WLR_LIBINPUT_NO_DEVICES", "1", 1);
        ::setenv("WLR_RENDERER", "pixman", 1);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::execlp("sway", "sway", "-c", config.constData(), static_cast<char *>(nullptr));
        ::_exit(127);
    }
    // Its XWayland is ready when sway runs the config's exec, which writes the display.
    QFile display(QString::fromLocal8Bit(sway.folder + "/display"));
    for (int i = 0; i < 200 && !display.exists(); ++i) {
        int status = 0;
        if (::waitpid(sway.pid, &status, WNOHANG) == sway.pid) {
            sway.pid = 0;
            sway.failure = WIFEXITED(status) && WEXITSTATUS(status) == 127
                ? QStringLiteral("sway is not installed (scripts/install-deps installs sway and xwayland)")
                : QStringLiteral("sway ended at its start; see its log in %1").arg(QString::fromLocal8Bit(sway.folder));
            return false;
        }
        ::usleep(50000);
    }
    if (!display.open(QIODevice::ReadOnly)) {
        sway.failure = QStringLiteral("sway's XWayland did not start in 10 s");
        return false;
    }
    sway.display = display.readAll().trimmed();
    sway.waylandSocket = sway.folder + "/wayland-1";
    if (::getuid() != 0)
        return true;
    const pid_t child = ::fork();
    if (child == 0) {
        dropToNobody();
        xcb_connection_t *connection = xcb_connect(sway.display.constData(), nullptr);
        if (xcb_connection_has_error(connection))
            ::_exit(1);
        static const char root[] = "localuser\0root";
        xcb_change_hosts(connection, XCB_HOST_MODE_INSERT, XCB_FAMILY_SERVER_INTERPRETED, sizeof(root) - 1,
                         reinterpret_cast<const uint8_t *>(root));
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        xcb_disconnect(connection);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        sway.failure =
            QStringLiteral("cannot let root into sway's XWayland %1").arg(QString::fromLocal8Bit(sway.display));
        return false;
    }
    return true;
}

void stopSway()
{
    if (sway.pid > 0) {
        ::kill(sway.pid, SIGTERM);
        ::waitpid(sway.pid, nullptr, 0);
        sway.pid = 0;
    }
    if (!sway.folder.isEmpty() && qEnvironmentVariableIsEmpty("VELORA_KEEP_SWAY_FOLDER"))
        QDir(QString::fromLocal8Bit(sway.folder)).removeRecursively();
}

bool underXWayland()
{
    return qgetenv("VELORA_WIDGET_DISPLAY") == "xwayland";
}

template <typename T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

// The test's own connection: it reads what the client's windows look like to the server.
class XServer
{
public:
    XServer() : m_connection(xcb_connect(nullptr, nullptr))
    {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    ~XServer() { xcb_disconnect(m_connection); }

    xcb_connection_t *connection() const { return m_connection; }
    xcb_window_t root() const { return m_root; }

    xcb_atom_t atom(const char *name) const
    {
        const XcbReply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, quint16(strlen(name)), name), nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // A shape of the window as the server holds it, in window pixels; an unshaped kind is the
    // whole window.
    QRegion shape(xcb_window_t window, xcb_shape_kind_t kind) const
    {
        const XcbReply<xcb_shape_get_rectangles_reply_t> reply(
            xcb_shape_get_rectangles_reply(m_connection, xcb_shape_get_rectangles(m_connection, window, kind), nullptr),
            &std::free);
        QRegion region;
        if (!reply)
            return region;
        const xcb_rectangle_t *rects = xcb_shape_get_rectangles_rectangles(reply.get());
        for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply.get()); ++i)
            region += QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
        return region;
    }

    bool boundingShaped(xcb_window_t window) const
    {
        const XcbReply<xcb_shape_query_extents_reply_t>
            reply(xcb_shape_query_extents_reply(m_connection, xcb_shape_query_extents(m_connection, window), nullptr),
                  &std::free);
        return reply && reply->bounding_shaped;
    }

    int depth(xcb_window_t window) const
    {
        const XcbReply<xcb_get_geometry_reply_t> reply(xcb_get_geometry_reply(m_connection,
                                                                              xcb_get_geometry(m_connection, window),
                                                                              nullptr),
                                                       &std::free);
        return reply ? reply->depth : 0;
    }

    // Owning the selection a compositing manager owns is what tells clients that one runs.
    void claimCompositor(bool claim)
    {
        if (claim && !m_compositorWindow) {
            m_compositorWindow = xcb_generate_id(m_connection);
            xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_compositorWindow, m_root, 0, 0, 1, 1, 0,
                              XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
            xcb_set_selection_owner(m_connection, m_compositorWindow, atom("_NET_WM_CM_S0"), XCB_CURRENT_TIME);
        } else if (!claim && m_compositorWindow) {
            xcb_destroy_window(m_connection, m_compositorWindow);
            m_compositorWindow = 0;
        }
        sync();
    }

    // Says that a window manager supports _NET_WM_MOVERESIZE, and hears the client messages
    // sent to the root window for it.
    void announceSystemMove()
    {
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        const xcb_atom_t supported[] = {atom("_NET_WM_MOVERESIZE")};
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 32, 1,
                            supported);
        sync();
    }

    // The _NET_WM_MOVERESIZE requests that arrived: (window, direction).
    QList<std::pair<xcb_window_t, quint32>> moveRequests()
    {
        const xcb_atom_t moveResize = atom("_NET_WM_MOVERESIZE");
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto *message = reinterpret_cast<xcb_client_message_event_t *>(event);
                if (message->type == moveResize)
                    m_moveRequests.append({message->window, message->data.data32[2]});
            }
            std::free(event);
        }
        return m_moveRequests;
    }

    // The root window's pixels, as the screen shows them.
    QImage screenImage(const QRect &area) const
    {
        const XcbReply<xcb_get_image_reply_t> reply(
            xcb_get_image_reply(m_connection,
                                xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, qint16(area.x()),
                                              qint16(area.y()), quint16(area.width()), quint16(area.height()), ~0u),
                                nullptr),
            &std::free);
        if (!reply)
            return {};
        const QImage image(xcb_get_image_data(reply.get()), area.width(), area.height(), area.width() * 4,
                           QImage::Format_RGB32);
        return image.copy();
    }

    // A window's own pixels (premultiplied ARGB for a depth-32 window).
    QImage windowImage(xcb_window_t window, const QSize &size) const
    {
        const XcbReply<xcb_get_image_reply_t> reply(xcb_get_image_reply(m_connection,
                                                                        xcb_get_image(m_connection,
                                                                                      XCB_IMAGE_FORMAT_Z_PIXMAP, window,
                                                                                      0, 0, quint16(size.width()),
                                                                                      quint16(size.height()), ~0u),
                                                                        nullptr),
                                                    &std::free);
        if (!reply)
            return {};
        const QImage image(xcb_get_image_data(reply.get()), size.width(), size.height(), size.width() * 4,
                           QImage::Format_ARGB32_Premultiplied);
        return image.copy();
    }

    void setRootColour(quint32 rgb)
    {
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_BACK_PIXEL, &rgb);
        xcb_clear_area(m_connection, 0, m_root, 0, 0, 0, 0);
        sync();
    }

    void sync() const
    {
        const XcbReply<xcb_get_input_focus_reply_t> reply(xcb_get_input_focus_reply(m_connection,
                                                                                    xcb_get_input_focus(m_connection),
                                                                                    nullptr),
                                                          &std::free);
    }

private:
    xcb_connection_t *m_connection;
    xcb_window_t m_root = 0;
    xcb_window_t m_compositorWindow = 0;
    QList<std::pair<xcb_window_t, quint32>> m_moveRequests;
};

// The real pointer of the X server (through XTEST), so that the client hears it as it hears a
// user's.
bool pointer(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

bool pointerTo(const QPoint &global)
{
    return pointer({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())});
}

// Lets the client's requests reach the server: its connection is flushed by its event loop.
void settle()
{
    QCoreApplication::processEvents();
    if (auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>())
        xcb_flush(x11->connection());
    QTest::qWait(50);
}

std::unique_ptr<VLSimFixture> simulator;

} // namespace

class tst_widget_display : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init() { VLTranslationService::resetDefaultServiceForTesting(); }
    void cleanup() { server->claimCompositor(false); }
    void ringUnderXWayland();
    void shapeHoldsWhatIsDrawn_data();
    void shapeHoldsWhatIsDrawn();
    void discMovesWhereTheClientPlaces();
    void systemMoveWherePlacingIsRefused();
    void platformChoice_data();
    void platformChoice();
    void noDisplayExitsWithTwo();

private:
    std::unique_ptr<XServer> server;
};

void tst_widget_display::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY2(!underXWayland() || sway.failure.isEmpty(), qPrintable(sway.failure));
    server = std::make_unique<XServer>();
    QVERIFY(!xcb_connection_has_error(server->connection()));
    simulator = std::make_unique<VLSimFixture>();
}

void tst_widget_display::cleanupTestCase()
{
    simulator.reset();
    server.reset();
}

// Under a real compositor's XWayland the widget shows, the pointer on its disc opens the ring,
// and each of the ring's controls lies inside the window's input shape, where the pointer
// reaches it: moving there highlights it, and a click there acts on it.
void tst_widget_display::ringUnderXWayland()
{
    if (!underXWayland())
        QSKIP("runs as tst_widget_xwayland, under sway's XWayland");
    QVERIFY(VLCompositing::isActive());
    QVERIFY(!VLWindowSystem::clientPlacesWindows());
    VLWidgetFixture::signIn(*simulator);
    VLMainWindowController widget;
    QWidget *window = widget.window();
    QVERIFY(pointerTo(QPoint(2, 2)));
    widget.showWidget();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The compositor places the window: where it is, the server says.
    settle();
    const auto id = xcb_window_t(window->winId());
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    QVERIFY(pointerTo(origin + QPoint(75, 75)));
    QTRY_VERIFY(!widget.desktopView()->isHidden());
    settle();
    QVERIFY(!server->boundingShaped(id));
    const QRegion input = server->shape(id, XCB_SHAPE_SK_INPUT);
    // The controls' centres: exchange at the top, source at the left, help at the bottom, the
    // target at the right (y down).
    const QList<std::pair<QPoint, qint64>> controls = {{QPoint(75, 15), 0},
                                                       {QPoint(15, 75), 1},
                                                       {QPoint(75, 135), 2},
                                                       {QPoint(135, 75), 3}};
    for (const auto &[at, region] : controls) {
        QVERIFY2(input.contains(at), qPrintable(QStringLiteral("control %1 outside the input shape").arg(region)));
        QVERIFY(pointerTo(origin + at));
        QTRY_COMPARE(widget.desktopView()->highlightedRegionIndex(), region);
    }
    // What the compositor shows, where VELORA_WIDGET_DISPLAY_SNAPSHOTS points (grim takes it).
    if (const QString folder = qEnvironmentVariable("VELORA_WIDGET_DISPLAY_SNAPSHOTS"); !folder.isEmpty()) {
        QProcess grim;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromLocal8Bit(sway.waylandSocket));
        grim.setProcessEnvironment(environment);
        grim.start(QStringLiteral("grim"), {folder + QStringLiteral("/xwayland-ring.png")});
        grim.waitForFinished();
    }
    QVERIFY(pointer({QStringLiteral("click"), QStringLiteral("1")}));
    QTRY_COMPARE(widget.ringMode(), VLMainWindowController::TargetRing);
    widget.closeWidget();
}

void tst_widget_display::shapeHoldsWhatIsDrawn_data()
{
    QTest::addColumn<bool>("compositing");
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("progress");
    for (const bool compositing : {false, true}) {
        const char *desktop = compositing ? "compositor" : "no compositor";
        QTest::addRow("%s, idle", desktop) << compositing << QStringLiteral("idle") << 0;
        // Every step the service reports.
        for (const int step : {10, 15, 20, 25, 30, 35, 40, 60, 65, 100})
            QTest::addRow("%s, arc %d", desktop, step) << compositing << QStringLiteral("arc") << step;
        QTest::addRow("%s, ring", desktop) << compositing << QStringLiteral("ring") << 0;
        QTest::addRow("%s, language ring", desktop) << compositing << QStringLiteral("languages") << 0;
        QTest::addRow("%s, docked", desktop) << compositing << QStringLiteral("docked") << 35;
    }
}

void tst_widget_display::shapeHoldsWhatIsDrawn()
{
    QFETCH(bool, compositing);
    QFETCH(QString, state);
    QFETCH(int, progress);
    server->claimCompositor(compositing);
    QCOMPARE(VLCompositing::isActive(), compositing);
    QVERIFY(VLWindowSystem::clientPlacesWindows());
    VLWidgetFixture::signIn(*simulator);
    VLMainWindowController widget;
    QWidget *window = widget.window();
    pointerTo(QPoint(5, 5));
    widget.showWidget();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const auto id = xcb_window_t(window->winId());
    // A window drawn translucent is an ARGB one, with a compositor or without.
    QCOMPARE(server->depth(id), 32);

    if (progress > 0)
        widget.translationServiceDidChangeProgress(nullptr, progress);
    const QPoint disc = window->mapToGlobal(QPoint(75, 75));
    if (state == QLatin1String("ring") || state == QLatin1String("languages")) {
        // The pointer rests on the disc, then moves out to the target control on the right.
        QVERIFY(pointerTo(disc));
        QTRY_VERIFY(!widget.desktopView()->isHidden());
        QVERIFY(pointerTo(window->mapToGlobal(QPoint(135, 75))));
        QTRY_COMPARE(widget.desktopView()->highlightedRegionIndex(), qint64(3));
        if (state == QLatin1String("languages")) {
            QVERIFY(pointer({QStringLiteral("click"), QStringLiteral("1")}));
            QTRY_COMPARE(widget.ringMode(), VLMainWindowController::TargetRing);
        }
    } else if (state == QLatin1String("docked")) {
        // Dropped at the left edge, the window docks half off the screen.
        const QRect visible = window->screen()->availableGeometry();
        window->move(visible.left() + 10, visible.top() + 200);
        QTRY_COMPARE(window->pos(), QPoint(visible.left() + 10, visible.top() + 200));
        const QPoint start = window->mapToGlobal(QPoint(75, 75));
        QVERIFY(pointerTo(start));
        QVERIFY(pointer({QStringLiteral("mousedown"), QStringLiteral("1")}));
        QVERIFY(pointerTo(start - QPoint(20, 0)));
        QVERIFY(pointer({QStringLiteral("mouseup"), QStringLiteral("1")}));
        QTRY_COMPARE(window->pos().x(), visible.left() - 75);
    }
    settle();

    const QImage drawn = widget.canvas()->renderWindow().convertToFormat(QImage::Format_ARGB32);
    if (state == QLatin1String("arc"))
        QVERIFY2(qAlpha(drawn.pixel(75, 27)) > 0, "the arc starts at the top");
    const QRegion bounding =
        server->boundingShaped(id) ? server->shape(id, XCB_SHAPE_SK_BOUNDING) : QRegion(window->rect());
    const QRegion input = server->shape(id, XCB_SHAPE_SK_INPUT);
    // Under a compositor every pixel drawn shows and takes the pointer; without one every
    // pixel drawn at least half opaque does, and nothing drawn fainter shows (it would show
    // as its premultiplied colour, black where it is transparent).
    int drawnCut = 0;
    int drawnDeaf = 0;
    int faintShown = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const int alpha = qAlpha(drawn.pixel(x, y));
            const bool counts = compositing ? alpha > 0 : alpha >= 128;
            drawnCut += counts && !bounding.contains(QPoint(x, y));
            drawnDeaf += counts && !input.contains(QPoint(x, y));
            faintShown += !compositing && alpha < 128 && bounding.contains(QPoint(x, y));
        }
    }
    QCOMPARE(drawnCut, 0);
    QCOMPARE(drawnDeaf, 0);
    QCOMPARE(faintShown, 0);
    // And the window's pixels on the server are what was drawn: none left unpainted (black)
    // where the shape grew.
    const QImage shown = server->windowImage(id, window->size());
    QCOMPARE(shown.size(), drawn.size());
    const QImage expected = drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int wrongPixels = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            if (!bounding.contains(QPoint(x, y)) || qAlpha(expected.pixel(x, y)) == 0)
                continue;
            const QRgb want = expected.pixel(x, y);
            const QRgb got = shown.pixel(x, y);
            wrongPixels += qAbs(qRed(want) - qRed(got)) > 24 || qAbs(qGreen(want) - qGreen(got)) > 24
                || qAbs(qBlue(want) - qBlue(got)) > 24;
        }
    }
    QCOMPARE(wrongPixels, 0);
    // Beside what is drawn the desktop takes the pointer.
    QVERIFY(!input.contains(QPoint(1, 1)));
    if (state == QLatin1String("idle"))
        QVERIFY(!input.contains(QPoint(75, 10)));

    // What the screen shows without a compositor, where VELORA_WIDGET_DISPLAY_SNAPSHOTS points.
    if (const QString folder = qEnvironmentVariable("VELORA_WIDGET_DISPLAY_SNAPSHOTS");
        !folder.isEmpty() && !compositing) {
        server->setRootColour(0xd8dee8);
        settle();
        QTest::qWait(200);
        const QRect area(window->pos() - QPoint(20, 20), window->size() + QSize(40, 40));
        QString name = QString::fromLatin1(QTest::currentDataTag());
        name.replace(QLatin1Char(' '), QLatin1Char('-')).remove(QLatin1Char(','));
        server->screenImage(area.intersected(window->screen()->geometry()))
            .save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
        server->setRootColour(0);
    }
    widget.closeWidget();
}

void tst_widget_display::discMovesWhereTheClientPlaces()
{
    VLWidgetFixture::signIn(*simulator);
    VLMainWindowController widget;
    QWidget *window = widget.window();
    pointerTo(QPoint(5, 5));
    widget.showWidget();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->move(300, 200);
    QTRY_COMPARE(window->pos(), QPoint(300, 200));
    QVERIFY(pointerTo(QPoint(375, 275)));
    QVERIFY(pointer({QStringLiteral("mousedown"), QStringLiteral("1")}));
    QVERIFY(pointerTo(QPoint(395, 285)));
    QVERIFY(pointerTo(QPoint(415, 295)));
    QTRY_COMPARE(window->pos(), QPoint(340, 220));
    QVERIFY(pointer({QStringLiteral("mouseup"), QStringLiteral("1")}));
    settle();
    QCOMPARE(window->pos(), QPoint(340, 220));
    QVERIFY(server->moveRequests().isEmpty());
    widget.closeWidget();
}

// Under XWayland a window moved by coordinates stays where the compositor put it: the disc
// hands the move to the window system (_NET_WM_MOVERESIZE), and nothing docks.
void tst_widget_display::systemMoveWherePlacingIsRefused()
{
    server->announceSystemMove();
    VLWindowSystem::setPlacementOverrideForTesting(false);
    const auto restore = qScopeGuard([] { VLWindowSystem::setPlacementOverrideForTesting(std::nullopt); });
    VLWidgetFixture::signIn(*simulator);
    VLMainWindowController widget;
    QWidget *window = widget.window();
    pointerTo(QPoint(5, 5));
    widget.showWidget();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QRect visible = window->screen()->availableGeometry();
    window->move(visible.left() + 5, 200);
    QTRY_COMPARE(window->pos(), QPoint(visible.left() + 5, 200));
    const QPoint disc = window->mapToGlobal(QPoint(75, 75));
    QVERIFY(pointerTo(disc));
    QVERIFY(pointer({QStringLiteral("mousedown"), QStringLiteral("1")}));
    QVERIFY(pointerTo(disc + QPoint(20, 10)));
    QTRY_VERIFY(!server->moveRequests().isEmpty());
    const std::pair<xcb_window_t, quint32> request = server->moveRequests().constFirst();
    QCOMPARE(request.first, xcb_window_t(window->winId()));
    // _NET_WM_MOVERESIZE_MOVE
    QCOMPARE(request.second, quint32(8));
    QVERIFY(pointerTo(disc + QPoint(40, 20)));
    QVERIFY(pointer({QStringLiteral("mouseup"), QStringLiteral("1")}));
    settle();
    // No window manager here carries the move out: the window stays, and is not docked.
    QCOMPARE(window->pos(), QPoint(visible.left() + 5, 200));
    // The ring's exit docks nothing either.
    QVERIFY(pointerTo(QPoint(600, 500)));
    settle();
    QCOMPARE(window->pos(), QPoint(visible.left() + 5, 200));
    widget.closeWidget();
}

void tst_widget_display::platformChoice_data()
{
    QTest::addColumn<QByteArray>("qtPlatform");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<bool>("xAnswers");
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<QByteArray>("runtimeDir");
    QTest::addColumn<bool>("waylandAnswers");
    QTest::addColumn<bool>("waylandPlugin");
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QString>("reason");

    const QByteArray run = "/run/user/1000";
    QTest::newRow("the user's choice stands")
        << QByteArray("wayland") << QByteArray(":0") << true << QByteArray("wayland-0") << run << true << true
        << QByteArray("wayland") << QString();
    QTest::newRow("X11") << QByteArray() << QByteArray(":0") << true << QByteArray() << run << false << true
                         << QByteArray("xcb") << QString();
    QTest::newRow("XWayland in a Wayland session")
        << QByteArray() << QByteArray(":1") << true << QByteArray("wayland-0") << run << true << true
        << QByteArray("xcb") << QString();
    QTest::newRow("Wayland without X") << QByteArray() << QByteArray() << false << QByteArray("wayland-0") << run
                                       << true << true << QByteArray("wayland") << QString();
    QTest::newRow("Wayland, X gone") << QByteArray() << QByteArray(":1") << false << QByteArray("/tmp/w/wl") << run
                                     << true << true << QByteArray("wayland") << QString();
    QTest::newRow("no display at all")
        << QByteArray() << QByteArray() << false << QByteArray() << run << false << true << QByteArray()
        << QStringLiteral("velora: no display to open a window on: DISPLAY is not set, and WAYLAND_DISPLAY is not "
                          "set\n");
    QTest::newRow("X gone, no Wayland")
        << QByteArray() << QByteArray(":3") << false << QByteArray("wayland-0") << run << false << true << QByteArray()
        << QStringLiteral("velora: no display to open a window on: no X server answers on DISPLAY :3, and no "
                          "Wayland compositor answers on /run/user/1000/wayland-0\n");
    QTest::newRow("Wayland without Qt's plugin")
        << QByteArray() << QByteArray() << false << QByteArray("wayland-0") << run << true << false << QByteArray()
        << QStringLiteral("velora: no display to open a window on: DISPLAY is not set, and Qt's Wayland platform "
                          "(Debian package qt6-wayland) is not installed\n");
    QTest::newRow("Wayland named without a runtime folder")
        << QByteArray() << QByteArray() << false << QByteArray("wayland-0") << QByteArray() << true << true
        << QByteArray()
        << QStringLiteral("velora: no display to open a window on: DISPLAY is not set, and XDG_RUNTIME_DIR is not "
                          "set for WAYLAND_DISPLAY wayland-0\n");
}

void tst_widget_display::platformChoice()
{
    QFETCH(QByteArray, qtPlatform);
    QFETCH(QByteArray, display);
    QFETCH(bool, xAnswers);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QByteArray, runtimeDir);
    QFETCH(bool, waylandAnswers);
    QFETCH(bool, waylandPlugin);
    QFETCH(QByteArray, platform);
    QFETCH(QString, reason);
    QStringList sockets;
    const VLDisplayPlatform::Probes probes{[&](const QByteArray &asked) { return xAnswers && asked == display; },
                                           [&](const QString &socket) {
                                               sockets.append(socket);
                                               return waylandAnswers;
                                           },
                                           [&] { return waylandPlugin; }};
    const VLDisplayPlatform::Choice choice =
        VLDisplayPlatform::choose({qtPlatform, display, waylandDisplay, runtimeDir}, probes);
    QCOMPARE(choice.platform, platform);
    QCOMPARE(choice.reason, reason);
    QCOMPARE(choice.canStart(), !platform.isEmpty());
    if (platform == "wayland" && qtPlatform.isEmpty())
        QCOMPARE(sockets,
                 QStringList{waylandDisplay.startsWith('/') ? QString::fromLatin1(waylandDisplay)
                                                            : QString::fromLatin1(runtimeDir + '/' + waylandDisplay)});
}

// With neither display the client says why on one line and ends with status 2.
void tst_widget_display::noDisplayExitsWithTwo()
{
    QProcess client;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    client.setProcessEnvironment(environment);
    client.start(QStringLiteral(VELORA_BINARY), {});
    QVERIFY(client.waitForFinished(vlScaledTimeout(30000)));
    QCOMPARE(client.exitStatus(), QProcess::NormalExit);
    QCOMPARE(client.exitCode(), 2);
    const QByteArray error = client.readAllStandardError();
    QCOMPARE(error.count('\n'), 1);
    QVERIFY2(error.startsWith("velora: no display to open a window on: DISPLAY is not set"), error.constData());
}

int main(int argc, char *argv[])
{
    std::vector<char *> arguments(argv, argv + argc);
    QByteArray only = "ringUnderXWayland";
    if (underXWayland()) {
        // Under a compositor: sway's XWayland, and the check that needs it only.
        if (!startSway()) {
            std::fprintf(stderr, "tst_widget_display: no compositor: %s\n", qPrintable(sway.failure));
            stopSway();
            return 1;
        }
        qputenv("DISPLAY", sway.display);
        qputenv("WAYLAND_DISPLAY", sway.waylandSocket);
        if (argc == 1)
            arguments.push_back(only.data());
    } else {
        // An X server of the program's own, before the application connects to one; a Wayland
        // session around the run is not this test's.
        const int display = startXvfb();
        if (display < 0) {
            std::fputs("tst_widget_display: Xvfb did not start (scripts/install-deps installs it)\n", stderr);
            stopXvfb();
            return 1;
        }
        qputenv("DISPLAY", ":" + QByteArray::number(display));
        qunsetenv("WAYLAND_DISPLAY");
        qunsetenv("XDG_SESSION_TYPE");
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    int status = 0;
    {
        int count = int(arguments.size());
        QApplication application(count, arguments.data());
        QApplication::setQuitOnLastWindowClosed(false);
        tst_widget_display test;
        status = QTest::qExec(&test, count, arguments.data());
    }
    stopXvfb();
    stopSway();
    return status;
}

#include "tst_widget_display.moc"
