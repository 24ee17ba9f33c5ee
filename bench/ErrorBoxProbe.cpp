// Presses Enter in the program's window as the keyboard does (XTest) and
// reports, one line a round, the milliseconds from the key press to the
// error box's first paint on the X server, and the processor time that the
// program and the X server had meanwhile; then closes the box with Enter and
// lets the main window settle before the next round.
//   error_box_probe ROUNDS PROGRAM-PID XSERVER-PID
// The program's window must hold the focus, its entry a text that is no number.
#include "FirstPaint.h"

#include <xcb/xtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr xcb_keysym_t kReturn = 0xff0d;

xcb_keycode_t KeycodeOf(xcb_connection_t* connection, xcb_keysym_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, count), nullptr);
    if (!mapping) return 0;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
    xcb_keycode_t found = 0;
    for (int i = 0; i < count * mapping->keysyms_per_keycode && found == 0; ++i)
        if (keysyms[i] == keysym)
            found = static_cast<xcb_keycode_t>(setup->min_keycode + i / mapping->keysyms_per_keycode);
    std::free(mapping);
    return found;
}

void PressAndRelease(xcb_connection_t* connection, xcb_keycode_t key) {
    xcb_test_fake_input(connection, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(connection, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection);
}

bool HasFocus(xcb_connection_t* connection, xcb_window_t window) {
    xcb_get_input_focus_reply_t* focus =
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    const bool has = focus && focus->focus == window;
    std::free(focus);
    return has;
}

double Milliseconds(std::uint64_t nanoseconds) {
    return static_cast<double>(nanoseconds) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc == 4 ? std::atoi(argv[1]) : 0;
    if (rounds <= 0) {
        std::fprintf(stderr, "usage: %s ROUNDS PROGRAM-PID XSERVER-PID\n", argv[0]);
        return 2;
    }
    const long program = std::atol(argv[2]);
    const long server = std::atol(argv[3]);
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    const xcb_keycode_t enter = KeycodeOf(connection, kReturn);
    WatchTopLevels(connection);

    for (int round = 0; round < rounds; ++round) {
        const std::uint64_t programBefore = ProcessorNanoseconds(program);
        const std::uint64_t serverBefore = ProcessorNanoseconds(server);
        const auto start = Clock::now();
        PressAndRelease(connection, enter);
        const xcb_window_t box = NextTopLevel(connection, XCB_MAP_NOTIFY);
        if (box == XCB_NONE) return 1;
        while (!HasPainted(connection, box)) std::this_thread::sleep_for(std::chrono::microseconds(200));
        const double wall = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        std::printf("%.1f %.1f %.1f\n", wall, Milliseconds(ProcessorNanoseconds(program) - programBefore),
                    Milliseconds(ProcessorNanoseconds(server) - serverBefore));
        std::fflush(stdout);

        // Enter reaches the box once it holds the input focus; before, the
        // main window would take it, blocked by the box.
        while (!HasFocus(connection, box)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        PressAndRelease(connection, enter);
        if (NextTopLevel(connection, XCB_UNMAP_NOTIFY) == XCB_NONE) return 1;
        // The main window takes the activation back and repaints.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    xcb_disconnect(connection);
    return 0;
}
