#pragma once
// Waits for the next error box, hands it to the test while it is open, then
// presses its OK button. The box is modal: its own event loop runs the wait.

#include <QTimer>

#include <functional>

class TErrorMessageBox;

// Whether the box shows the style's stop icon.
bool ShowsStopIcon(const TErrorMessageBox& box);

class NextErrorBox {
public:
    enum class Wait {
        UntilOpen,    // as soon as it is the active modal widget
        UntilActive,  // and has become the active window
    };

    // Starts watching; `look` runs once, on the first box that qualifies.
    explicit NextErrorBox(std::function<void(TErrorMessageBox&)> look, Wait wait = Wait::UntilActive);
    NextErrorBox(const NextErrorBox&) = delete;
    NextErrorBox& operator=(const NextErrorBox&) = delete;

    bool Seen() const { return seen_; }

private:
    void Poll();

    std::function<void(TErrorMessageBox&)> look_;
    Wait wait_;
    bool seen_ = false;
    QTimer timer_;
};
