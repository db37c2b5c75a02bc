// Waits until a program has handled every key and click sent to it so far:
// sends its window the ping a window manager sends (_NET_WM_PING) and waits
// for the answer, twice. The program reads its events in order, so the first
// answer comes once it has read everything sent before; the second, sent only
// then, once it has also handled what it read with the first (a program that
// answers from a dialog's own loop is waiting for the user there).
// Usage: window_ping <window id> [seconds, 120 by default]
// Exits 0 when both pings were answered, 1 when the time ran out first or
// the window is gone.
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

bool window_gone = false;

int note_error(Display*, XErrorEvent* error) {
    if (error->error_code == BadWindow) window_gone = true;
    return 0;
}

bool answered(Display* display, Window window, long token, Clock::time_point until) {
    const Window root = XDefaultRootWindow(display);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(ping);
    event.xclient.data.l[1] = token;  // stands for the time stamp, which the answer carries back
    event.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    if (window_gone) return false;
    // The answer goes to the root window, to whoever listens for its changes.
    while (Clock::now() < until) {
        while (XPending(display)) {
            XEvent reply;
            XNextEvent(display, &reply);
            if (reply.type == ClientMessage && reply.xclient.message_type == protocols &&
                static_cast<Atom>(reply.xclient.data.l[0]) == ping && reply.xclient.data.l[1] == token &&
                reply.xclient.window == root)
                return true;
        }
        pollfd fd{XConnectionNumber(display), POLLIN, 0};
        ::poll(&fd, 1, 100);
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: window_ping <window id> [seconds]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "window_ping: no display\n");
        return 1;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const long seconds = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 120;
    const auto until = Clock::now() + std::chrono::seconds(seconds);
    XSetErrorHandler(note_error);
    XSelectInput(display, XDefaultRootWindow(display), StructureNotifyMask);
    const bool ok = answered(display, window, 1, until) && answered(display, window, 2, until);
    XCloseDisplay(display);
    if (window_gone)
        std::fprintf(stderr, "window_ping: there is no window %s\n", argv[1]);
    else if (!ok)
        std::fprintf(stderr, "window_ping: the window did not answer within %ld seconds\n", seconds);
    return ok ? 0 : 1;
}
