#include "app/SessionEnd.h"

#include <QGuiApplication>
#include <xcb/xcb.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

// Async-signal-safe, and leaves Qt and every static as they are: a teardown
// from inside a signal or beside a dead display could only go half way.
void EndNow(int) {
    _exit(0);
}

// A program started in the background of a script inherits the interrupt
// signal ignored, so that a Ctrl+C meant for the script spares it; the
// program leaves it that way.
bool InterruptIgnored() {
    struct sigaction current {};
    sigaction(SIGINT, nullptr, &current);
    return current.sa_handler == SIG_IGN;
}

// Waits for the peer to hang up, reading nothing: the data is the toolkit's.
// Qt ends the process with exit(1) once it notices; the session's end is no
// failure, so this thread ends it first, without a teardown.
void WatchDisplay(int display, int stop) {
    pollfd watched[] = {{display, POLLRDHUP, 0}, {stop, POLLIN, 0}};
    for (;;) {
        if (poll(watched, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (watched[0].revents & (POLLRDHUP | POLLHUP | POLLERR)) _exit(0);
        if (watched[1].revents) return;
    }
}

}  // namespace

SessionEndGuard::SessionEndGuard(int displaySocket) : displaySocket_(displaySocket) {
    struct sigaction action {};
    action.sa_handler = EndNow;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    handlesInterrupt_ = !InterruptIgnored();
    if (handlesInterrupt_) sigaction(SIGINT, &action, nullptr);
    if (displaySocket_ < 0) return;
    stopWatching_ = eventfd(0, EFD_CLOEXEC);
    if (stopWatching_ >= 0) watcher_ = std::thread(WatchDisplay, displaySocket_, stopWatching_);
}

SessionEndGuard::~SessionEndGuard() {
    if (watcher_.joinable()) {
        const eventfd_t one = 1;
        while (write(stopWatching_, &one, sizeof one) < 0 && errno == EINTR) {
        }
        watcher_.join();
    }
    if (stopWatching_ >= 0) close(stopWatching_);
    if (displaySocket_ >= 0) close(displaySocket_);
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
    if (handlesInterrupt_) std::signal(SIGINT, SIG_DFL);
}

int OpenDisplaySocket() {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? fcntl(xcb_get_file_descriptor(x11->connection()), F_DUPFD_CLOEXEC, 0) : -1;
}
