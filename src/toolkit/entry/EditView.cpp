#include "toolkit/entry/EditView.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <algorithm>

namespace {

// The most characters laid out for the view: more than any entry shows, even
// of the narrowest signs, but a bound for a run of characters without width.
constexpr qsizetype kMostLaidOut = 1 << 16;
// The line edit keeps this many pixels free at each side of its line.
constexpr int kHorizontalMargin = 2;
// The line edit's caret rectangle reaches this far left of the caret.
constexpr int kCaretSlack = 5;

// The line of text centred in the contents, as high as the font or the shown
// text, whichever is higher.
QRect LineRect(const ViewFrame& frame, const QString& shown) {
    const QFontMetrics metrics(frame.Font);
    const int height = std::max(metrics.boundingRect(shown).height(), metrics.height());
    const QRect& contents = frame.Contents;
    return QRect(contents.x() + kHorizontalMargin, contents.y() + (contents.height() - height + 1) / 2,
                 contents.width() - 2 * kHorizontalMargin, height);
}

int LineWidth(const ViewFrame& frame) {
    return LineRect(frame, QString()).width();
}

// Pixels between the entry's edge and its line of text, at each side: what
// stands there is drawn in the margin and can be clicked.
int EdgeToLine(const ViewFrame& frame) {
    return LineRect(frame, QString()).x();
}

std::unique_ptr<QTextLayout> LayOut(const EditBuffer& buffer, const ViewFrame& frame, qsizetype start, qsizetype end) {
    auto layout = std::make_unique<QTextLayout>(DisplayPart(buffer.Text(), start, end), frame.Font);
    QTextOption option = layout->textOption();
    option.setTextDirection(frame.Direction);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout->setTextOption(option);
    const Composition& composing = buffer.Composing();
    if (!composing.Text.isEmpty() && buffer.Caret() >= start && buffer.Caret() <= end) {
        const int at = static_cast<int>(buffer.Caret() - start);
        layout->setPreeditArea(at, composing.Text);
        QList<QTextLayout::FormatRange> formats = composing.Formats;
        for (QTextLayout::FormatRange& format : formats) format.start += at;
        layout->setFormats(formats);
    }
    layout->beginLayout();
    layout->createLine();
    layout->endLayout();
    return layout;
}

qreal NaturalWidth(const EditBuffer& buffer, const ViewFrame& frame, qsizetype start, qsizetype end) {
    return LayOut(buffer, frame, start, end)->lineAt(0).naturalTextWidth();
}

// Grows the part from `start` until it is at least `width` pixels wide or reaches the end.
qsizetype ChunkEnd(const EditBuffer& buffer, const ViewFrame& frame, qsizetype start, int width) {
    const QString& text = buffer.Text();
    for (qsizetype count = 64;; count *= 2) {
        const qsizetype end = CharacterStart(text, start + count);
        if (end >= text.size()) return text.size();
        if (count >= kMostLaidOut || NaturalWidth(buffer, frame, start, end) >= width) return end;
    }
}

// The same towards the front: where a part that ends at `end` must start.
qsizetype ChunkStart(const EditBuffer& buffer, const ViewFrame& frame, qsizetype end, int width) {
    const QString& text = buffer.Text();
    for (qsizetype count = 64;; count *= 2) {
        const qsizetype start = CharacterStart(text, end - count);
        if (start <= 0) return 0;
        if (count >= kMostLaidOut || NaturalWidth(buffer, frame, start, end) >= width) return start;
    }
}

// Where the part from `start` ends when its first `shift` pixels are left of
// the view: past the entry's right edge.
qsizetype ShownEnd(const EditBuffer& buffer, const ViewFrame& frame, qsizetype start, int shift) {
    return ChunkEnd(buffer, frame, start, shift + LineWidth(frame) + EdgeToLine(frame));
}

}  // namespace

ShownText::ShownText(const EditBuffer& buffer, const ViewFrame& frame, qsizetype start, int shift)
    : buffer_(buffer),
      frame_(frame),
      start_(start),
      end_(ShownEnd(buffer, frame, start, shift)),
      layout_(LayOut(buffer, frame, start_, end_)) {
    const QRect line = LineRect(frame, layout_->text() + buffer.Composing().Text);
    // Keeps the baseline where the line edit has it whatever the script.
    const int ascentShift = qRound(layout_->lineAt(0).ascent()) - QFontMetrics(frame.Font).ascent();
    topLeft_ = line.topLeft() - QPoint(shift, ascentShift);
}

