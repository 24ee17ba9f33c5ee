/*
 * Finds a Qt platform that can start, or gathers the reasons why none can, before Qt exists.
 * PlatformOrEnd is the whole path: CurrentPlatformSettings takes a snapshot of the environment,
 * DecidePlatform walks the candidates, and WhyNot checks each one's plugin and then its display.
 * An empty string carries the verdict twice: an empty reason from WhyNot means the platform can
 * start, an empty platform in the decision means that none can. The reasons are clauses without a
 * full stop, which NoWindowLine adds.
 */
#include "toolkit/shell/PlatformStart.h"

#include "toolkit/shell/DisplayAnswers.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>

namespace {

// Keeps unset (nullopt) apart from set but empty; callers for whom both mean the same ask IsGiven.
std::optional<std::string> Variable(const char* name) {
    if (!qEnvironmentVariableIsSet(name)) return std::nullopt;
    return qEnvironmentVariable(name).toStdString();
}

bool IsGiven(const std::optional<std::string>& value) {
    return value && !value->empty();
}

std::string Quoted(std::string_view text) {
    return "»" + std::string(text) + "«";
}

// Changes ASCII letters only, whatever the locale; the bytes of other UTF-8 characters stay as
// they are.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// Drops empty parts: "wayland;;xcb" gives "wayland" and "xcb", because the second round finds the
// separator at position 0 and stores nothing.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    while (!text.empty()) {
        const std::size_t end = text.find(separator);
        if (end != 0) parts.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return parts;
}

// The platforms to try, each perhaps with options after a colon.
std::vector<std::string> Candidates(const PlatformSettings& settings) {
    // An explicit request replaces the defaults altogether: xcb is not added behind it.
    if (IsGiven(settings.requested)) return Split(*settings.requested, ';');
    if (settings.sessionType && Lower(*settings.sessionType) == "wayland") return {"wayland", "xcb"};
    return {"xcb"};
}

// Whether a plugin in these folders declares the platform (lower case) among
// its keys, as its metadata says (read without loading the plugin). Qt reads
// the same metadata again when it starts, so the files whose names hold the
// platform's name are read first: usually one file answers.
bool PluginInstalled(const std::string& platform, const std::vector<std::string>& pluginDirs) {
    std::vector<QString> likely;
    std::vector<QString> others;
    for (const std::string& dir : pluginDirs) {
        const QDir folder(QString::fromStdString(dir));
        for (const QString& file : folder.entryList(QDir::Files)) {
            // Needs `platform` in lower case already, as WhyNot's caller passes it. The file name
            // only sets the reading order; the keys decide.
            const bool named = Lower(file.toStdString()).find(platform) != std::string::npos;
            (named ? likely : others).push_back(folder.filePath(file));
        }
    }
    for (const std::vector<QString>* files : {&likely, &others})
        for (const QString& file : *files) {
            // A file that is no Qt plugin yields an empty object, so the loop over its keys does
            // not run.
            const QJsonObject metaData = QPluginLoader(file).metaData();
            for (const auto key :
                 metaData.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Keys")).toArray())
                if (Lower(key.toString().toStdString()) == platform) return true;
        }
    return false;
}

// Without WAYLAND_DISPLAY a Wayland client tries "wayland-0".
std::string CompositorName(const PlatformSettings& settings) {
    return IsGiven(settings.waylandDisplay) ? *settings.waylandDisplay : "wayland-0";
}

// Why the platform cannot start; empty when it can, as far as can be told
// before Qt tries: X11 and Wayland are asked, any other platform is trusted.
std::string WhyNot(const std::string& name, const PlatformSettings& settings) {
    if (!PluginInstalled(name, settings.pluginDirs))
        return "die Qt-Plattform " + Quoted(name) + " ist nicht installiert";
    if (name == "xcb") {
        if (!IsGiven(settings.x11Display)) return "keine Anzeige angegeben (DISPLAY ist nicht gesetzt)";
        if (!XDisplayAnswers(*settings.x11Display))
            return "keine Verbindung zur Anzeige " + Quoted(*settings.x11Display);
        return {};
    }
    if (name.starts_with("wayland")) {
        // The inherited descriptor is one single connection; a probe would use it up before Qt
        // gets it. Its presence is therefore enough.
        if (settings.waylandSocket) return {};
        const std::string display = CompositorName(settings);
        if (!CompositorAnswers(display, settings.runtimeDir))
            return "keine Verbindung zur Wayland-Anzeige " + Quoted(display);
        return {};
    }
    // Reached by platforms such as "offscreen", for which an installed plugin suffices.
    return {};
}

}  // namespace

PlatformSettings CurrentPlatformSettings() {
    // The values are matched by position, so their order must be that of the fields in
    // PlatformSettings.
    PlatformSettings settings{Variable("QT_QPA_PLATFORM"),
                              Variable("XDG_SESSION_TYPE"),
                              Variable("DISPLAY"),
                              Variable("WAYLAND_DISPLAY"),
                              qEnvironmentVariableIsSet("WAYLAND_SOCKET"),
                              Variable("XDG_RUNTIME_DIR"),
                              {}};
    // Where Qt looks for platform plugins, in its documented order.
    if (const auto dirs = Variable("QT_QPA_PLATFORM_PLUGIN_PATH")) settings.pluginDirs = Split(*dirs, ':');
    std::vector<std::string> pluginRoots;
    if (const auto dirs = Variable("QT_PLUGIN_PATH")) pluginRoots = Split(*dirs, ':');
    pluginRoots.push_back(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString());
    std::error_code error;
    // Asks the kernel because QCoreApplication's own path needs an application object. With the
    // error code a failed read does not throw; the program's folder is just left out.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) pluginRoots.push_back(executable.parent_path().string());
    // Roots get "/platforms" appended, while folders from QT_QPA_PLATFORM_PLUGIN_PATH are already
    // the plugin folders and were taken as they stand.
    for (const std::string& root : pluginRoots) settings.pluginDirs.push_back(root + "/platforms");
    return settings;
}

PlatformDecision DecidePlatform(const PlatformSettings& settings) {
    PlatformDecision decision;
    for (const std::string& candidate : Candidates(settings)) {
        // Only the bare name is checked: "xcb:option" is tested as "xcb". Without a colon, find
        // gives npos and substr keeps the whole string.
        const std::string why = WhyNot(Lower(candidate.substr(0, candidate.find(':'))), settings);
        // Returns the candidate as written, options included, and drops the reasons collected from
        // earlier ones.
        if (why.empty()) return {candidate, {}};
        if (!decision.reasons.empty()) decision.reasons += "; ";
        decision.reasons += why;
    }
    return decision;
}

std::string NoWindowLine(std::string_view program, std::string_view reasons) {
    return std::string(program) + ": Das Fenster kann nicht angezeigt werden: " + std::string(reasons) + ".\n";
}

// Cuts off options as DecidePlatform does, so the user reads the plain platform name.
std::string FailedPlatformLine(std::string_view program, std::string_view platform) {
    const std::string name(platform.substr(0, platform.find(':')));
    return NoWindowLine(program, "die Qt-Plattform " + Quoted(name) + " lässt sich nicht starten");
}

std::string PlatformOrEnd(std::string_view program) {
    PlatformDecision decision = DecidePlatform(CurrentPlatformSettings());
    if (decision.platform.empty()) {
        std::fputs(NoWindowLine(program, decision.reasons).c_str(), stderr);
        std::exit(1);
    }
    // A member of a local object is not moved implicitly on return; without std::move the string
    // would be copied.
    return std::move(decision.platform);
}
