#include "toolkit/shell/WindowScale.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVersionNumber>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <vector>

namespace {

struct Follower {
    QPointer<QWidget> window;
    // The screen ratio the platform window was last made again for, so that
    // a window whose platform keeps another ratio for good (spread over two
    // screens of different scales, say) is made again once per change, not
    // over and over.
    double remadeFor = 0;
    std::vector<QMetaObject::Connection> screenConnections;  // to the window's current screen
};

// Qt before 6.6 on Wayland keeps a window's buffer scale from when its
// platform window was made: after a live change of the output's scale it
// paints at the old ratio and the compositor stretches the result. Later Qt,
// and X11, follow the scale themselves.
bool QtKeepsTheOldScale() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland")) &&
           QLibraryInfo::version() < QVersionNumber(6, 6);
}

// A new platform window takes the screen's ratio; hiding and showing alone
// keeps the old one.
void MatchScreenRatio(Follower& follower) {
    QWidget* window = follower.window;
    if (!window || !window->isVisible()) return;
    QWindow* handle = window->windowHandle();
    if (!handle || !handle->screen()) return;
    const double screenRatio = handle->screen()->devicePixelRatio();
    if (qFuzzyCompare(handle->devicePixelRatio(), screenRatio) || qFuzzyCompare(follower.remadeFor, screenRatio))
        return;
    follower.remadeFor = screenRatio;
    window->hide();
    handle->destroy();
    window->show();
}

void WatchScreen(const std::shared_ptr<Follower>& follower, QScreen* screen) {
    for (const QMetaObject::Connection& connection : follower->screenConnections) QObject::disconnect(connection);
    follower->screenConnections.clear();
    if (!screen || !follower->window) return;
    // Queued, so that Qt has finished its own handling of the change.
    const auto check = [follower] {
        QTimer::singleShot(0, follower->window, [follower] { MatchScreenRatio(*follower); });
    };
    // A scale change shows as a new logical geometry and resolution.
    follower->screenConnections = {
        QObject::connect(screen, &QScreen::geometryChanged, follower->window, check),
        QObject::connect(screen, &QScreen::logicalDotsPerInchChanged, follower->window, check),
        QObject::connect(screen, &QScreen::physicalDotsPerInchChanged, follower->window, check),
    };
}

}  // namespace

void FollowScreenScale(QWidget& window) {
    QWindow* handle = window.windowHandle();
    if (!handle || !QtKeepsTheOldScale()) return;
    auto follower = std::make_shared<Follower>();
    follower->window = &window;
    WatchScreen(follower, handle->screen());
    QObject::connect(handle, &QWindow::screenChanged, &window, [follower](QScreen* screen) {
        WatchScreen(follower, screen);
        MatchScreenRatio(*follower);
    });
}
