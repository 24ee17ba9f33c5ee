#pragma once
// The end of the desktop session (log-off, shut-down) while the program runs.

#include "app/DisplayLoss.h"
#include "toolkit/shell/QtMessageChain.h"

#include <optional>

// While one lives, the session's end ends the program at once and with
// status 0, as every end of the program does: the terminate, hang-up and
// interrupt (Ctrl+C) signals, and a message of Qt's while `display` shows the
// display gone. Nothing is torn down on the way out; any other exit keeps its
// own status. The socket stays Qt's. On Windows the application object
// answers the end-session messages itself, and the guard does nothing.
class SessionEndGuard {
public:
    explicit SessionEndGuard(DisplayLoss display);
    ~SessionEndGuard();
    SessionEndGuard(const SessionEndGuard&) = delete;
    SessionEndGuard& operator=(const SessionEndGuard&) = delete;

private:
    bool handlesInterrupt_ = false;
    bool watchesDisplay_ = false;
    std::optional<QtMessageLink> messages_;
};
