// The Linux desktop's side of the application object.

#include "toolkit/shell/Desktop.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QWidget>

std::string ExecutablePath() {
    return QCoreApplication::applicationFilePath().toStdString();
}

std::string_view PathSeparators() {
    return "/";
}

// A Linux desktop hands a starting program no show request (there is no
// counterpart of a start-up show command), so the window always opens in its
// designed size and place.
ShowRequest StartShowRequest() {
    return ShowRequest::Normal;
}

void ShowMinimizedWithoutActivating(QWidget& window) {
    window.setAttribute(Qt::WA_ShowWithoutActivating);
    window.showMinimized();
}

// Docks and task bars label a window by its own caption and match it to the
// desktop entry by the application ID; the title stays the application name.
void NameTaskbarEntry(QWidget&, const std::string&) {}

QString ErrorBoxClipboardText(const QString&, const QString& text, const QString&) {
    return text;
}

// Debian's qt6-translations-l10n, where the system's Qt looks for them.
QString QtCatalogueFolder() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

// Settings changes on Linux desktops reach Qt, which turns them into the
// locale, palette and theme events that the application object watches; the
// session's end comes as signals and the loss of the display, which
// app/SessionEnd watches.
class DesktopWatch::Filter {};

DesktopWatch::DesktopWatch(std::function<void()>) {}

DesktopWatch::~DesktopWatch() = default;
