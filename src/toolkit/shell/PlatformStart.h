#pragma once
// Where Qt is to show the program's windows, decided before Qt starts. When no
// platform can start (no display, a display that refuses the connection, no
// compositor, a missing platform plugin) Qt would end the process with abort(),
// a core dump and status 134; the program ends instead with one German line on
// standard error and status 1, and leaves standard error alone otherwise.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What decides the platform, as the environment gives it.
struct PlatformSettings {
    std::optional<std::string> requested;       // QT_QPA_PLATFORM: platforms to try, ';' between them
    std::optional<std::string> sessionType;     // XDG_SESSION_TYPE
    std::optional<std::string> x11Display;      // DISPLAY
    std::optional<std::string> waylandDisplay;  // WAYLAND_DISPLAY
    bool waylandSocket = false;                 // WAYLAND_SOCKET: a connection handed down, not to be spent
    std::optional<std::string> runtimeDir;      // XDG_RUNTIME_DIR, where Wayland sockets live
    std::vector<std::string> pluginDirs;        // folders holding Qt's platform plugins
};

// This process's settings; needs no Qt application object.
PlatformSettings CurrentPlatformSettings();

struct PlatformDecision {
    std::string platform;  // what Qt is told to use; empty when none can start
    std::string reasons;   // German, one reason per platform tried, when none can start
};

// Tries each requested platform in turn (by default Wayland first in a Wayland
// session, then X11): its plugin must be installed, and an X display or a
// Wayland compositor must take a connection. The first that can start wins.
PlatformDecision DecidePlatform(const PlatformSettings& settings);

// The one line for a window that cannot be shown.
std::string NoWindowLine(std::string_view program, std::string_view reasons);

// The line for a platform that passed DecidePlatform and that Qt still
// fails to start (PlatformStartFallback).
std::string FailedPlatformLine(std::string_view program, std::string_view platform);

// The platform of this process's settings; when none can start, writes the
// line to standard error and ends the program with status 1 (Qt does not
// exist yet, so there is nothing of it to tear down).
std::string PlatformOrEnd(std::string_view program);
