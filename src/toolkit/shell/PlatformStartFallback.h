#pragma once
// The last resort for a platform that passed DecidePlatform and still fails
// in Qt: while one lives, Qt's fatal message is shown, followed by the line
// of FailedPlatformLine, and the program ends with status 1. Every other
// message passes unchanged. Create it just before the QApplication.

#include "toolkit/shell/QtMessageChain.h"

#include <optional>
#include <string_view>

class PlatformStartFallback {
public:
    PlatformStartFallback(std::string_view program, std::string_view platform);
    ~PlatformStartFallback();
    PlatformStartFallback(const PlatformStartFallback&) = delete;
    PlatformStartFallback& operator=(const PlatformStartFallback&) = delete;

    // The platform is up: Qt's messages go where they went before.
    void Release();

private:
    std::optional<QtMessageLink> link_;
};
