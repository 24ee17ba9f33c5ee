// Starts a GUI program and reports, on one line, the milliseconds from the
// start of its process to the first paint of its window, its peak resident
// memory in KiB a moment later, and the milliseconds it spent on a processor
// up to that paint (which a busy machine stretches less than the first).
//   startup_probe PROGRAM
//
// First paint: the first moment the newly mapped top-level window holds a
// pixel other than the X server's black, polled with GetImage (FirstPaint.h).
#include "FirstPaint.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

long PeakRssKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PROGRAM\n", argv[0]);
        return 2;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    WatchTopLevels(connection);

    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl(argv[1], argv[1], static_cast<char*>(nullptr));
        _exit(127);
    }

    const xcb_window_t mapped = NextTopLevel(connection, XCB_MAP_NOTIFY);
    if (mapped == XCB_NONE) return 1;
    while (!HasPainted(connection, mapped)) std::this_thread::sleep_for(std::chrono::microseconds(200));
    const double milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const double processorMilliseconds = static_cast<double>(ProcessorNanoseconds(pid)) / 1e6;

    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const long peakKiB = PeakRssKiB(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(connection);
    std::printf("%.1f %ld %.1f\n", milliseconds, peakKiB, processorMilliseconds);
    return 0;
}
