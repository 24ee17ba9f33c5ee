#pragma once
// The guard around every handler of the program.

#include "toolkit/shell/ErrorBox.h"

#include <exception>

// Runs a handler of the program; a failure that escapes it is shown in the
// error box and goes no further. Returns whether the handler finished.
template <class Handler>
bool GuardedDispatch(Handler&& handler) noexcept {
    try {
        handler();
        return true;
    } catch (...) {
        ShowEscapedFailure(std::current_exception());
        return false;
    }
}
