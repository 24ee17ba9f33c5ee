#pragma once
// What the desktop hands the application object where desktops differ: the
// executable's path, the show request at start, how the taskbar names the
// program, how a box's text goes to the clipboard, where Qt's own catalogues
// are kept, and the desktop's own messages to a running program. Desktop.cpp
// is the side of Linux (and other Unix desktops), windows/Desktop.cpp that of
// Windows; the build picks one.

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QWidget;

// How the main window first appears.
enum class ShowRequest { Normal, Maximized, MinimizedNoActivate };

// The running executable's full path, in UTF-8, as the platform spells it.
std::string ExecutablePath();

// The characters that end a folder's name in such a path.
std::string_view PathSeparators();

// The show request the program was started with.
ShowRequest StartShowRequest();

// Shows a window that is not yet visible minimised, without taking the focus.
void ShowMinimizedWithoutActivating(QWidget& window);

// Lets the desktop's list of running programs show `title` for the main window.
void NameTaskbarEntry(QWidget& mainWindow, const std::string& title);

// What Ctrl+C in an error box puts on the clipboard.
QString ErrorBoxClipboardText(const QString& caption, const QString& text, const QString& button);

// The folder of Qt's own catalogues (qtbase_<language>.qm).
QString QtCatalogueFolder();

// While one lives, the application object answers the desktop's messages
// that Qt does not turn into events of its own: an announcement of changed
// settings runs `onSettingsChange` before anything else handles it, and the
// end of the session (log-off, shut-down) ends the program at once with
// status 0, never objecting.
class DesktopWatch {
public:
    explicit DesktopWatch(std::function<void()> onSettingsChange);
    ~DesktopWatch();
    DesktopWatch(const DesktopWatch&) = delete;
    DesktopWatch& operator=(const DesktopWatch&) = delete;

private:
    class Filter;
    std::unique_ptr<Filter> filter_;
};
