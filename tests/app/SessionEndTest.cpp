#include "app/SessionEnd.h"

#include <QtGlobal>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A connected pair of sockets: the guard watches one end as it would Qt's
// display connection; closing the other is the display going away.
struct SocketPair {
    SocketPair() { EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0); }
    ~SocketPair() {
        for (const int end : ends)
            if (end >= 0) close(end);
    }
    void DisplayGoes() {
        close(ends[1]);
        ends[1] = -1;
    }
    int ends[2] = {-1, -1};
};

constexpr int kQtsStatus = 1;  // what Qt's platform ends with on a lost display

// Qt reports a lost display in a message and then ends the process; between
// the two, a watcher of any other kind would have had its time too.
[[noreturn]] void QtEnds() {
    usleep(200 * 1000);
    _exit(kQtsStatus);
}

class SessionEndTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Only a message of Qt's while the display is gone ends the program with
// status 0; the display going away without one leaves the end to Qt.
TEST_F(SessionEndTest, AMessageWhileTheSocketIsHungUpEndsWithStatusZero) {
    struct Case {
        const char* what;
        bool displayGoes;
        const char* message;  // none: Qt says nothing
        int status;
    };
    const Case cases[] = {
        {"the display gone, then Qt's message", true, "the connection broke", 0},
        {"the display gone, no message", true, nullptr, kQtsStatus},
        {"a message while the display is there", false, "a warning", kQtsStatus},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                SocketPair display;
                const SessionEndGuard guard({display.ends[0]});
                if (c.displayGoes) display.DisplayGoes();
                if (c.message) qWarning("%s", c.message);
                QtEnds();
            },
            ::testing::ExitedWithCode(c.status), "")
            << c.what;
    }
}

// Where Qt's connection is out of reach, its own report of the break decides.
TEST_F(SessionEndTest, QtsReportOfABrokenConnectionEndsWithStatusZero) {
    struct Case {
        const char* message;
        int status;
    };
    const Case cases[] = {
        {"The connection broke. Did the server die?", 0},
        {"The connection broke", 0},
        {"Another warning: The connection broke", kQtsStatus},
        {"The connection", kQtsStatus},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                const SessionEndGuard guard({-1, "The connection broke"});
                qWarning("%s", c.message);
                QtEnds();
            },
            ::testing::ExitedWithCode(c.status), "")
            << c.message;
    }
}

// Messages are shown as before, and once the guard is gone, a gone display
// or Qt's report no longer ends anything.
TEST_F(SessionEndTest, MessagesPassOnAndTheGuardEndsWithItsScope) {
    EXPECT_EXIT(
        {
            SocketPair display;
            const SessionEndGuard guard({display.ends[0]});
            qWarning("a protocol warning");
            QtEnds();
        },
        ::testing::ExitedWithCode(kQtsStatus), "a protocol warning");
    EXPECT_EXIT(
        {
            SocketPair display;
            { const SessionEndGuard guard({display.ends[0], "The connection broke"}); }
            display.DisplayGoes();
            qWarning("The connection broke after the guard");
            QtEnds();
        },
        ::testing::ExitedWithCode(kQtsStatus), "after the guard");
}

// The toolkit's data may wait on its connection when a message comes: that
// is no hang-up, and the guard reads none of it.
TEST_F(SessionEndTest, PendingDataOnTheDisplayConnectionIsNoHangUp) {
    EXPECT_EXIT(
        {
            SocketPair display;
            const SessionEndGuard guard({display.ends[0]});
            if (write(display.ends[1], "x", 1) != 1) _exit(4);
            qWarning("while data waits");
            char byte = 0;
            _exit(read(display.ends[0], &byte, 1) == 1 && byte == 'x' ? 3 : 5);
        },
        ::testing::ExitedWithCode(3), "");
}

TEST_F(SessionEndTest, AnyOtherExitKeepsItsStatus) {
    EXPECT_EXIT(
        {
            SocketPair display;
            const SessionEndGuard guard({display.ends[0]});
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "");
    EXPECT_EXIT(
        {
            const SessionEndGuard guard({});
            std::exit(4);
        },
        ::testing::ExitedWithCode(4), "");
}

TEST_F(SessionEndTest, SessionSignalsEndWithStatusZeroWhileTheGuardLives) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        EXPECT_EXIT(
            {
                std::signal(SIGINT, SIG_DFL);
                const SessionEndGuard guard({});
                raise(signal);
                std::exit(3);
            },
            ::testing::ExitedWithCode(0), "")
            << signal;
        EXPECT_EXIT(
            {
                std::signal(SIGINT, SIG_DFL);
                { const SessionEndGuard guard({}); }
                raise(signal);
                std::exit(3);
            },
            ::testing::KilledBySignal(signal), "")
            << signal << " after the guard";
    }
}

}  // namespace
