#pragma once
// The start of Qt's window system connection. When no platform can start (no
// display, a display that refuses the connection, a missing platform plugin)
// Qt ends the process with abort(), a core dump and status 134; the program
// ends instead with one German line on standard error and status 1.

#include <QtGlobal>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The displays named in the environment, as Qt's platforms read them.
struct DisplayNames {
    std::optional<std::string> x11;      // DISPLAY
    std::optional<std::string> wayland;  // WAYLAND_DISPLAY
};

// Which platforms Qt tried, told by Qt's own log while it starts.
class PlatformStartLog {
public:
    // Takes note of one of Qt's log messages.
    void Note(std::string_view category, std::string_view message);

    // The line that says the window cannot be shown and names each display
    // tried; with no platform tried, Qt's own reason (its first line).
    std::string Line(std::string_view program, const DisplayNames& displays, std::string_view qtReason) const;

private:
    struct Attempt {
        std::string platform;
        bool installed;
    };
    std::vector<Attempt> attempts_;
};

// While one lives, Qt's fatal message ends the program with the line of the
// log and status 1, and all other output to standard error is held back: a
// failed start prints nothing else (Xlib writes its own complaint straight to
// the file descriptor). Create it just before the QApplication.
class PlatformStartGuard {
public:
    explicit PlatformStartGuard(const char* argv0);
    ~PlatformStartGuard();
    PlatformStartGuard(const PlatformStartGuard&) = delete;
    PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;

    // The platform is up: hands standard error back with what was held.
    void Release();
};
