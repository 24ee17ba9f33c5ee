#include "app/SessionEnd.h"

#include <QGuiApplication>
#include <QtGlobal>
#include <xcb/xcb.h>

#include <atomic>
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

bool HungUp(short revents) {
    return (revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

// Waits for the peer to hang up, reading nothing: the data is the toolkit's.
// Qt ends the process with status 1 once it notices; the session's end is no
// failure, so this thread ends it first, without a teardown.
void WatchDisplay(int display, int stop) {
    pollfd watched[] = {{display, POLLRDHUP, 0}, {stop, POLLIN, 0}};
    for (;;) {
        if (poll(watched, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (HungUp(watched[0].revents)) _exit(0);
        if (watched[1].revents) return;
    }
}

// The watcher may lose the race: Qt's platform, seeing its own connection
// break, says so in a message and ends the process at once. Every message is
// therefore a moment to look (without waiting) whether the display is gone.
std::atomic<int> watchedDisplay{-1};
std::atomic<QtMessageHandler> previousHandler{nullptr};

void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (const int display = watchedDisplay.load(); display >= 0) {
        pollfd watched{display, POLLRDHUP, 0};
        if (poll(&watched, 1, 0) == 1 && HungUp(watched.revents)) _exit(0);
    }
    if (const QtMessageHandler previous = previousHandler.load()) {
        previous(type, context, text);
        return;
    }
    const QByteArray line = qFormatLogMessage(type, context, text).toLocal8Bit() + '\n';
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.constData(), line.size());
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
    watchedDisplay.store(displaySocket_);
    previousHandler.store(qInstallMessageHandler(OnQtMessage));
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
    if (displaySocket_ >= 0) {
        // The handler may still run on another thread; it finds no socket
        // from here on, and the previous handler stays valid.
        qInstallMessageHandler(previousHandler.load());
        watchedDisplay.store(-1);
        close(displaySocket_);
    }
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
    if (handlesInterrupt_) std::signal(SIGINT, SIG_DFL);
}

int OpenDisplaySocket(int compositorConnection) {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11) return compositorConnection;
    if (compositorConnection >= 0) close(compositorConnection);
    return fcntl(xcb_get_file_descriptor(x11->connection()), F_DUPFD_CLOEXEC, 0);
}
