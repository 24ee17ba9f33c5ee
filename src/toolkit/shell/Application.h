#pragma once
// The application object: title, forms and the event loop.

#include "toolkit/shell/Desktop.h"
#include "toolkit/shell/PlatformStartFallback.h"

#include <QApplication>
#include <QLocale>
#include <QTranslator>
#include <array>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

class TApplication {
public:
    // The command line is ignored. desktopId, when not empty, is the
    // application ID of the program's desktop entry: Qt gets it as the desktop
    // file name and as the X11 resource name, by which desktops match the
    // running windows to the entry.
    // Without a display to show windows on, ends the program with one line on
    // standard error and status 1.
    TApplication(int& argc, char** argv, std::string_view desktopId = {});
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    const std::string& Title() const { return title_; }
    QWidget* MainForm() const { return mainForm_; }

    // Allocates the form, stores it in `reference` before its constructor runs
    // (null again if the constructor fails); the first becomes the main window.
    // The application owns its forms and destroys them before Qt goes down.
    template <class Form>
    void CreateForm(Form*& reference);

    // Qt's own words (an entry's context menu with its key names, as seen and
    // as a screen reader hears them, and the names of what it can do with a
    // control) from Qt's catalogue for the first of the locale's languages
    // that has one; English without one. Start-up takes the user's languages
    // (QLocale::system()). The program's own texts are German in every language.
    void UseQtCatalogue(const QLocale& locale);

    // Runs whenever the desktop announces changed settings (locale, theme,
    // palette; on Windows every settings-change and taskbar-created message).
    std::function<void()> OnSettingsChange;

    // Shows the main window per the start-up request, its entry in the
    // taskbar named by the title, and runs the loop until it closes.
    void Run(ShowRequest request = ShowRequest::Normal);

private:
    class SettingsWatcher;

    int& QtArguments(char* program);

    std::string desktopId_;
    std::string program_;
    std::string platform_;  // decided before Qt starts, and handed to it
    std::string resourceNameOption_ = "-name";
    std::string platformOption_ = "-platform";
    std::array<char*, 6> qtArgv_{};
    int qtArgc_ = 1;
    PlatformStartFallback platformStart_;  // only while qt_ is being built
    QApplication qt_;
    std::unique_ptr<QTranslator> qtCatalogue_;
    std::string title_;
    std::vector<std::unique_ptr<QWidget>> forms_;
    QWidget* mainForm_ = nullptr;
    std::unique_ptr<SettingsWatcher> settingsWatcher_;
    std::unique_ptr<DesktopWatch> desktopWatch_;
};

extern TApplication* Application;

template <class Form>
void TApplication::CreateForm(Form*& reference) {
    void* storage = ::operator new(sizeof(Form));
    reference = static_cast<Form*>(storage);
    try {
        new (storage) Form(this);
    } catch (...) {
        reference = nullptr;
        ::operator delete(storage);
        throw;
    }
    forms_.emplace_back(reference);
    if (!mainForm_) mainForm_ = reference;
}

// Shows a window as the start-up request asks.
void ShowPerRequest(QWidget& window, ShowRequest request);
