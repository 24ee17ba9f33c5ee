#pragma once
// A single-line text entry with a key-down event.

#include <QLineEdit>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

using TObject = QObject;

struct TShiftState {
    bool Shift = false;
    bool Alt = false;
    bool Ctrl = false;
};

// Sender, virtual key code (13 Enter, 27 Escape, letters and digits as their
// upper-case ASCII codes), modifiers. Setting the key to 0 stops the entry's
// own handling of the key.
using TKeyEvent = std::function<void(TObject* sender, std::uint16_t& key, TShiftState shift)>;

// The virtual key code of a Qt key; 0 for a key without one.
std::uint16_t VirtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);

class TEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit(QWidget* parent);

    std::string Text() const;
    void SetText(const std::string& text);

    // Raised for every key-down (auto-repeat and Alt combinations included)
    // except a Tab that moves the focus; runs inside the dispatch guard.
    TKeyEvent OnKeyDown;

    // Handed over by the window: true exactly once, for the first of its
    // controls to take the focus or to be clicked while the window is inactive.
    std::function<bool()> TakeWindowFirstFocus;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The selection put aside while the window is inactive, as anchor and caret.
    struct HiddenSelection {
        int anchor;
        int cursor;
    };
    std::optional<HiddenSelection> hiddenSelection_;
};