std::optional<int> ShownText::CaretX(qsizetype position) const {
    if (position < start_ || position > end_) return std::nullopt;
    return topLeft_.x() + qRound(layout_->lineAt(0).cursorToX(static_cast<int>(position - start_)));
}

QRect ShownText::CaretRect(qsizetype position) const {
    const std::optional<int> x = CaretX(position);
    if (!x) return {};
    return QRect(*x - kCaretSlack, topLeft_.y(), frame_.CaretWidth + 9, qRound(layout_->lineAt(0).height()) + 1);
}

QRect ShownText::CharacterRect(qsizetype position) const {
    const QString character = buffer_.Text().mid(position, 1);
    const std::optional<int> x = CaretX(position);
    if (character.isEmpty() || !x) return {};
    const QFontMetrics metrics(frame_.Font);
    return QRect(*x, topLeft_.y(), metrics.horizontalAdvance(character), metrics.height());
}

qsizetype ShownText::PositionAt(int x) const {
    return CharacterStart(buffer_.Text(), start_ + layout_->lineAt(0).xToCursor(x - topLeft_.x()));
}

void ShownText::Draw(QPainter& painter, const QPalette& palette, bool withSelection, bool withCaret) const {
    painter.setClipRect(frame_.Contents);
    painter.setPen(palette.text().color());
    QList<QTextLayout::FormatRange> selections;
    const qsizetype selectionStart = std::max(buffer_.SelectionStart(), start_);
    const qsizetype selectionEnd = std::min(buffer_.SelectionEnd(), end_);
    if (withSelection && selectionStart < selectionEnd) {
        QTextLayout::FormatRange selection;
        selection.start = static_cast<int>(selectionStart - start_);
        selection.length = static_cast<int>(selectionEnd - selectionStart);
        selection.format.setBackground(palette.brush(QPalette::Highlight));
        selection.format.setForeground(palette.brush(QPalette::HighlightedText));
        selections.append(selection);
    }
    layout_->draw(&painter, topLeft_, selections, frame_.Contents);
    const qsizetype caret = buffer_.Caret();
    if (withCaret && caret >= start_ && caret <= end_) {
        const Composition& composing = buffer_.Composing();
        const int at = static_cast<int>(caret - start_) + (composing.Text.isEmpty() ? 0 : composing.Cursor);
        layout_->drawCursor(&painter, topLeft_, at, frame_.CaretWidth);
    }
}

void EditView::ScrollToCaret(const EditBuffer& buffer, const ViewFrame& frame) {
    const QString& text = buffer.Text();
    const qsizetype caret = buffer.Caret();
    const int width = LineWidth(frame);
    const auto alignRightAt = [&](qsizetype position, int extra) {
        start_ = ChunkStart(buffer, frame, position, width);
        const int x = qRound(NaturalWidth(buffer, frame, start_, position));
        shift_ = std::max(0, x + extra - width + 1);
    };
    const bool startPastTheText = start_ > text.size();
    start_ = CharacterStart(text, start_);
    const qsizetype end = ShownEnd(buffer, frame, start_, shift_);
    const auto layout = LayOut(buffer, frame, start_, end);
    const QTextLine line = layout->lineAt(0);
    const bool reachesTheEnd = end == text.size();
    const int used = qRound(line.naturalTextWidth()) + 1;
    // The text shrank under the view: the view starts after its end.
    const bool pastTheEnd = startPastTheText || (reachesTheEnd && shift_ >= used);
    int caretX = width;
    if (caret < start_)
        caretX = -1;
    else if (caret <= end)
        caretX = qRound(line.cursorToX(static_cast<int>(caret - start_))) - shift_;
    if (caretX >= width) {
        alignRightAt(caret, 0);
    } else if (caretX < 0 && !pastTheEnd) {
        // The caret at the left edge, with what stands left of it laid out.
        start_ = ChunkStart(buffer, frame, caret, EdgeToLine(frame));
        shift_ = qRound(NaturalWidth(buffer, frame, start_, caret));
    } else if (reachesTheEnd && used - shift_ < width && (start_ > 0 || shift_ > 0)) {
        alignRightAt(text.size(), 1);
    }
}

ShownText EditView::Shown(const EditBuffer& buffer, const ViewFrame& frame) const {
    return ShownText(buffer, frame, std::min(start_, buffer.Text().size()), shift_);
}
