#include "toolkit/shell/PlatformStartFallback.h"

#include "toolkit/shell/PlatformStart.h"

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <cerrno>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The fallback's line, set before its handler is installed. Lines are kept
// to the end of the process: Qt may still be inside the handler on another
// thread when it is removed.
std::atomic<const std::string*> fallbackLine{nullptr};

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

void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const std::string* line = fallbackLine.load();
    if (type != QtFatalMsg || !line) {
        QtMessageLink::PassOn(OnQtMessage, type, context, text);
        return;
    }
    // Qt's own words first, as a critical message: a fatal one would abort.
    QtMessageLink::PassOn(OnQtMessage, QtCriticalMsg, context, text);
    WriteAll(STDERR_FILENO, *line);
    // Not exit(): Qt is half built, and nothing of the program ran yet.
    _exit(1);
}

}  // namespace

PlatformStartFallback::PlatformStartFallback(std::string_view program, std::string_view platform) {
    fallbackLine.store(KeepLine(FailedPlatformLine(program, platform)));
    link_.emplace(OnQtMessage);
}

PlatformStartFallback::~PlatformStartFallback() {
    Release();
}

void PlatformStartFallback::Release() {
    if (!link_) return;
    link_.reset();
    fallbackLine.store(nullptr);
}
