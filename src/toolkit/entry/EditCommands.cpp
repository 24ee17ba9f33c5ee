/*
 * Turns key presses and menu commands into edits of an EditBuffer, and hands back the EditChange
 * that the entry shows. EditByKey tries a key against the caret table, the command table and the
 * delete table, then as whole-line deletion, Backspace and typed text, and the first match wins.
 * RunCommand carries out the commands for both the keys and the context menu, while CanRun tells
 * the menu which of them to enable. The clipboard is reached through Copy and Paste, which the
 * entry's mouse handling also calls for the primary selection.
 */
#include "toolkit/entry/EditCommands.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>

namespace {

// Where a caret key takes the caret from where it stands.
using CaretStep = qsizetype (*)(const QString& text, qsizetype caret);
constexpr CaretStep kToStart = [](const QString&, qsizetype) { return qsizetype{0}; };
constexpr CaretStep kToEnd = [](const QString& text, qsizetype) { return text.size(); };

// A caret key alone moves the caret; with Shift it extends the selection.
struct CaretKey {
    QKeySequence::StandardKey move;
    QKeySequence::StandardKey select;
    CaretStep step;
};

// The entry has a single line, so the start and end of line, block and document share one step
// each.
constexpr CaretKey kCaretKeys[] = {
    {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, NextCharacter},
    {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, PreviousCharacter},
    {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, kToStart},
    {QKeySequence::MoveToStartOfBlock, QKeySequence::SelectStartOfBlock, kToStart},
    {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument, kToStart},
    {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, kToEnd},
    {QKeySequence::MoveToEndOfBlock, QKeySequence::SelectEndOfBlock, kToEnd},
    {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, kToEnd},
    {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, NextWordStart},
    {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord, PreviousWordStart},
};

struct CommandKey {
    QKeySequence::StandardKey key;
    EditCommand command;
};

constexpr CommandKey kCommandKeys[] = {
    {QKeySequence::Undo, EditCommand::Undo},   {QKeySequence::Redo, EditCommand::Redo},
    {QKeySequence::Paste, EditCommand::Paste}, {QKeySequence::SelectAll, EditCommand::SelectAll},
    {QKeySequence::Copy, EditCommand::Copy},   {QKeySequence::Cut, EditCommand::Cut},
};

// The keys that delete up to where a caret key would go, when nothing is selected.
struct DeleteKey {
    QKeySequence::StandardKey key;
    CaretStep to;
};

constexpr DeleteKey kDeleteKeys[] = {
    {QKeySequence::Delete, NextCharacter},
    {QKeySequence::DeleteEndOfWord, NextWordStart},
    {QKeySequence::DeleteStartOfWord, PreviousWordStart},
    {QKeySequence::DeleteEndOfLine, kToEnd},
};

// A key that types its text, as the line edit takes it: printable, and not a Ctrl combination.
bool TypesText(const QKeyEvent& event) {
    // The keypad flag is dropped so that Ctrl with a keypad key still counts as Ctrl. The
    // comparison is exact because Ctrl+Alt, which is how AltGr can arrive, must still be able to
    // type.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) return false;
    const QString text = event.text();
    // Half of a surrogate pair is not printable on its own, so a character that arrives as two
    // units needs the surrogate test. Tab is a control character and is let in by name.
    return !text.isEmpty() &&
           (text.front().isPrint() || text.front().isSurrogate() || text.front() == QLatin1Char('\t'));
}

bool IsBackspace(const QKeyEvent& event) {
    return event.key() == Qt::Key_Backspace && !event.modifiers().testFlag(Qt::ControlModifier);
}

// Typing, Backspace and Delete at the caret join the step before them; any
// other key ends the typed run.
EditKind KindOfKey(const QKeyEvent& event) {
    if (IsBackspace(event)) return EditKind::Backspace;
    if (event.matches(QKeySequence::Delete)) return EditKind::DeleteForward;
    if (TypesText(event)) return EditKind::Typing;
    return EditKind::Other;
}

bool SupportsSelection() {
    return QGuiApplication::clipboard()->supportsSelection();
}

}  // namespace

