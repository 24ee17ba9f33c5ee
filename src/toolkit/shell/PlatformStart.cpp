#include "toolkit/shell/PlatformStart.h"

#include <QByteArray>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QString>
#include <QtGlobal>

#include <xcb/xcb.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace {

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

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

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
    if (IsGiven(settings.requested)) return Split(*settings.requested, ';');
    if (settings.sessionType && Lower(*settings.sessionType) == "wayland") return {"wayland", "xcb"};
    return {"xcb"};
}

// The keys of the platform plugins in these folders, lower case, as each
// plugin declares them in its metadata (read without loading the plugin).
std::set<std::string> InstalledPlatforms(const std::vector<std::string>& pluginDirs) {
    std::set<std::string> keys;
    for (const std::string& dir : pluginDirs) {
        const QDir folder(QString::fromStdString(dir));
        for (const QString& file : folder.entryList(QDir::Files)) {
            const QJsonObject metaData = QPluginLoader(folder.filePath(file)).metaData();
            for (const auto key :
                 metaData.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Keys")).toArray())
                keys.insert(Lower(key.toString().toStdString()));
        }
    }
    return keys;
}

bool XDisplayAnswers(const std::string& display) {
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

// A compositor listens on a socket named by WAYLAND_DISPLAY, relative to
// XDG_RUNTIME_DIR unless it is a path.
int ConnectToCompositor(const std::string& display, const std::optional<std::string>& runtimeDir) {
    std::string path = display;
    if (!display.starts_with('/')) {
        if (!IsGiven(runtimeDir)) return -1;
        path = *runtimeDir + "/" + display;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return -1;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connection < 0) return -1;
    int result;
    do {
        result = connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (result < 0 && errno == EINTR);
    if (result == 0) return connection;
    close(connection);
    return -1;
}

bool CompositorAnswers(const std::string& display, const std::optional<std::string>& runtimeDir) {
    const int connection = ConnectToCompositor(display, runtimeDir);
    if (connection < 0) return false;
    close(connection);
    return true;
}

// Without WAYLAND_DISPLAY a Wayland client tries "wayland-0".
std::string CompositorName(const PlatformSettings& settings) {
    return IsGiven(settings.waylandDisplay) ? *settings.waylandDisplay : "wayland-0";
}

bool IsWayland(std::string_view platform) {
    return Lower(platform.substr(0, platform.find(':'))).starts_with("wayland");
}

// Why the platform cannot start; empty when it can, as far as can be told
// before Qt tries: X11 and Wayland are asked, any other platform is trusted.
std::string WhyNot(const std::string& name, const std::set<std::string>& installed, const PlatformSettings& settings) {
    if (!installed.contains(name)) return "die Qt-Plattform " + Quoted(name) + " ist nicht installiert";
    if (name == "xcb") {
        if (!IsGiven(settings.x11Display)) return "keine Anzeige angegeben (DISPLAY ist nicht gesetzt)";
        if (!XDisplayAnswers(*settings.x11Display))
            return "keine Verbindung zur Anzeige " + Quoted(*settings.x11Display);
        return {};
    }
    if (name.starts_with("wayland")) {
        if (settings.waylandSocket) return {};
        const std::string display = CompositorName(settings);
        if (!CompositorAnswers(display, settings.runtimeDir))
            return "keine Verbindung zur Wayland-Anzeige " + Quoted(display);
        return {};
    }
    return {};
}

// The fallback's line, set before its handler is installed. Lines are kept
// to the end of the process: Qt may still be inside the handler on another
// thread when it is removed.
std::atomic<const std::string*> fallbackLine{nullptr};
std::atomic<QtMessageHandler> previousHandler{nullptr};

const std::string* KeepLine(std::string line) {
    static auto* const kept = new std::vector<std::unique_ptr<const std::string>>;
    return kept->emplace_back(std::make_unique<const std::string>(std::move(line))).get();
}

void WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void PassOn(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (const QtMessageHandler previous = previousHandler.load()) {
        previous(type, context, text);
        return;
    }
    WriteAll(STDERR_FILENO, qFormatLogMessage(type, context, text).toStdString() + '\n');
}

void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const std::string* line = fallbackLine.load();
    if (type != QtFatalMsg || !line) {
        PassOn(type, context, text);
        return;
    }
    // Qt's own words first, as a critical message: a fatal one would abort.
    PassOn(QtCriticalMsg, context, text);
    WriteAll(STDERR_FILENO, *line);
    // Not exit(): Qt is half built, and nothing of the program ran yet.
    _exit(1);
}

}  // namespace

PlatformSettings CurrentPlatformSettings() {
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
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) pluginRoots.push_back(executable.parent_path().string());
    for (const std::string& root : pluginRoots) settings.pluginDirs.push_back(root + "/platforms");
    return settings;
}

PlatformDecision DecidePlatform(const PlatformSettings& settings) {
    const std::set<std::string> installed = InstalledPlatforms(settings.pluginDirs);
    PlatformDecision decision;
    for (const std::string& candidate : Candidates(settings)) {
        const std::string why = WhyNot(Lower(candidate.substr(0, candidate.find(':'))), installed, settings);
        if (why.empty()) return {candidate, {}};
        if (!decision.reasons.empty()) decision.reasons += "; ";
        decision.reasons += why;
    }
    return decision;
}

int ConnectToPlatformCompositor(std::string_view platform, const PlatformSettings& settings) {
    if (!IsWayland(platform) || settings.waylandSocket) return -1;
    return ConnectToCompositor(CompositorName(settings), settings.runtimeDir);
}

std::string NoWindowLine(std::string_view program, std::string_view reasons) {
    return std::string(program) + ": Das Fenster kann nicht angezeigt werden: " + std::string(reasons) + ".\n";
}

std::string PlatformOrEnd(std::string_view program) {
    PlatformDecision decision = DecidePlatform(CurrentPlatformSettings());
    if (decision.platform.empty()) {
        WriteAll(STDERR_FILENO, NoWindowLine(program, decision.reasons));
        std::exit(1);
    }
    return std::move(decision.platform);
}

PlatformStartFallback::PlatformStartFallback(std::string_view program, std::string_view platform) {
    const std::string name(platform.substr(0, platform.find(':')));
    fallbackLine.store(
        KeepLine(NoWindowLine(program, "die Qt-Plattform " + Quoted(name) + " lässt sich nicht starten")));
    previousHandler = qInstallMessageHandler(OnQtMessage);
    installed_ = true;
}

PlatformStartFallback::~PlatformStartFallback() {
    Release();
}

void PlatformStartFallback::Release() {
    if (!installed_) return;
    qInstallMessageHandler(previousHandler.load());
    installed_ = false;
    fallbackLine.store(nullptr);
}
