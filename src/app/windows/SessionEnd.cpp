// On Windows the session's end reaches the program as the end-session
// messages to its windows, which the application object answers itself
// (toolkit/shell/windows/Desktop.cpp). There are no signals to catch and no
// display connection that could break, so the guard has nothing to watch.

#include "app/SessionEnd.h"

SessionEndGuard::SessionEndGuard(DisplayLoss) {}

SessionEndGuard::~SessionEndGuard() = default;