EditChange RunCommand(EditBuffer& buffer, EditCommand command) {
    switch (command) {
    case EditCommand::Undo:
        return buffer.Undo();
    case EditCommand::Redo:
        return buffer.Redo();
    case EditCommand::Cut:
        // The copy must come first, as the replacement ends the selection. With nothing selected,
        // neither call changes anything.
        Copy(buffer, QClipboard::Clipboard);
        return buffer.ReplaceSelection(QString());
    case EditCommand::Copy:
        Copy(buffer, QClipboard::Clipboard);
        return {};
    case EditCommand::Paste:
        return Paste(buffer, QClipboard::Clipboard);
    case EditCommand::Delete:
        return buffer.ReplaceSelection(QString());
    case EditCommand::SelectAll:
        return buffer.Select(0, buffer.Text().size());
    }
    return {};
}

bool CanRun(const EditBuffer& buffer, EditCommand command) {
    switch (command) {
    case EditCommand::Undo:
        return buffer.History().CanUndo();
    case EditCommand::Redo:
        return buffer.History().CanRedo();
    case EditCommand::Cut:
    case EditCommand::Copy:
    case EditCommand::Delete:
        return buffer.HasSelection();
    case EditCommand::Paste:
        return !QGuiApplication::clipboard()->text().isEmpty();
    case EditCommand::SelectAll:
        // Compares the ordered ends, so a selection made backwards counts as well; an empty text
        // gives 0 and 0 and leaves the command disabled.
        return buffer.SelectionStart() != 0 || buffer.SelectionEnd() != buffer.Text().size();
    }
    return false;
}

std::optional<EditChange> EditByKey(EditBuffer& buffer, const QKeyEvent& key) {
    const EditKind kind = KindOfKey(key);
    // Done before any matching, so even a key that ends in nullopt closes the typed run.
    if (kind == EditKind::Other) buffer.Separate();
    const QString& text = buffer.Text();
    for (const CaretKey& caretKey : kCaretKeys) {
        const bool extend = key.matches(caretKey.select);
        if (!extend && !key.matches(caretKey.move)) continue;
        // With extend the anchor stays: anchor 2 and caret 5 become 2 and 6 after a step of one
        // unit. Without it both land on the target.
        EditChange change = buffer.MoveCaret(caretKey.step(text, buffer.Caret()), extend);
        if (extend && SupportsSelection()) Copy(buffer, QClipboard::Selection);
        return change;
    }
    for (const CommandKey& commandKey : kCommandKeys)
        if (key.matches(commandKey.key)) return RunCommand(buffer, commandKey.command);
    // A selection is deleted in place of the computed range. Only plain Delete carries a kind that
    // can join the previous step; word and line deletions stand alone in the history.
    for (const DeleteKey& deleteKey : kDeleteKeys)
        if (key.matches(deleteKey.key)) return buffer.DeleteTo(deleteKey.to(text, buffer.Caret()), kind);
    if (key.matches(QKeySequence::DeleteCompleteLine)) return buffer.Replace(0, text.size(), QString());
    if (IsBackspace(key)) return buffer.DeleteTo(PreviousCodePoint(text, buffer.Caret()), kind);
    // Comes last so that shortcuts win over text. A character typed over a selection starts a new
    // undo step, which the following characters can join.
    if (TypesText(key)) return buffer.ReplaceSelection(key.text(), kind);
    // Differs from an empty EditChange, which means the key was handled: on nullopt the entry
    // ignores the event.
    return std::nullopt;
}

// The kind is left at Other, so a paste neither joins a typed run nor lets later typing join it.
EditChange Paste(EditBuffer& buffer, QClipboard::Mode mode) {
    return buffer.ReplaceSelection(QGuiApplication::clipboard()->text(mode));
}

// Without a selection the clipboard keeps what it holds.
void Copy(const EditBuffer& buffer, QClipboard::Mode mode) {
    if (buffer.HasSelection()) QGuiApplication::clipboard()->setText(buffer.SelectedText(), mode);
}
