#pragma once
// What the probes of the benchmarks read from the X server: whether a
// window has been painted, the next top-level window mapped or unmapped, and
// how much processor time a process has had.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// Painted: its top-left pixel is other than the X server's black. A program's
// first paint reaches the server as one image of the whole window, so one
// pixel tells, and reading no more keeps the server free for the program.
inline bool HasPainted(xcb_connection_t* connection, xcb_window_t window) {
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        connection, xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, 1, 1, ~0u), nullptr);
    if (!image) return false;
    const uint8_t* data = xcb_get_image_data(image);
    const int length = xcb_get_image_data_length(image);
    bool painted = false;
    for (int i = 0; i < length && !painted; ++i) painted = data[i] != 0;
    std::free(image);
    return painted;
}

// The next top-level window that the server maps (XCB_MAP_NOTIFY) or unmaps
// (XCB_UNMAP_NOTIFY); none when the connection breaks. Needs the root's
// substructure events.
inline xcb_window_t NextTopLevel(xcb_connection_t* connection, uint8_t kind) {
    for (;;) {
        xcb_generic_event_t* event = xcb_wait_for_event(connection);
        if (!event) return XCB_NONE;
        xcb_window_t window = XCB_NONE;
        if ((event->response_type & 0x7F) == kind)
            window = kind == XCB_MAP_NOTIFY ? reinterpret_cast<xcb_map_notify_event_t*>(event)->window
                                            : reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window;
        std::free(event);
        if (window != XCB_NONE) return window;
    }
}

inline void WatchTopLevels(xcb_connection_t* connection) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
}

// Nanoseconds on a processor so far, all threads of the process together
// (the scheduler's own account); 0 when it cannot tell.
inline std::uint64_t ProcessorNanoseconds(long pid) {
    std::uint64_t total = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        std::uint64_t onProcessor = 0;
        if (schedstat >> onProcessor) total += onProcessor;
    }
    return total;
}
