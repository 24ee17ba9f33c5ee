/*
 * Translates Qt's accessibility calls into calls on a TEdit and keeps no text, caret or selection
 * of its own. Reading goes to the entry's whole text, every change goes through Replace, and every
 * caret or selection move through SelectRange. The three text...Offset methods share PieceAt,
 * which finds the piece around an offset.
 */
#include "toolkit/accessibility/EditAccessible.h"

#include "toolkit/entry/Edit.h"
#include "toolkit/entry/EntryText.h"

#include <algorithm>

namespace {

// The accessibility interfaces count in int, Qt's strings in qsizetype.
int ToInt(qsizetype value) {
    return static_cast<int>(value);
}

}  // namespace

EditAccessible::EditAccessible(TEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

TEdit* EditAccessible::edit() const {
    // The cast holds because the constructor accepts nothing but a TEdit.
    return static_cast<TEdit*>(widget());
}

QString EditAccessible::text(QAccessible::Text t) const {
    // Only the value is the entry's text; name, description and the other kinds come from the base
    // class.
    if (t == QAccessible::Value) return edit()->WholeText();
    return QAccessibleWidget::text(t);
}

// Setting the value is an edit like any other: one undo step.
void EditAccessible::setText(QAccessible::Text t, const QString& text) {
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    edit()->Replace(0, edit()->TextLength(), text);
}

QAccessible::State EditAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    // Asked anew on each call, so a change of the read-only setting shows at once.
    state.editable = !edit()->isReadOnly();
    state.readOnly = edit()->isReadOnly();
    state.selectableText = true;
    return state;
}

// Qt finds the text interfaces only through this method; inheriting them is not enough. The casts
// matter because the result is a void pointer: each base lies at its own address within the
// object, and a bare `this` would be read as the wrong one.
void* EditAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

void EditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    // There is at most one selection, with index 0. The caret may stand before the anchor, so the
    // ends are sorted: anchor 7 and caret 3 are reported as 3 to 7. Without a selection both
    // offsets stay 0.
    if (selectionIndex != 0 || edit()->Anchor() == edit()->Caret()) return;
    *startOffset = ToInt(std::min(edit()->Anchor(), edit()->Caret()));
    *endOffset = ToInt(std::max(edit()->Anchor(), edit()->Caret()));
}

int EditAccessible::selectionCount() const {
    return edit()->Anchor() != edit()->Caret() ? 1 : 0;
}

// The entry has room for one selection, so adding one replaces the current one.
void EditAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void EditAccessible::removeSelection(int selectionIndex) {
    // An empty range at the caret drops the selection and leaves the caret where it is.
    if (selectionIndex == 0) edit()->SelectRange(edit()->Caret(), edit()->Caret());
}

void EditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0) edit()->SelectRange(startOffset, endOffset);
}

int EditAccessible::cursorPosition() const {
    return ToInt(edit()->Caret());
}

void EditAccessible::setCursorPosition(int position) {
    // The empty range also drops any selection.
    edit()->SelectRange(position, position);
}

QString EditAccessible::text(int startOffset, int endOffset) const {
    return edit()->TextRange(startOffset, endOffset);
}

int EditAccessible::characterCount() const {
    return ToInt(edit()->TextLength());
}

// Characters and words are those of the caret keys, in the whole text: a
// letter with its marks is one character. Each is found around the offset,
// so a long text is never walked as a whole. The entry's one line is every
// larger piece.
void EditAccessible::PieceAt(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const {
    const QString& text = edit()->WholeText();
    ::TextRange piece{0, text.size()};
    if (boundaryType == QAccessible::CharBoundary)
        piece = CharacterAt(text, offset);
    else if (boundaryType == QAccessible::WordBoundary)
        piece = WordAt(text, offset);
    *startOffset = ToInt(piece.Start);
    *endOffset = ToInt(piece.End);
}

QString EditAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                     int* endOffset) const {
    // The offsets found are both the caller's result and the range of the text returned.
    PieceAt(offset, boundaryType, startOffset, endOffset);
    return text(*startOffset, *endOffset);
}

QString EditAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                         int* endOffset) const {
    int start = 0;
    int end = 0;
    // Finds the piece around the offset, then the one that holds the position just before its
    // start. In "abc" with offset 2, the character is 2 to 3, so the answer is 1 to 2, "b".
    PieceAt(offset, boundaryType, &start, &end);
    // Nothing precedes the first piece. For lines and larger units this is the case at any offset,
    // since their one piece starts at 0.
    if (start <= 0) {
        *startOffset = *endOffset = 0;
        return {};
    }
    PieceAt(start - 1, boundaryType, startOffset, endOffset);
    return text(*startOffset, *endOffset);
}

QString EditAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                        int* endOffset) const {
    int start = 0;
    int end = 0;
    // An end offset is exclusive, so it is also where the next piece begins. In "abc" with offset
    // 1, the character is 1 to 2 and the answer is 2 to 3, "c".
    PieceAt(offset, boundaryType, &start, &end);
    // After the last piece comes an empty range at the end of the text.
    if (end >= characterCount()) {
        *startOffset = *endOffset = characterCount();
        return {};
    }
    PieceAt(end, boundaryType, startOffset, endOffset);
    return text(*startOffset, *endOffset);
}

QRect EditAccessible::characterRect(int offset) const {
    const QRect rect = edit()->CharacterRectAt(offset);
    // A null rectangle stays null; mapping its corner would give it a place on the screen.
    if (rect.isNull()) return {};
    return QRect(edit()->mapToGlobal(rect.topLeft()), rect.size());
}

int EditAccessible::offsetAtPoint(const QPoint& point) const {
    // Accessibility works in screen coordinates, the entry in its own: this converts inward,
    // characterRect outward.
    return ToInt(edit()->PositionAt(edit()->mapFromGlobal(point)));
}

void EditAccessible::scrollToSubstring(int, int endIndex) {
    // Puts the caret at the end of the substring, which drops any selection; the start is not
    // used.
    edit()->SelectRange(endIndex, endIndex);
}

QString EditAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = offset;
    // Reports no text attributes, for an empty run at the offset.
    return {};
}

void EditAccessible::deleteText(int startOffset, int endOffset) {
    // Replace takes a start and a length: deleting 3 to 7 removes 4 from position 3.
    edit()->Replace(startOffset, endOffset - startOffset, QString());
}

void EditAccessible::insertText(int offset, const QString& text) {
    // Length 0 removes nothing, so the text is only put in.
    edit()->Replace(offset, 0, text);
}

void EditAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    edit()->Replace(startOffset, endOffset - startOffset, text);
}
