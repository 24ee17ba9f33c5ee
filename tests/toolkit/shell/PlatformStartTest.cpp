/*
 * Holds DecidePlatform to its answers: which Qt platform a start gets from the given settings, or
 * the German reasons why none can start. The settings travel in a struct, so the cases vary
 * displays, plugin folders and the runtime folder without touching the process's environment. The
 * fixture supplies real surroundings for them: a listening socket, Qt's own plugin folder and an
 * empty one. The last test fixes the wording of the line that names the program and the reason.
 */
#include "toolkit/shell/PlatformStart.h"

#include <QDir>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QtGlobal>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

std::string QtPlatformPlugins() {
    return QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString() + "/platforms";
}

bool WaylandPluginInstalled() {
    return !QDir(QString::fromStdString(QtPlatformPlugins()))
                .entryList({QStringLiteral("libqwayland*.so")}, QDir::Files)
                .isEmpty();
}

// A display number with neither an X server nor a lock.
std::string FreeXDisplay() {
    // The first free number from 90 to 199 wins. A lock without a socket also counts as taken.
    // With none free the result is empty, which the caller asserts against.
    for (int n = 90; n < 200; ++n) {
        const std::string number = std::to_string(n);
        if (access(("/tmp/.X11-unix/X" + number).c_str(), F_OK) != 0 &&
            access(("/tmp/.X" + number + "-lock").c_str(), F_OK) != 0)
            return ":" + number;
    }
    return {};
}

// A runtime folder with a socket that takes connections, as a compositor's
// does, and an empty folder standing for a Qt without platform plugins.
class PlatformDecisionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(runtimeDir_.isValid() && noPlugins_.isValid());
        listening_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = Runtime() + "/wayland-test";
        // The size must stay below that of sun_path, as the copy takes the closing null too. A
        // very long temporary path fails here instead of overrunning the field.
        ASSERT_LT(path.size(), sizeof address.sun_path);
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        ASSERT_EQ(bind(listening_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        // Nothing here accepts a connection: once the socket listens, the kernel completes a
        // connect from the backlog. With bind alone it would be refused.
        ASSERT_EQ(listen(listening_, 4), 0);
    }
    void TearDown() override { close(listening_); }

    std::string Runtime() const { return runtimeDir_.path().toStdString(); }

    // Settings with Qt's plugins (or none), nothing set but what is given.
    PlatformSettings Settings(bool plugins = true) const {
        PlatformSettings settings;
        settings.runtimeDir = Runtime();
        settings.pluginDirs = {plugins ? QtPlatformPlugins() : noPlugins_.path().toStdString()};
        return settings;
    }

    QTemporaryDir runtimeDir_;
    QTemporaryDir noPlugins_;
    int listening_ = -1;
};

TEST_F(PlatformDecisionTest, NamesWhyEachPlatformTriedCannotStart) {
    const std::string free = FreeXDisplay();
    ASSERT_FALSE(free.empty());
    struct Case {
        const char* what;
        PlatformSettings settings;
        std::string reasons;
    };
    // Works on a copy and returns it, so that each case below can state its one change in place.
    auto with = [](PlatformSettings settings, auto change) {
        change(settings);
        return settings;
    };
    const Case cases[] = {
        {"DISPLAY unset", Settings(), "keine Anzeige angegeben (DISPLAY ist nicht gesetzt)"},
        {"DISPLAY empty", with(Settings(), [](auto& s) { s.x11Display = ""; }),
         "keine Anzeige angegeben (DISPLAY ist nicht gesetzt)"},
        {"no such X display", with(Settings(), [&](auto& s) { s.x11Display = free; }),
         "keine Verbindung zur Anzeige »" + free + "«"},
        {"no such plugin", with(Settings(), [](auto& s) { s.requested = "keine-plattform"; }),
         "die Qt-Plattform »keine-plattform« ist nicht installiert"},
        {"Wayland without its plugin",
         with(Settings(false),
              [](auto& s) {
                  // The socket of this name does take connections, so only the missing plugin can
                  // be the reason.
                  s.requested = "wayland";
                  s.waylandDisplay = "wayland-test";
              }),
         "die Qt-Plattform »wayland« ist nicht installiert"},
        {"Wayland session: Wayland, then X11", with(Settings(false), [](auto& s) { s.sessionType = "Wayland"; }),
         "die Qt-Plattform »wayland« ist nicht installiert; die Qt-Plattform »xcb« ist nicht installiert"},
        {"each of a list", with(Settings(false), [](auto& s) { s.requested = "vnc;;xcb:nograb"; }),
         "die Qt-Plattform »vnc« ist nicht installiert; die Qt-Plattform »xcb« ist nicht installiert"},
    };
    for (const Case& c : cases) {
        const PlatformDecision decision = DecidePlatform(c.settings);
        // No platform means an empty name; the reasons then stand in the order tried. For
        // "vnc;;xcb:nograb" the empty entry adds no reason, and xcb is named without its option.
        EXPECT_EQ(decision.platform, "") << c.what;
        EXPECT_EQ(decision.reasons, c.reasons) << c.what;
    }
}

