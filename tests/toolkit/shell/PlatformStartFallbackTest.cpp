/*
 * Checks in child processes what PlatformStartFallback makes of a fatal Qt message, and that
 * Release() leaves such a message to Qt.
 */
#include "toolkit/shell/PlatformStartFallback.h"

#include <QtGlobal>
#include <gtest/gtest.h>

namespace {

TEST(PlatformStartFallbackTest, QtsFatalMessageEndsWithQtsWordsAndTheLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The earlier warning still comes out first, the process ends with code 1, and "xcb:nograb" is
    // named without its option.
    EXPECT_EXIT(
        {
            PlatformStartFallback fallback("pitchmoment", "xcb:nograb");
            qWarning("Vorher");
            qFatal("Qt gibt auf");
        },
        ::testing::ExitedWithCode(1),
        "Vorher\nQt gibt auf\npitchmoment: Das Fenster kann nicht angezeigt werden: die Qt-Plattform »xcb« lässt "
        "sich nicht starten\\.\n$");
}

TEST(PlatformStartFallbackTest, ReleasedItLeavesQtsFatalMessageToQt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            PlatformStartFallback fallback("pitchmoment", "xcb");
            fallback.Release();
            qFatal("Qt gibt auf");
        },
        "Qt gibt auf");
}

}  // namespace
