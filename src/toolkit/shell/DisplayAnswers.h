#pragma once
// Whether a display server takes a connection, asked before Qt starts.

#include <optional>
#include <string>

// The X display named as in DISPLAY.
bool XDisplayAnswers(const std::string& display);

// The Wayland compositor whose socket is named as in WAYLAND_DISPLAY:
// relative to the runtime folder (XDG_RUNTIME_DIR) unless it is a path.
bool CompositorAnswers(const std::string& display, const std::optional<std::string>& runtimeDir);
