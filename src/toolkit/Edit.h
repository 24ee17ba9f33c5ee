#pragma once
// A single-line text entry with a key-down event.

#include <QLineEdit>
#include <cstdint>
#include <functional>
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

class TEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit(QWidget* parent);

    std::string Text() const;
    void SetText(const std::string& text);

    // Runs inside the application's dispatch guard for every key-down.
    TKeyEvent OnKeyDown;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
};
