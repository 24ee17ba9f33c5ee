#pragma once
// The application object, its dispatch guard and the error box.

#include "toolkit/core/Exceptions.h"

#include <QApplication>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

class QWidget;
class TForm;

// How the main window first appears.
enum class ShowRequest { Normal, Maximized, MinimizedNoActivate };

class TApplication {
public:
    // The command line is ignored: Qt sees only the program's own name.
    TApplication(int& argc, char** argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    const std::string& Title() const { return title_; }
    TForm* MainForm() const { return mainForm_; }

    // Allocates the form, stores it in `reference` before its constructor runs
    // (null again if the constructor fails); the first becomes the main window.
    // The application owns its forms and destroys them before Qt goes down.
    template <class Form>
    void CreateForm(Form*& reference);

    // Runs whenever the desktop announces changed settings (locale, theme, palette).
    std::function<void()> OnSettingsChange;

    // Shows the main window per the start-up request and runs the loop until it closes.
    void Run(ShowRequest request = ShowRequest::Normal);

private:
    class SettingsWatcher;

    int qtArgc_ = 1;
    QApplication qt_;
    std::string title_;
    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
    std::unique_ptr<SettingsWatcher> settingsWatcher_;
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

// The title of an executable: base name before its first full stop, first
// character kept, the rest lower case; from at most 255 characters of the path.
std::string DeriveTitle(std::string_view executablePath);

// The text the error box shows: the message, with a full stop appended when
// it is not empty and its last byte is above '.'.
std::string ErrorBoxText(std::string_view message);

// Shows the failure in a modal error box (title as caption, stop icon, OK)
// over the active window, and returns when the user has closed it.
void ShowErrorBox(const Exception& failure);

// Shows a failure caught by a guard: an Exception with its message, another
// C++ exception with its what() text, anything else with an empty text.
void ShowEscapedFailure(std::exception_ptr failure) noexcept;

// Runs a handler of the program; a failure that escapes it is shown in the
// error box and goes no further. Returns whether the handler finished.
template <class Handler>
bool GuardedDispatch(Handler&& handler) noexcept {
    try {
        handler();
        return true;
    } catch (...) {
        ShowEscapedFailure(std::current_exception());
        return false;
    }
}
