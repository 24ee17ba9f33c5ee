#pragma once
// The end of the desktop session (log-off, shut-down) while the program runs.

// While one lives, the session's end ends the program at once and with
// status 0, as every end of the program does: the terminate, hang-up and
// interrupt (Ctrl+C) signals, and the toolkit's own exit when the display
// goes away.
class SessionEndGuard {
public:
    SessionEndGuard();
    ~SessionEndGuard();
    SessionEndGuard(const SessionEndGuard&) = delete;
    SessionEndGuard& operator=(const SessionEndGuard&) = delete;

private:
    bool handlesInterrupt_ = false;
};
