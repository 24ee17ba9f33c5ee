#pragma once
// A single-line text entry with a key-down event.

#include "toolkit/entry/EditHistory.h"

#include <QBasicTimer>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QTextLayout;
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

// Texts up to this many UTF-16 units are the line edit's own; a longer one the
// entry keeps, edits and draws itself, laying out only what is in view. The
// line edit lays out and draws the whole text on every repaint.
inline constexpr qsizetype kLongTextLength = 4096;

class TEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit(QWidget* parent);
    ~TEdit() override;

    std::string Text() const;
    void SetText(const std::string& text);

    // Raised for every key-down (auto-repeat and Alt combinations included)
    // except a Tab that moves the focus; runs inside the dispatch guard.
    TKeyEvent OnKeyDown;

    // Handed over by the window: true exactly once, for the first of its
    // controls to take the focus or to be clicked while the window is inactive.
    std::function<bool()> TakeWindowFirstFocus;

    // The whole text and its selection, whoever holds them; positions in UTF-16 units.
    QString WholeText() const;
    qsizetype TextLength() const;
    QString TextRange(qsizetype start, qsizetype end) const;
    qsizetype Caret() const;
    qsizetype Anchor() const;
    void SelectRange(qsizetype anchor, qsizetype caret);

    // Every edit that does not come from the line edit's own typing goes through
    // here: one undo step, the caret after the new text.
    void Replace(qsizetype position, qsizetype length, const QString& text, EditKind kind = EditKind::Other);
    void PasteFrom(QClipboard::Mode mode);
    void UndoStep();
    void RedoStep();
    const EditHistory& History() const { return history_; }

    // True while the text is too long for the line edit and the entry draws it itself.
    bool HoldsLongText() const { return long_.has_value(); }
    // The rectangle of the caret at a text position, where it is in view.
    QRect CaretRectAt(qsizetype position) const;

    // A long text shows an input method a window around the caret.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    // The text position nearest to a point of the entry.
    qsizetype PositionAt(QPoint point);

protected:
    bool event(QEvent* event) override;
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
    // A long text with its caret, selection and what part of it is in view.
    struct LongText {
        QString text;
        qsizetype anchor = 0;
        qsizetype caret = 0;
        qsizetype viewStart = 0;  // first character at or left of the view's left edge
        int viewShift = 0;        // pixels of that character and its followers left of the edge
        QString preedit;
        int preeditCursor = 0;
        QList<QInputMethodEvent::Attribute> preeditAttributes;
        bool caretShown = true;
        bool dragging = false;
    };
    // The laid-out part of a long text around the view.
    struct ViewLayout {
        std::unique_ptr<QTextLayout> layout;
        qsizetype start;
        qsizetype end;
        QPoint topLeft;  // where the layout's origin is drawn
        QRect clip;
    };

    void HandleLongTextKey(QKeyEvent* event);
    void MoveCaret(qsizetype position, bool extend);
    void ReplaceSelection(const QString& text, EditKind kind);
    void SetWholeText(const QString& text, qsizetype anchor, qsizetype caret);
    void ApplyStep(const std::optional<TextReplacement>& step);
    void RecordLineEditChange(const QString& now);
    void ClearLineEditHistory();
    void RestartCaretBlink();
    void ContentsGeometry(QRect& clip, QRect& line, const QString& shown) const;
    ViewLayout LayOutView() const;
    std::unique_ptr<QTextLayout> LayOut(qsizetype start, qsizetype end) const;
    qsizetype ChunkEnd(qsizetype start, int width) const;
    qsizetype ChunkStart(qsizetype end, int width) const;
    void ScrollToCaret() const;
    void CopySelection(QClipboard::Mode mode) const;
    void NotifyAccessibleText(const QString& before);

    // The selection put aside while the window is inactive, as anchor and caret.
    struct HiddenSelection {
        qsizetype anchor;
        qsizetype cursor;
    };
    std::optional<HiddenSelection> hiddenSelection_;

    // Long texts only; the view moves during painting, like the line edit's.
    mutable std::optional<LongText> long_;
    QBasicTimer caretBlink_;

    EditHistory history_;
    QString lineEditText_;           // the line edit's text as last seen, to record its edits
    qsizetype lineEditChanges_ = 0;  // characters its own undo list holds
    EditKind keyKind_ = EditKind::Other;
    bool applying_ = false;
    bool preeditActive_ = false;
};
