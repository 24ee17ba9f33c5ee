// How the entry draws a long text: only the part in view is laid out, with
// the line edit's style primitives, margins and scrolling.
#include "toolkit/entry/Edit.h"
#include "toolkit/entry/EntryText.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <algorithm>

namespace {

// The most characters laid out for the view: more than any entry shows, even
// of the narrowest signs, but a bound for a run of characters without width.
constexpr qsizetype kMostLaidOut = 1 << 16;

}  // namespace

// The rectangles of the line edit's own painting: the contents inside the
// frame, and the line of text centred in it with two pixels at each side; the
// line is as high as the font or the shown text, whichever is higher.
void TEdit::ContentsGeometry(QRect& clip, QRect& line, const QString& shown) const {
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    clip = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
    const QFontMetrics metrics = fontMetrics();
    const int height = std::max(metrics.boundingRect(shown).height(), metrics.height());
    constexpr int kHorizontalMargin = 2;
    line = QRect(clip.x() + kHorizontalMargin, clip.y() + (clip.height() - height + 1) / 2,
                 clip.width() - 2 * kHorizontalMargin, height);
}

std::unique_ptr<QTextLayout> TEdit::LayOut(qsizetype start, qsizetype end) const {
    const LongText& t = *long_;
    auto layout = std::make_unique<QTextLayout>(DisplayPart(t.text, start, end), font());
    QTextOption option = layout->textOption();
    option.setTextDirection(layoutDirection());
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout->setTextOption(option);
    if (!t.preedit.isEmpty() && t.caret >= start && t.caret <= end) {
        const int at = static_cast<int>(t.caret - start);
        layout->setPreeditArea(at, t.preedit);
        QList<QTextLayout::FormatRange> formats;
        for (const QInputMethodEvent::Attribute& attribute : t.preeditAttributes) {
            const QTextCharFormat format = attribute.value.value<QTextFormat>().toCharFormat();
            if (format.isValid()) formats.append({at + attribute.start, attribute.length, format});
        }
        layout->setFormats(formats);
    }
    layout->beginLayout();
    layout->createLine();
    layout->endLayout();
    return layout;
}

// Grows the part from `start` until it is at least `width` pixels wide or reaches the end.
qsizetype TEdit::ChunkEnd(qsizetype start, int width) const {
    const QString& text = long_->text;
    for (qsizetype count = 64;; count *= 2) {
        const qsizetype end = CharacterStart(text, start + count);
        if (end >= text.size()) return text.size();
        if (count >= kMostLaidOut || LayOut(start, end)->lineAt(0).naturalTextWidth() >= width) return end;
    }
}

// The same towards the front: where a part that ends at `end` must start.
qsizetype TEdit::ChunkStart(qsizetype end, int width) const {
    const QString& text = long_->text;
    for (qsizetype count = 64;; count *= 2) {
        const qsizetype start = CharacterStart(text, end - count);
        if (start <= 0) return 0;
        if (count >= kMostLaidOut || LayOut(start, end)->lineAt(0).naturalTextWidth() >= width) return start;
    }
}

// The line edit's scrolling, counted from a character instead of the line's
// start: the caret stays in view, moving the view as little as it can, and
// the end of the text does not leave room at the right.
void TEdit::ScrollToCaret() const {
    LongText& t = *long_;
    QRect clip;
    QRect line;
    ContentsGeometry(clip, line, QString());
    const int width = line.width();
    const auto alignRightAt = [&](qsizetype position, int extra) {
        t.viewStart = ChunkStart(position, width);
        const int x = qRound(LayOut(t.viewStart, position)->lineAt(0).naturalTextWidth());
        t.viewShift = std::max(0, x + extra - width + 1);
    };
    if (t.caret < t.viewStart) {
        t.viewStart = t.caret;
        t.viewShift = 0;
    }
    const qsizetype end = ChunkEnd(t.viewStart, t.viewShift + width);
    const auto layout = LayOut(t.viewStart, end);
    const QTextLine textLine = layout->lineAt(0);
    if (t.caret > end || qRound(textLine.cursorToX(static_cast<int>(t.caret - t.viewStart))) - t.viewShift >= width) {
        alignRightAt(t.caret, 0);
    } else if (end == t.text.size() && (t.viewStart > 0 || t.viewShift > 0)) {
        const int used = qRound(textLine.naturalTextWidth()) + 1;
        if (used - t.viewShift < width) alignRightAt(end, 1);
    }
}

