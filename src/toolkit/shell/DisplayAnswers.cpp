/*
 * Makes a real connection to the X or Wayland display and closes it at once, so a yes holds only
 * for that moment.
 */
#include "toolkit/shell/DisplayAnswers.h"

#include <xcb/xcb.h>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

bool XDisplayAnswers(const std::string& display) {
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    // xcb_connect returns an object even when it fails, never null, so the error check decides and
    // the disconnect is due either way.
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

bool CompositorAnswers(const std::string& display, const std::optional<std::string>& runtimeDir) {
    std::string path = display;
    if (!display.starts_with('/')) {
        if (!runtimeDir || runtimeDir->empty()) return false;
        path = *runtimeDir + "/" + display;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The copy below includes the ending null: with the 108 bytes of Linux, 107 fit and 108 are
    // refused.
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connection < 0) return false;
    int result;
    do {
        result = connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (result < 0 && errno == EINTR);
    close(connection);
    return result == 0;
}
