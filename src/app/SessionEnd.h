#pragma once
// The end of the desktop session (log-off, shut-down) while the program runs.

#include <thread>

// While one lives, the session's end ends the program at once and with
// status 0, as every end of the program does: the terminate, hang-up and
// interrupt (Ctrl+C) signals, and the loss of the display or compositor, told
// by a socket that hangs up with it. The socket is watched on a thread of its
// own and looked at whenever Qt logs a message (Qt reports a broken
// connection in one before it ends the process). Nothing is torn down on the
// way out; any other exit keeps its own status. On Windows the application
// object answers the end-session messages itself, and the guard does nothing.
class SessionEndGuard {
public:
    // Takes the socket (-1: none to watch) and closes it when it goes.
    explicit SessionEndGuard(int displaySocket);
    ~SessionEndGuard();
    SessionEndGuard(const SessionEndGuard&) = delete;
    SessionEndGuard& operator=(const SessionEndGuard&) = delete;

private:
    bool handlesInterrupt_ = false;
    int displaySocket_;
    int stopWatching_ = -1;  // an eventfd that wakes the watcher to stop
    std::thread watcher_;
};

// A socket that hangs up when the display goes: on X11 a duplicate of Qt's
// own X connection, otherwise the program's own compositor connection
// (TApplication::TakeCompositorConnection: -1 when there is none). Takes
// that connection and closes it when it is not the answer.
int OpenDisplaySocket(int compositorConnection);
