/*
 * Watches Qt's start through a message handler and a redirected standard error. The guard's
 * constructor puts a memory file in place of descriptor 2 and installs OnQtMessage, which feeds
 * each message to the PlatformStartLog. On a fatal message the handler restores the descriptor,
 * prints the log's one line and ends the process. Otherwise Release takes the handler out and
 * copies the held output to the real standard error. Handler and guard share their state through
 * the global `guarded`.
 */
#include "toolkit/PlatformStart.h"

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace {

// Qt's log category for choosing and loading the platform plugin, and the
// beginnings of its two messages about a platform that did not start.
constexpr std::string_view kPluginCategory = "qt.qpa.plugin";
// Both beginnings include the opening quote, so that the platform's name follows directly in the
// message.
constexpr std::string_view kNotInstalled = "Could not find the Qt platform plugin \"";
constexpr std::string_view kNotStarted = "Could not load the Qt platform plugin \"";

std::string Quoted(std::string_view text) {
    return "»" + std::string(text) + "«";
}

// A variable that is set but empty counts as not given.
bool IsGiven(const std::optional<std::string>& name) {
    return name && !name->empty();
}

std::string Reason(const std::string& platform, bool installed, const DisplayNames& displays) {
    if (!installed) return "die Qt-Plattform " + Quoted(platform) + " ist nicht installiert";
    if (platform == "xcb")
        return IsGiven(displays.x11) ? "keine Verbindung zur Anzeige " + Quoted(*displays.x11)
                                     : "keine Anzeige angegeben (DISPLAY ist nicht gesetzt)";
    // Without WAYLAND_DISPLAY a Wayland client tries "wayland-0".
    if (platform.starts_with("wayland"))
        return "keine Verbindung zur Wayland-Anzeige " +
               Quoted(IsGiven(displays.wayland) ? *displays.wayland : "wayland-0");
    return "die Qt-Plattform " + Quoted(platform) + " lässt sich nicht starten";
}

std::optional<std::string> Variable(const char* name) {
    if (!qEnvironmentVariableIsSet(name)) return std::nullopt;
    return qEnvironmentVariable(name).toStdString();
}

// write may take only part of the bytes, so the loop goes on with the rest. An interrupted call is
// repeated; any other failure drops what is left, as there is nowhere to report it.
void WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// What a guard holds while Qt's platform starts.
struct Guarded {
    // Guards the log, since Qt may deliver messages from several threads.
    std::mutex mutex;
    PlatformStartLog log;
    std::string program;
    QtMessageHandler previous = nullptr;
    int standardError = -1;  // the real standard error, while a file holds its place
    int held = -1;           // that file
};

// Set from the guard's constructor until Release. A Qt message handler is a plain function without
// a user pointer, so it can reach its state only through a global.
Guarded* guarded = nullptr;

// Resetting the descriptor to -1 makes a second call do nothing.
void GiveBackStandardError(Guarded& g) {
    if (g.standardError < 0) return;
    dup2(g.standardError, STDERR_FILENO);
    close(g.standardError);
    g.standardError = -1;
}

void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    Guarded& g = *guarded;
    {
        const std::lock_guard lock(g.mutex);
        const QByteArray utf8 = text.toUtf8();
        const std::string_view message(utf8.constData(), static_cast<std::size_t>(utf8.size()));
        g.log.Note(context.category ? context.category : "", message);
        if (type == QtFatalMsg) {
            const DisplayNames displays{Variable("DISPLAY"), Variable("WAYLAND_DISPLAY")};
            // This has to come before the write: descriptor 2 may still be the memory file, and
            // the line would vanish with the process.
            GiveBackStandardError(g);
            WriteAll(STDERR_FILENO, g.log.Line(g.program, displays, message) + '\n');
            // Not exit(): Qt is half built, and nothing of the program ran yet.
            _exit(1);
        }
    }
    // Called after the lock is gone, so a handler that logs a message itself does not block on the
    // mutex.
    g.previous(type, context, text);
}

}  // namespace

// Takes the name between the quotes: a message beginning with kNotStarted and going on with xcb"
// adds the attempt {"xcb", true}. Messages of other categories, with other beginnings or without a
// closing quote leave the log as it is.
void PlatformStartLog::Note(std::string_view category, std::string_view message) {
    if (category != kPluginCategory) return;
    for (const auto& [beginning, installed] : {std::pair{kNotInstalled, false}, std::pair{kNotStarted, true}}) {
        if (!message.starts_with(beginning)) continue;
        const std::string_view rest = message.substr(beginning.size());
        const std::size_t end = rest.find('"');
        if (end != std::string_view::npos) attempts_.push_back({std::string(rest.substr(0, end)), installed});
        return;
    }
}

std::string PlatformStartLog::Line(std::string_view program, const DisplayNames& displays,
                                   std::string_view qtReason) const {
    std::string reasons;
    for (const Attempt& attempt : attempts_) {
        if (!reasons.empty()) reasons += "; ";
        reasons += Reason(attempt.platform, attempt.installed, displays);
    }
    // With no attempt noted, the first line of Qt's reason stands in. Its trailing dots and blanks
    // go, because the sentence gets its own full stop below.
    if (reasons.empty()) {
        reasons = qtReason.substr(0, qtReason.find('\n'));
        while (!reasons.empty() && (reasons.back() == '.' || reasons.back() == ' ')) reasons.pop_back();
    }
    return std::string(program) + ": Das Fenster kann nicht angezeigt werden: " + reasons + ".";
}

PlatformStartGuard::PlatformStartGuard(const char* argv0) {
    auto g = std::make_unique<Guarded>();
    const std::string_view path = argv0 ? argv0 : "";
    // "/usr/bin/app" becomes "app". Without a slash find_last_of returns npos, and npos + 1 wraps
    // to 0, which keeps the whole name.
    g->program = path.substr(path.find_last_of('/') + 1);
    // Text already buffered belongs to the time before the guard and must reach the real standard
    // error.
    std::fflush(stderr);
    // Both descriptors close on exec, so a started program does not inherit them. If either cannot
    // be made, descriptor 2 stays as it is and output is not held back.
    g->held = memfd_create("platform-start-stderr", MFD_CLOEXEC);
    if (g->held >= 0) {
        g->standardError = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        if (g->standardError >= 0) dup2(g->held, STDERR_FILENO);
    }
    // The state must be in place before the handler is installed, because OnQtMessage uses it
    // without a check.
    guarded = g.release();
    guarded->previous = qInstallMessageHandler(OnQtMessage);
}

PlatformStartGuard::~PlatformStartGuard() {
    Release();
}

// Does nothing when already released, so the destructor can follow an explicit call.
void PlatformStartGuard::Release() {
    if (!guarded) return;
    const std::unique_ptr<Guarded> g(guarded);
    // The handler goes first; a message arriving after `guarded` is cleared would otherwise reach
    // a null pointer.
    qInstallMessageHandler(g->previous);
    guarded = nullptr;
    // Pushes buffered text into the memory file while it still is descriptor 2, so that it comes
    // out in order with the rest.
    std::fflush(stderr);
    GiveBackStandardError(*g);
    if (g->held < 0) return;
    char buffer[4096];
    for (off_t at = 0;;) {
        // Reads at its own position: the file's offset was moved to the end by the writes into it.
        const ssize_t got = pread(g->held, buffer, sizeof buffer, at);
        if (got <= 0) break;
        WriteAll(STDERR_FILENO, std::string_view(buffer, static_cast<std::size_t>(got)));
        at += got;
    }
    close(g->held);
}
