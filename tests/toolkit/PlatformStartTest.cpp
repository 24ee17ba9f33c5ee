/*
 * Checks the one-line explanation composed when no window can be shown, and the guard that holds
 * back standard error during start-up. The first test feeds Qt messages, as category and text,
 * into a log and compares the line built from them and the display names. The second puts an
 * in-memory file in place of standard error, so that what has arrived there can be read both while
 * the guard holds and after its release.
 */
#include "toolkit/PlatformStart.h"

#include <QtGlobal>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using Message = std::pair<const char*, const char*>;  // category, text

// Qt's own messages, as Qt 6.4 writes them.
const Message kWaylandNotInstalled{"qt.qpa.plugin", "Could not find the Qt platform plugin \"wayland\" in \"\""};
// Found but not started is reported as a display that cannot be reached, while not found is
// reported as a platform that is not installed.
const Message kWaylandNotStarted{"qt.qpa.plugin",
                                 "Could not load the Qt platform plugin \"wayland\" in \"\" even though it was found."};
const Message kXcbConnection{"qt.qpa.xcb", "could not connect to display :99"};
const Message kXcbNotStarted{"qt.qpa.plugin",
                             "Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found."};
// A platform for which no display name is passed, so its reason only says that it cannot be
// started.
const Message kEglfsNotStarted{"qt.qpa.plugin",
                               "Could not load the Qt platform plugin \"eglfs\" in \"\" even though it was found."};
// Worded like a plugin failure but logged under another category, so it must not count as a
// platform tried.
const Message kSameWordsElsewhere{"default", "Could not find the Qt platform plugin \"vnc\" in \"\""};

// Used only when the log names no platform; the line then keeps the first sentence and drops the
// list of plugins.
const char* const kQtReason =
    "This application failed to start because no Qt platform plugin could be initialized.\nAvailable platform plugins "
    "are: xcb.";

struct LineCase {
    const char* what;
    std::vector<Message> log;
    // The X display comes first, then the Wayland one; nullopt stands for a name that is not set.
    DisplayNames displays;
    // Without the program name and the final full stop, which the comparison adds. Several reasons
    // are joined by a semicolon in the order the platforms were logged.
    const char* reasons;
};

TEST(PlatformStartLogTest, NamesEachPlatformTriedWithItsDisplay) {
    const LineCase cases[] = {
        {"X display", {kXcbConnection, kXcbNotStarted}, {":99", std::nullopt}, "keine Verbindung zur Anzeige »:99«"},
        {"DISPLAY unset", {kXcbNotStarted}, {}, "keine Anzeige angegeben (DISPLAY ist nicht gesetzt)"},
        {"DISPLAY empty", {kXcbNotStarted}, {"", std::nullopt}, "keine Anzeige angegeben (DISPLAY ist nicht gesetzt)"},
        {"Wayland first, then X",
         {kWaylandNotInstalled, kXcbNotStarted},
         {":0", "wayland-1"},
         "die Qt-Plattform »wayland« ist nicht installiert; keine Verbindung zur Anzeige »:0«"},
        {"Wayland display",
         {kWaylandNotStarted},
         {std::nullopt, "wayland-1"},
         "keine Verbindung zur Wayland-Anzeige »wayland-1«"},
        {"Wayland's default display", {kWaylandNotStarted}, {}, "keine Verbindung zur Wayland-Anzeige »wayland-0«"},
        {"another platform",
         {kEglfsNotStarted},
         {":0", std::nullopt},
         "die Qt-Plattform »eglfs« lässt sich nicht starten"},
        {"no platform tried",
         {kSameWordsElsewhere},
         {":0", std::nullopt},
         "This application failed to start because no Qt platform plugin could be initialized"},
    };
    for (const auto& c : cases) {
        // A new log for each row, so that messages do not pile up from one case to the next.
        PlatformStartLog log;
        for (const auto& [category, text] : c.log) log.Note(category, text);
        EXPECT_EQ(log.Line("CALC.V2.EXE", c.displays, kQtReason),
                  std::string("CALC.V2.EXE: Das Fenster kann nicht angezeigt werden: ") + c.reasons + ".")
            << c.what;
    }
}

// What reaches the standard error file while `write` runs inside a guard,
// and what is there once the guard is released.
std::pair<std::string, std::string> StandardErrorAroundAGuard(void (*write)()) {
    // Sends text still buffered to the real standard error before the descriptor is swapped.
    std::fflush(stderr);
    const int file = memfd_create("test-stderr", 0);
    // Keeps the real standard error open, since dup2 closes what the descriptor referred to
    // before.
    const int saved = dup(STDERR_FILENO);
    dup2(file, STDERR_FILENO);
    // Seeking to the end yields the size and leaves the shared file offset where the next write
    // belongs; pread then reads from 0 without moving it.
    auto contents = [file] {
        std::fflush(stderr);
        std::string text(static_cast<std::size_t>(lseek(file, 0, SEEK_END)), '\0');
        if (pread(file, text.data(), text.size(), 0) < 0) text.clear();
        return text;
    };
    std::string during;
    {
        // Built after the swap, so the standard error it finds and later gives back is the memory
        // file.
        PlatformStartGuard guard("/usr/bin/pitchmoment");
        write();
        // Must be read before the release, which lets the held text through.
        during = contents();
        guard.Release();
    }
    const std::string after = contents();
    dup2(saved, STDERR_FILENO);
    close(saved);
    close(file);
    return {during, after};
}

TEST(PlatformStartGuardTest, HoldsBackStandardErrorUntilReleasedAndLosesNothing) {
    // One message goes through Qt's logging and one directly through stdio, as a C library would
    // write it.
    const auto [during, after] = StandardErrorAroundAGuard([] {
        qWarning("Qt meldet sich");
        std::fputs("Xlib meldet sich\n", stderr);
    });
    EXPECT_EQ(during, "");
    // Searches for the text instead of comparing the whole, because Qt's message pattern may add
    // to the line.
    EXPECT_NE(after.find("Qt meldet sich"), std::string::npos) << after;
    EXPECT_NE(after.find("Xlib meldet sich"), std::string::npos) << after;
}

}  // namespace
