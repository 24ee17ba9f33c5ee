#pragma once
// A single-line text entry with a key-down event. It holds a text of any
// length whole: the text lives in its buffer, and the entry draws only the
// part in view, with the line edit's frame, margins and scrolling.

#include "toolkit/entry/EditBuffer.h"
#include "toolkit/entry/EditView.h"

#include <QBasicTimer>
#include <QDeadlineTimer>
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

// Sender, virtual key code (VirtualKeyCode), modifiers. Setting the key to 0
// stops the entry's own handling of the key.
using TKeyEvent = std::function<void(TObject* sender, std::uint16_t& key, TShiftState shift)>;

// A line edit only for its frame, its style and its place among the widgets:
// the line edit's own text stays empty, so its text accessors read nothing.
class TEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit(QWidget* parent);
    ~TEdit() override;

    std::string Text() const;
    // The same as UTF-8 in Qt's array, to be read in place.
    QByteArray Utf8Text() const;
    void SetText(const std::string& text);

    // Raised for every key-down (auto-repeat and Alt combinations included)
    // except a Tab that moves the focus; runs inside the dispatch guard.
    TKeyEvent OnKeyDown;

    // Handed over by the window: true exactly once, for the first of its
    // controls to take the focus or to be clicked while the window is inactive.
    std::function<bool()> TakeWindowFirstFocus;

    // The whole text and its selection; positions in UTF-16 units.
    const QString& WholeText() const { return buffer_.Text(); }
    qsizetype TextLength() const { return buffer_.Text().size(); }
    QString TextRange(qsizetype start, qsizetype end) const;
    QString SelectedText() const { return buffer_.SelectedText(); }
    qsizetype Caret() const { return buffer_.Caret(); }
    qsizetype Anchor() const { return buffer_.Anchor(); }
    const EditHistory& History() const { return buffer_.History(); }
    void SelectRange(qsizetype anchor, qsizetype caret);
    // An edit from outside the keyboard (a screen reader): one undo step, the caret after the new text.
    void Replace(qsizetype position, qsizetype length, const QString& text);

    // Where the caret stands at a text position and the character there,
    // while they are in view (as last painted); empty otherwise.
    QRect CaretRectAt(qsizetype position) const;
    QRect CharacterRectAt(qsizetype position) const;
    // The text position nearest to a point of the entry.
    qsizetype PositionAt(QPoint point) const;

    // An input method sees a window of the text around the caret.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // After every edit: repaint, the caret shown, the screen reader and the input method told.
    void ShowChange(const EditChange& change);
    void RestartCaretBlink();
    ViewFrame Frame() const;

    EditBuffer buffer_;
    EditView view_;
    QBasicTimer caretBlink_;
    bool caretShown_ = true;
    // A press within this time after a double click, near it, selects all.
    QDeadlineTimer tripleClick_;
    QPoint tripleClickAt_;
};
