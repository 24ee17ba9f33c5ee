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

}  // namespace

SessionEndGuard::SessionEndGuard() {
    static const bool exitHandlerRegistered = std::atexit(EndNowIfGuarding) == 0;
    (void)exitHandlerRegistered;
    struct sigaction action {};
    action.sa_handler = EndNow;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    guarding = true;
}

SessionEndGuard::~SessionEndGuard() {
    guarding = false;
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
}
