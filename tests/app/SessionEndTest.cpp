#include "app/SessionEnd.h"

#include <QtGlobal>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A connected pair of sockets: the guard watches (and owns) one end as it
// would the display's; closing the other is the display going away.
struct SocketPair {
    SocketPair() { EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0); }
    ~SocketPair() {
        if (ends[1] >= 0) close(ends[1]);
    }
    int ends[2] = {-1, -1};
};

using SessionEndTest = ::testing::Test;

TEST_F(SessionEndTest, TheDisplayGoingAwayEndsTheProgramWithStatusZero) {
    EXPECT_EXIT(
        {
            SocketPair display;
            const SessionEndGuard guard(display.ends[0]);
            close(display.ends[1]);
            display.ends[1] = -1;
            sleep(10);
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "");
}

// Qt's platform reports a broken connection in a message and ends the
// process at once, before the watcher may have run: the message decides.
TEST_F(SessionEndTest, AMessageAfterTheDisplayWentEndsWithStatusZero) {
    EXPECT_EXIT(
        {
            SocketPair display;
            const SessionEndGuard guard(display.ends[0]);
            close(display.ends[1]);
            display.ends[1] = -1;
            qWarning("the connection broke");
            _exit(1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A message while the display is there (say, a protocol error only Qt's own
// connection got) is shown as before, and Qt's exit keeps its status.
TEST_F(SessionEndTest, AMessageWhileTheDisplayIsThereKeepsQtsExit) {
    EXPECT_EXIT(
        {
            SocketPair display;
            const SessionEndGuard guard(display.ends[0]);
            qWarning("a protocol error");
            _exit(1);
        },
        ::testing::ExitedWithCode(1), "a protocol error");
    // Once the guard is gone, a gone display no longer ends anything.
    EXPECT_EXIT(
        {
            SocketPair display;
            { const SessionEndGuard guard(dup(display.ends[0])); }
            close(display.ends[1]);
            display.ends[1] = -1;
            qWarning("after the guard");
            _exit(1);
        },
        ::testing::ExitedWithCode(1), "after the guard");
}

TEST_F(SessionEndTest, AnyOtherExitKeepsItsStatus) {
    EXPECT_EXIT(
        {
            SocketPair display;
            const SessionEndGuard guard(display.ends[0]);
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "");
    EXPECT_EXIT(
        {
            const SessionEndGuard guard(-1);
            std::exit(4);
        },
        ::testing::ExitedWithCode(4), "");
}

TEST_F(SessionEndTest, DataOnTheDisplayConnectionIsLeftToTheToolkit) {
    SocketPair display;
    const int toolkitEnd = dup(display.ends[0]);
    {
        const SessionEndGuard guard(display.ends[0]);
        ASSERT_EQ(write(display.ends[1], "x", 1), 1);
        usleep(100 * 1000);
    }
    char byte = 0;
    EXPECT_EQ(read(toolkitEnd, &byte, 1), 1);
    EXPECT_EQ(byte, 'x');
    close(toolkitEnd);
}

TEST_F(SessionEndTest, SessionSignalsEndWithStatusZeroWhileTheGuardLives) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        EXPECT_EXIT(
            {
                std::signal(SIGINT, SIG_DFL);
                const SessionEndGuard guard(-1);
                raise(signal);
                std::exit(3);
            },
            ::testing::ExitedWithCode(0), "")
            << signal;
        EXPECT_EXIT(
            {
                std::signal(SIGINT, SIG_DFL);
                { const SessionEndGuard guard(-1); }
                raise(signal);
                std::exit(3);
            },
            ::testing::KilledBySignal(signal), "")
            << signal << " after the guard";
    }
}

}  // namespace
