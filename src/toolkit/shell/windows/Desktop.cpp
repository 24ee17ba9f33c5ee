// The Windows desktop's side of the application object: the executable's
// path, the show request of STARTUPINFO, the taskbar's text, the message
// box's clipboard text, Qt's catalogues beside the program, and the messages that announce changed settings or
// end the session.

#include "toolkit/shell/Desktop.h"

#include "core/windows/WideText.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QWidget>

#include <windows.h>

#include <string>
#include <vector>

std::string ExecutablePath() {
    // Paths may exceed MAX_PATH; the buffer grows until the name fits.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) return Utf8(std::wstring_view(buffer.data(), length));
        buffer.resize(buffer.size() * 2);
    }
}

std::string_view PathSeparators() {
    return "\\/";
}

// Windows shows a program started with any minimising request minimised at
// its first show, whatever that show asks for; the program does so too, and
// never takes the foreground for it.
ShowRequest StartShowRequest() {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    if ((startup.dwFlags & STARTF_USESHOWWINDOW) == 0) return ShowRequest::Normal;
    switch (startup.wShowWindow) {
    case SW_SHOWMAXIMIZED:  // also SW_MAXIMIZE
        return ShowRequest::Maximized;
    case SW_SHOWMINNOACTIVE:
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_FORCEMINIMIZE:
        return ShowRequest::MinimizedNoActivate;
    default:
        return ShowRequest::Normal;
    }
}

// Qt's Windows platform shows a window that is not yet visible minimised
// without activating it by itself (SW_SHOWMINNOACTIVE); the attribute that
// asks for no activation would make that a normal window (SW_SHOWNOACTIVATE).
void ShowMinimizedWithoutActivating(QWidget& window) {
    window.showMinimized();
}

// The taskbar shows a window's caption and nothing else, so the main
// window carries the title there.
void NameTaskbarEntry(QWidget& mainWindow, const std::string& title) {
    mainWindow.setWindowTitle(QString::fromStdString(title));
}

// The system's message boxes copy caption, text and buttons between rules;
// Windows users paste that form into mails and reports.
QString ErrorBoxClipboardText(const QString& caption, const QString& text, const QString& button) {
    const QString rule = QStringLiteral("---------------------------\n");
    return rule + caption + u'\n' + rule + text + u'\n' + rule + button + QStringLiteral("   \n") + rule;
}

// Shipped beside the program, taken from Debian's qt6-translations-l10n.
QString QtCatalogueFolder() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
}

// Sees every message of the program's windows before Qt handles it.
class DesktopWatch::Filter : public QAbstractNativeEventFilter {
public:
    explicit Filter(std::function<void()> onSettingsChange)
        : onSettingsChange_(std::move(onSettingsChange)), taskbarCreated_(RegisterWindowMessageW(L"TaskbarCreated")) {}

    bool nativeEventFilter(const QByteArray&, void* message, qintptr* result) override {
        const MSG& msg = *static_cast<const MSG*>(message);
        // WM_SETTINGCHANGE goes to every top-level window when the user
        // changes regional or other settings; "TaskbarCreated" when the shell
        // has re-created its taskbar. Qt handles both further.
        if (msg.message == WM_SETTINGCHANGE || (taskbarCreated_ != 0 && msg.message == taskbarCreated_)) {
            onSettingsChange_();
            return false;
        }
        // Log-off and shut-down ask first, then tell. The program never
        // objects, and ends at once when the session does end: like the
        // system's own end of the process, nothing is torn down.
        if (msg.message == WM_QUERYENDSESSION) {
            *result = TRUE;
            return true;
        }
        if (msg.message == WM_ENDSESSION) {
            if (msg.wParam) TerminateProcess(GetCurrentProcess(), 0);
            *result = 0;
            return true;
        }
        return false;
    }

private:
    std::function<void()> onSettingsChange_;
    UINT taskbarCreated_;
};

DesktopWatch::DesktopWatch(std::function<void()> onSettingsChange)
    : filter_(std::make_unique<Filter>(std::move(onSettingsChange))) {
    QCoreApplication::instance()->installNativeEventFilter(filter_.get());
}

DesktopWatch::~DesktopWatch() {
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeNativeEventFilter(filter_.get());
}
