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

// A connection of the program's own to the compositor that the platform
// (as DecidePlatform names it) will show the windows on; -1 for a platform
// other than Wayland, for a connection handed down in WAYLAND_SOCKET, and
// when the compositor does not answer. Nothing is ever sent on it: opened
// before Qt's, it hangs up before Qt's when the compositor ends, as a
// compositor drops its clients oldest first. The caller closes it.
int ConnectToPlatformCompositor(std::string_view platform, const PlatformSettings& settings);

// The one line for a window that cannot be shown.
std::string NoWindowLine(std::string_view program, std::string_view reasons);

// The platform of this process's settings; when none can start, writes the
// line to standard error and ends the program with status 1 (Qt does not
// exist yet, so there is nothing of it to tear down).
std::string PlatformOrEnd(std::string_view program);

// The last resort for a platform that passed DecidePlatform and still fails
// in Qt: while one lives, Qt's fatal message is shown, followed by the line,
// and the program ends with status 1. Every other message passes unchanged.
// Create it just before the QApplication.
class PlatformStartFallback {
public:
    PlatformStartFallback(std::string_view program, std::string_view platform);
    ~PlatformStartFallback();
    PlatformStartFallback(const PlatformStartFallback&) = delete;
    PlatformStartFallback& operator=(const PlatformStartFallback&) = delete;

    // The platform is up: Qt's messages go where they went before.
    void Release();

private:
    bool installed_ = false;
};
