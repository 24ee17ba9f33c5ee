// The Windows side of the application object: the desktop's messages
// before Qt handles them, the executable's path, the taskbar's text and the
// copied box text. The show request is held end to end (tests/windows).
#include "toolkit/shell/Application.h"
#include "toolkit/shell/Desktop.h"
#include "toolkit/shell/TitleAndText.h"

#include <QAbstractEventDispatcher>
#include <QWidget>
#include <gtest/gtest.h>

#include <windows.h>

namespace {

// A message as the program's window procedure gets it, through the native
// filters that Qt runs before its own handling; true when one took it.
bool Filtered(UINT message, WPARAM wParam, LPARAM lParam, qintptr* result) {
    MSG msg{};
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    return QAbstractEventDispatcher::instance()->filterNativeEvent("windows_generic_MSG", &msg, result);
}

class DesktopMessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application->OnSettingsChange = [this] { ++reloads_; };
    }
    void TearDown() override { Application->OnSettingsChange = nullptr; }

    int reloads_ = 0;
};

TEST_F(DesktopMessagesTest, SettingsAndTaskbarAnnouncementsReloadFirstAndGoOnToQt) {
    qintptr result = 0;
    EXPECT_FALSE(Filtered(WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"), &result));
    EXPECT_EQ(reloads_, 1);
    EXPECT_FALSE(Filtered(WM_SETTINGCHANGE, SPI_SETWORKAREA, 0, &result));
    EXPECT_EQ(reloads_, 2);
    EXPECT_FALSE(Filtered(RegisterWindowMessageW(L"TaskbarCreated"), 0, 0, &result));
    EXPECT_EQ(reloads_, 3);
    for (const UINT other : {UINT(WM_PAINT), UINT(WM_TIMER), UINT(WM_SYSCOLORCHANGE), UINT(WM_USER + 1)}) {
        EXPECT_FALSE(Filtered(other, 0, 0, &result)) << other;
        EXPECT_EQ(reloads_, 3) << other;
    }
}

TEST_F(DesktopMessagesTest, TheProgramNeverObjectsToTheEndOfTheSession) {
    qintptr result = FALSE;
    EXPECT_TRUE(Filtered(WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, &result));
    EXPECT_EQ(result, TRUE);
    result = FALSE;
    EXPECT_TRUE(Filtered(WM_QUERYENDSESSION, 0, 0, &result));
    EXPECT_EQ(result, TRUE);
    // Another program objected: the session goes on, and so does this one.
    EXPECT_TRUE(Filtered(WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF, &result));
    EXPECT_EQ(result, 0);
}

TEST_F(DesktopMessagesTest, TheEndOfTheSessionEndsTheProgramAtOnceWithStatusZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    qintptr result = 0;
    EXPECT_EXIT(Filtered(WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, &result), testing::ExitedWithCode(0), "");
}

TEST(ExecutablePathTest, IsTheFullWindowsPathOfTheRunningProgram) {
    const std::string path = ExecutablePath();
    ASSERT_GT(path.size(), 3u);
    EXPECT_EQ(path.substr(1, 2), ":\\") << path;
    EXPECT_TRUE(path.ends_with("\\shell_test.exe")) << path;
    EXPECT_EQ(DeriveTitle(path, PathSeparators()), "shell_test");
}

TEST(TaskbarEntryTest, TheMainWindowsCaptionIsTheTitle) {
    QWidget window;
    window.setWindowTitle(QStringLiteral("Pitchmoment"));
    NameTaskbarEntry(window, "Calc");
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Calc"));
}

TEST(ErrorBoxClipboardTextTest, CaptionTextAndButtonBetweenRulesAsTheSystemsBoxes) {
    EXPECT_EQ(
        ErrorBoxClipboardText(QStringLiteral("Calc"), QStringLiteral("Gleitkommaüberlauf."), QStringLiteral("OK")),
        QStringLiteral("---------------------------\n"
                       "Calc\n"
                       "---------------------------\n"
                       "Gleitkommaüberlauf.\n"
                       "---------------------------\n"
                       "OK   \n"
                       "---------------------------\n"));
}

}  // namespace
