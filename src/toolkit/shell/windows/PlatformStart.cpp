// The platform on Windows. Every Windows session has a desktop to show the
// windows on, and the Windows platform plugin ships beside the program, so
// there is nothing to probe before Qt starts: Qt gets what QT_QPA_PLATFORM
// asks for first (the tests' offscreen platform), else "windows". Should the
// plugin be missing after all, Qt says so in a message box of its own, so
// the fallback has nothing to add.

#include "toolkit/shell/PlatformStart.h"
#include "toolkit/shell/PlatformStartFallback.h"

#include <QString>
#include <QtGlobal>

PlatformSettings CurrentPlatformSettings() {
    PlatformSettings settings;
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        settings.requested = qEnvironmentVariable("QT_QPA_PLATFORM").toStdString();
    return settings;
}

PlatformDecision DecidePlatform(const PlatformSettings& settings) {
    if (settings.requested) {
        const std::string& requested = *settings.requested;
        const std::string first = requested.substr(0, requested.find(';'));
        if (!first.empty()) return {first, {}};
    }
    return {"windows", {}};
}

std::string PlatformOrEnd(std::string_view) {
    return DecidePlatform(CurrentPlatformSettings()).platform;
}

PlatformStartFallback::PlatformStartFallback(std::string_view, std::string_view) {}

PlatformStartFallback::~PlatformStartFallback() = default;

void PlatformStartFallback::Release() {}
