#include "app/DisplayLoss.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QVersionNumber>
#include <QtGlobal>
#include <xcb/xcb.h>

#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
#include <wayland-client.h>
#endif

namespace {

// Qt reads only whether the variable is set, whatever its value.
bool QtReconnectsToCompositor() {
    return qEnvironmentVariableIsSet("QT_WAYLAND_RECONNECT") && QLibraryInfo::version() >= QVersionNumber(6, 6);
}

}  // namespace

DisplayLoss QtDisplayLoss() {
    if (!qGuiApp) return {};
    if (const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        return {xcb_get_file_descriptor(x11->connection()), nullptr};
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")) || QtReconnectsToCompositor()) return {};
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    if (const auto* wayland = qGuiApp->nativeInterface<QNativeInterface::QWaylandApplication>())
        return {wl_display_get_fd(wayland->display()), nullptr};
    return {};
#else
    // Qt 6.4 has no public way to its compositor connection.
    return {-1, "The Wayland connection broke"};
#endif
}
