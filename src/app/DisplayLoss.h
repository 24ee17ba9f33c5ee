#pragma once
// How the program tells that its display has gone for good.

// What shows, at one of Qt's messages, that the display has gone. Qt ends
// the process when its connection to the X server or the Wayland compositor
// breaks, and reports the break in a message just before.
struct DisplayLoss {
    int socket = -1;               // Qt's own connection: the display is gone once it hangs up
    const char* report = nullptr;  // else the start of Qt's message on a broken connection
};

// This application's, for its platform and Qt: the socket of Qt's connection
// where Qt's native interfaces give it (X11; Wayland from Qt 6.5), Qt's
// message where they do not (Wayland before 6.5). Nothing where Qt connects
// again to a compositor that restarts (QT_WAYLAND_RECONNECT from Qt 6.6 on),
// nor on any other platform.
DisplayLoss QtDisplayLoss();
