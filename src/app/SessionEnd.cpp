#include "app/SessionEnd.h"

#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace {

// Set only while a guard lives; read by the exit handler on the same thread.
bool guarding = false;

void EndNow(int) {
    _exit(0);
}

// Qt's X11 connection calls exit(1) when the display is gone; nothing else
// of the toolkit ends the process from inside the loop.
void EndNowIfGuarding() {
    if (guarding) _exit(0);
}

// A program started in the background of a script inherits the interrupt
// signal ignored, so that a Ctrl+C meant for the script spares it; the
// program leaves it that way.
bool InterruptIgnored() {
    struct sigaction current {};
    sigaction(SIGINT, nullptr, &current);
    return current.sa_handler == SIG_IGN;
}

}  // namespace

SessionEndGuard::SessionEndGuard() {
    static const bool exitHandlerRegistered = std::atexit(EndNowIfGuarding) == 0;
    (void)exitHandlerRegistered;
    struct sigaction action {};
    action.sa_handler = EndNow;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    handlesInterrupt_ = !InterruptIgnored();
    if (handlesInterrupt_) sigaction(SIGINT, &action, nullptr);
    guarding = true;
}

SessionEndGuard::~SessionEndGuard() {
    guarding = false;
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
    if (handlesInterrupt_) std::signal(SIGINT, SIG_DFL);
}