TEdit::ViewLayout TEdit::LayOutView() const {
    ScrollToCaret();
    const LongText& t = *long_;
    QRect clip;
    QRect line;
    ContentsGeometry(clip, line, QString());
    const qsizetype end = ChunkEnd(t.viewStart, t.viewShift + line.width());
    auto layout = LayOut(t.viewStart, end);
    ContentsGeometry(clip, line, layout->text() + t.preedit);
    // Keeps the baseline where the line edit has it whatever the script.
    const int ascentShift = qRound(layout->lineAt(0).ascent()) - fontMetrics().ascent();
    const QPoint topLeft = line.topLeft() - QPoint(t.viewShift, ascentShift);
    return {std::move(layout), t.viewStart, end, topLeft, clip};
}

QRect TEdit::CaretRectAt(qsizetype position) const {
    constexpr int kSlack = 5;  // the line edit's caret rectangle reaches this far to the left
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const int caretWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel, this);
    if (!long_) {
        const QRect caret = cursorRect();
        if (position == cursorPosition()) return caret;
        QTextLayout layout(DisplayPart(QLineEdit::text(), 0, QLineEdit::text().size()), font());
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        const int shift = qRound(line.cursorToX(static_cast<int>(position))) - qRound(line.cursorToX(cursorPosition()));
        return caret.translated(shift, 0);
    }
    const ViewLayout view = LayOutView();
    if (position < view.start || position > view.end) return {};
    const QTextLine line = view.layout->lineAt(0);
    const int x = qRound(line.cursorToX(static_cast<int>(position - view.start)));
    return QRect(view.topLeft.x() + x - kSlack, view.topLeft.y(), caretWidth + 9, qRound(line.height()) + 1);
}

qsizetype TEdit::PositionAt(QPoint point) {
    if (!long_) return cursorPositionAt(point);
    const ViewLayout view = LayOutView();
    const int x = view.layout->lineAt(0).xToCursor(point.x() - view.topLeft.x());
    return CharacterStart(long_->text, view.start + x);
}

// The line edit's painting (frame, selection, text, caret) for the part in view.
void TEdit::paintEvent(QPaintEvent* event) {
    if (!long_) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const ViewLayout view = LayOutView();
    painter.setClipRect(view.clip);
    painter.setPen(palette().text().color());
    const LongText& t = *long_;
    QList<QTextLayout::FormatRange> selections;
    const qsizetype selectionStart = std::max(std::min(t.anchor, t.caret), view.start);
    const qsizetype selectionEnd = std::min(std::max(t.anchor, t.caret), view.end);
    if (selectionStart < selectionEnd) {
        QTextLayout::FormatRange selection;
        selection.start = static_cast<int>(selectionStart - view.start);
        selection.length = static_cast<int>(selectionEnd - selectionStart);
        selection.format.setBackground(palette().brush(QPalette::Highlight));
        selection.format.setForeground(palette().brush(QPalette::HighlightedText));
        selections.append(selection);
    }
    view.layout->draw(&painter, view.topLeft, selections, view.clip);
    if (hasFocus() && t.caretShown && !isReadOnly() && t.caret >= view.start && t.caret <= view.end) {
        const int caretWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel, this);
        const int at = static_cast<int>(t.caret - view.start) + (t.preedit.isEmpty() ? 0 : t.preeditCursor);
        view.layout->drawCursor(&painter, view.topLeft, at, caretWidth);
    }
}
