#pragma once
// The application object, its dispatch guard and the error box.

#include "toolkit/core/Exceptions.h"

#include <QApplication>
#include <memory>
#include <string>
#include <string_view>

class TForm;

enum class ShowRequest { Normal, Maximized, MinimizedNoActivate };

class TApplication {
public:
    TApplication(int& argc, char** argv);
    ~TApplication();

    const std::string& Title() const { return title_; }
    TForm* MainForm() const { return mainForm_; }

    // Allocates the form, stores it in `reference` before its constructor runs
    // (null again if the constructor fails), and makes the first one the main window.
    template <class Form>
    void CreateForm(Form*& reference);

    // Shows the main window per the start-up request and runs the loop until it closes.
    void Run(ShowRequest request = ShowRequest::Normal);

private:
    void Adopt(std::unique_ptr<TForm> form);

    std::string title_;
    TForm* mainForm_ = nullptr;
    std::unique_ptr<TForm> ownedForm_;
    QApplication qt_;
};

extern TApplication* Application;

// The title of an executable: base name before its first full stop, first
// character kept, the rest lower case; from at most 255 characters of the path.
std::string DeriveTitle(std::string_view executablePath);

// The text the error box shows: the message, with a full stop appended when
// it is not empty and its last byte is above '.'.
std::string ErrorBoxText(std::string_view message);

// Shows the failure in a modal error box (title as caption, stop icon, OK).
void ShowErrorBox(const Exception& failure);

// Runs a handler of the program; any failure that escapes it is shown in the
// error box with the floating-point environment reset, and the event ends there.
template <class Handler>
void GuardedDispatch(Handler&& handler) noexcept {
    void ShowEscapedFailure(std::exception_ptr failure) noexcept;
    try {
        handler();
    } catch (...) {
        ShowEscapedFailure(std::current_exception());
    }
}
