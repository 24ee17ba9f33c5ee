#pragma once
// The error box that shows every failure, and what it shows for one that escaped a guard.

#include "core/Exceptions.h"

#include <exception>

// Shows the failure in a modal error box (title as caption, stop icon, OK)
// over the active window, and returns when the user has closed it. The box
// fits the screen; a text too long for it is shown cut, and Ctrl+C copies
// the whole text.
void ShowErrorBox(const Exception& failure);

// Shows a caught failure: an Exception with its message; anything else, a
// library's own exception included, as an Exception with an empty message.
void ShowEscapedFailure(std::exception_ptr failure) noexcept;
