#include "toolkit/entry/EditBuffer.h"

#include <QTextFormat>

namespace {

// The history of one entry: enough steps for any typing session, and a
// bound that keeps a session of large pastes from growing without end.
constexpr std::size_t kUndoSteps = 200;
constexpr qsizetype kUndoCharacters = 1 << 20;
// Characters that an input method sees on each side of the caret.
constexpr qsizetype kSurroundingCharacters = 256;
// A text that shrinks to less than half its memory gives the rest back, so a
// large paste replaced by a short text holds nothing; this much is kept in any case.
constexpr qsizetype kKeptCapacity = 1 << 12;

}  // namespace

EditBuffer::EditBuffer() : history_(kUndoSteps, kUndoCharacters) {}

EditChange EditBuffer::SetText(const QString& text) {
    EditChange change{0, text_, text};
    text_ = text;
    anchor_ = caret_ = text_.size();
    composition_ = {};
    history_.Clear();
    return change;
}

EditChange EditBuffer::Replace(qsizetype position, qsizetype length, const QString& text, EditKind kind) {
    position = CharacterStart(text_, position);
    length = std::clamp<qsizetype>(length, 0, text_.size() - position);
    if (length == 0 && text.isEmpty()) return {};
    EditChange change{position, text_.mid(position, length), text};
    history_.Record(position, change.Removed, text.size(), kind);
    ReplaceInText(position, length, text);
    return change;
}

EditChange EditBuffer::ReplaceSelection(const QString& text, EditKind kind) {
    return Replace(SelectionStart(), SelectionEnd() - SelectionStart(), text, kind);
}

EditChange EditBuffer::DeleteTo(qsizetype to, EditKind kind) {
    if (HasSelection()) return ReplaceSelection(QString(), EditKind::Other);
    const qsizetype start = std::min(to, caret_);
    return Replace(start, std::max(to, caret_) - start, QString(), kind);
}

EditChange EditBuffer::Undo() {
    return Apply(history_.Undo(text_));
}

EditChange EditBuffer::Redo() {
    return Apply(history_.Redo(text_));
}

EditChange EditBuffer::Apply(const std::optional<TextReplacement>& step) {
    if (!step) return {};
    EditChange change{step->Position, step->Replaced, step->Text};
    ReplaceInText(step->Position, step->Length, step->Text);
    return change;
}

void EditBuffer::ReplaceInText(qsizetype position, qsizetype length, const QString& text) {
    text_.replace(position, length, text);
    if (text_.capacity() > 2 * text_.size() + kKeptCapacity) text_.squeeze();
    anchor_ = caret_ = position + text.size();
}

EditChange EditBuffer::Select(qsizetype anchor, qsizetype caret) {
    anchor_ = CharacterStart(text_, anchor);
    caret_ = CharacterStart(text_, caret);
    history_.Separate();
    return {};
}

EditChange EditBuffer::MoveCaret(qsizetype to, bool extend) {
    return Select(extend ? anchor_ : to, to);
}

TextRange EditBuffer::SurroundingWindow() const {
    return {CharacterStart(text_, caret_ - kSurroundingCharacters),
            CharacterStart(text_, caret_ + kSurroundingCharacters)};
}

// Selection positions count from the start of the window the input method
// saw before this event.
EditChange EditBuffer::Compose(const QInputMethodEvent& event) {
    const qsizetype windowStart = SurroundingWindow().Start;
    EditChange change;
    if (!event.commitString().isEmpty() || event.replacementLength() > 0) {
        if (HasSelection() && event.replacementLength() == 0) {
            change = ReplaceSelection(event.commitString(), EditKind::Typing);
        } else {
            const qsizetype start = std::max<qsizetype>(0, caret_ + event.replacementStart());
            change = Replace(start, event.replacementLength(), event.commitString(), EditKind::Typing);
        }
    }
    composition_ = {event.preeditString(), static_cast<int>(event.preeditString().size()), {}};
    for (const QInputMethodEvent::Attribute& attribute : event.attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            composition_.Cursor = attribute.start;
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = attribute.value.value<QTextFormat>().toCharFormat();
            if (format.isValid()) composition_.Formats.append({attribute.start, attribute.length, format});
        } else if (attribute.type == QInputMethodEvent::Selection && composition_.Text.isEmpty()) {
            const qsizetype start = windowStart + attribute.start;
            Select(start, start + attribute.length);
        }
    }
    return change;
}
