#pragma once
// The part of an entry's text that is in view, laid out, scrolled and drawn
// as a line edit lays out, scrolls and draws its text, but only around the
// view, so that a text of any length costs the same to show.

#include "toolkit/entry/EditBuffer.h"

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QTextLayout>
#include <memory>
#include <optional>

class QPainter;
class QPalette;

// Where and how the entry shows its text, as its style has it.
struct ViewFrame {
    QRect Contents;  // inside the frame and the text margins
    QFont Font;
    Qt::LayoutDirection Direction;
    int CaretWidth;
};

// The laid-out part of the text around the view. Holds the buffer by
// reference: use it at once.
class ShownText {
public:
    // The part from `start` on, its first `shift` pixels left of the view.
    ShownText(const EditBuffer& buffer, const ViewFrame& frame, qsizetype start, int shift);

    // The caret's rectangle at a text position, as the line edit repaints it
    // for a blink; empty when the position is out of view.
    QRect CaretRect(qsizetype position) const;
    // The character at a text position, for a screen reader; empty when it is out of view.
    QRect CharacterRect(qsizetype position) const;
    // The text position nearest to x.
    qsizetype PositionAt(int x) const;
    // The text, with the selection when `withSelection` and the caret when `withCaret`.
    void Draw(QPainter& painter, const QPalette& palette, bool withSelection, bool withCaret) const;

private:
    std::optional<int> CaretX(qsizetype position) const;

    const EditBuffer& buffer_;
    ViewFrame frame_;
    qsizetype start_;
    qsizetype end_;
    std::unique_ptr<QTextLayout> layout_;
    QPoint topLeft_;  // where the layout's origin is drawn
};

class EditView {
public:
    // The line edit's scrolling, counted from a character instead of the
    // line's start: the caret stays in view, the view moves as little as it
    // can, and the end of the text leaves no room at the right. The line edit
    // scrolls when it paints, and so does the entry.
    void ScrollToCaret(const EditBuffer& buffer, const ViewFrame& frame);
    ShownText Shown(const EditBuffer& buffer, const ViewFrame& frame) const;

private:
    qsizetype start_ = 0;  // first character at or left of the view's left edge
    int shift_ = 0;        // pixels of that character and its followers left of the edge
};