TEST_F(PlatformDecisionTest, WaylandNeedsACompositorThatAnswers) {
    // Without the plugin the reason would be the plugin, never the connection that this test is
    // about.
    if (!WaylandPluginInstalled()) GTEST_SKIP() << "Qt's Wayland plugin (qt6-wayland) is not installed";
    PlatformSettings settings = Settings();
    settings.requested = "wayland";
    settings.waylandDisplay = "pitchmoment-none";
    EXPECT_EQ(DecidePlatform(settings).reasons, "keine Verbindung zur Wayland-Anzeige »pitchmoment-none«");
    // An unset display falls back to wayland-0, which the temporary folder does not hold.
    settings.waylandDisplay.reset();
    EXPECT_EQ(DecidePlatform(settings).reasons, "keine Verbindung zur Wayland-Anzeige »wayland-0«");
    settings.waylandDisplay = "wayland-test";
    // The socket still exists, but a bare name cannot be found without the runtime folder.
    settings.runtimeDir.reset();
    EXPECT_EQ(DecidePlatform(settings).reasons, "keine Verbindung zur Wayland-Anzeige »wayland-test«");

    settings.runtimeDir = Runtime();
    EXPECT_EQ(DecidePlatform(settings).platform, "wayland");
    settings.runtimeDir.reset();
    settings.waylandDisplay = Runtime() + "/wayland-test";
    EXPECT_EQ(DecidePlatform(settings).platform, "wayland") << "a path needs no runtime folder";
    settings.waylandDisplay.reset();
    settings.waylandSocket = true;
    EXPECT_EQ(DecidePlatform(settings).platform, "wayland") << "a handed-down connection is not spent on asking";
}

TEST_F(PlatformDecisionTest, TakesTheFirstPlatformThatCanStart) {
    PlatformSettings settings = Settings();
    // The first entry has no plugin, the second can start, so xcb is not reached. The answer keeps
    // the entry's capital and its option as given.
    settings.requested = "keine-plattform;Offscreen:fontengine=freetype;xcb";
    EXPECT_EQ(DecidePlatform(settings).platform, "Offscreen:fontengine=freetype");
    settings.requested = "";  // as if unset: X11 outside a Wayland session
    settings.x11Display.reset();
    EXPECT_EQ(DecidePlatform(settings).reasons, "keine Anzeige angegeben (DISPLAY ist nicht gesetzt)");
}

TEST(PlatformStartLineTest, NamesTheProgramAndEndsInAFullStop) {
    // The reason goes in without a full stop; the line adds it and the newline. The program's name
    // stays whole, extensions included.
    EXPECT_EQ(NoWindowLine("CALC.V2.EXE", "keine Anzeige angegeben"),
              "CALC.V2.EXE: Das Fenster kann nicht angezeigt werden: keine Anzeige angegeben.\n");
}

}  // namespace
