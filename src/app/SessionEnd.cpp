#include "app/SessionEnd.h"

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <csignal>
#include <poll.h>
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

// Looked at without waiting and without reading: pending data is Qt's.
bool HungUp(int socket) {
    pollfd watched{socket, POLLRDHUP, 0};
    return poll(&watched, 1, 0) == 1 && (watched.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

// The handler may run on any thread, also while the guard goes: each value
// is read once, and a report is a literal that outlives everything.
std::atomic<int> watchedSocket{-1};
std::atomic<const char*> watchedReport{nullptr};

bool DisplayGone(const QString& text) {
    if (const int socket = watchedSocket.load(); socket >= 0 && HungUp(socket)) return true;
    const char* report = watchedReport.load();
    return report != nullptr && text.startsWith(QLatin1String(report));
}

// Qt's message on a lost display comes just before it ends the process with
// a failure status; the session's end is no failure.
void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (DisplayGone(text)) _exit(0);
    QtMessageLink::PassOn(OnQtMessage, type, context, text);
}

}  // namespace

SessionEndGuard::SessionEndGuard(DisplayLoss display) {
    struct sigaction action {};
    action.sa_handler = EndNow;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    handlesInterrupt_ = !InterruptIgnored();
    if (handlesInterrupt_) sigaction(SIGINT, &action, nullptr);
    watchesDisplay_ = display.socket >= 0 || display.report != nullptr;
    if (!watchesDisplay_) return;
    watchedSocket.store(display.socket);
    watchedReport.store(display.report);
    messages_.emplace(OnQtMessage);
}

SessionEndGuard::~SessionEndGuard() {
    if (watchesDisplay_) {
        messages_.reset();
        watchedSocket.store(-1);
        watchedReport.store(nullptr);
    }
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
    if (handlesInterrupt_) std::signal(SIGINT, SIG_DFL);
}
