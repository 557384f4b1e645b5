// Helper of bench/startup.sh: waits for a program's next top-level window to become viewable,
// listening to the X server's map events instead of polling, so that the wait neither misses
// the moment by a polling interval nor takes CPU time from the program being measured.
//
//   bench_window_waiter -- COMMAND [ARGS...]   starts COMMAND (output discarded), waits for its
//                                              first window, prints "PID WINDOW MILLISECONDS"
//   bench_window_waiter --pid PID [--except WINDOW]
//                                              waits for a window of PID other than WINDOW,
//                                              prints "WINDOW MILLISECONDS" (from its own start)
// Exits 1 when the program ends first or after 60 s without the window.
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

bool isViewableWindowOf(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t pidAtom, pid_t pid)
{
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr),
        &std::free);
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return false;
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> property(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr),
        &std::free);
    if (!property || xcb_get_property_value_length(property.get()) != 4)
        return false;
    return *static_cast<const uint32_t *>(xcb_get_property_value(property.get())) == static_cast<uint32_t>(pid);
}

int usage()
{
    std::fputs("usage: bench_window_waiter -- COMMAND [ARGS...] | --pid PID [--except WINDOW]\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    pid_t pid = 0;
    xcb_window_t except = XCB_WINDOW_NONE;
    int command = 0;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--") && i + 1 < argc) {
            command = i + 1;
            break;
        }
        if (!std::strcmp(argv[i], "--pid") && i + 1 < argc)
            pid = static_cast<pid_t>(std::atol(argv[++i]));
        else if (!std::strcmp(argv[i], "--except") && i + 1 < argc)
            except = static_cast<xcb_window_t>(std::stoul(argv[++i], nullptr, 0));
        else
            return usage();
    }
    if (!command && pid <= 0)
        return usage();

    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fputs("bench_window_waiter: no X display\n", stderr);
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t pidAtom = atom(connection, "_NET_WM_PID");
    // Without a window manager top-level windows are the root's children: their map events
    // reach a client that watches the root's substructure.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    const Clock::time_point start = Clock::now();
    if (command) {
        pid = fork();
        if (pid == 0) {
            const int null = open("/dev/null", O_RDWR);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            execvp(argv[command], argv + command);
            _exit(127);
        }
        if (pid < 0)
            return 1;
    } else {
        // Windows mapped before the watch began.
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr), &std::free);
        const xcb_window_t *children = tree ? xcb_query_tree_children(tree.get()) : nullptr;
        for (int i = 0; tree && i < xcb_query_tree_children_length(tree.get()); ++i) {
            if (children[i] != except && isViewableWindowOf(connection, children[i], pidAtom, pid)) {
                std::printf("%u 0\n", children[i]);
                return 0;
            }
        }
    }

    pollfd watch{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (Clock::now() - start < std::chrono::seconds(60)) {
        // The program is this one's child in the first form: an ended one stays a zombie.
        if (command ? waitpid(pid, nullptr, WNOHANG) != 0 : kill(pid, 0) != 0) {
            std::fputs("bench_window_waiter: the program ended before it showed the window\n", stderr);
            return 1;
        }
        poll(&watch, 1, 100);
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            const Clock::time_point now = Clock::now();
            xcb_window_t window = XCB_WINDOW_NONE;
            // Qt sets the pid property before it maps the window.
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY)
                window = reinterpret_cast<xcb_map_notify_event_t *>(event)->window;
            std::free(event);
            if (window == XCB_WINDOW_NONE || window == except || !isViewableWindowOf(connection, window, pidAtom, pid))
                continue;
            const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count();
            if (command)
                std::printf("%d %u %lld\n", pid, window, ms);
            else
                std::printf("%u %lld\n", window, ms);
            return 0;
        }
        if (xcb_connection_has_error(connection))
            return 1;
    }
    std::fputs("bench_window_waiter: no window within 60 s\n", stderr);
    return 1;
}
