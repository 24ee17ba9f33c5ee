#pragma once
// What the keys and the context menu of an entry do to its text, as a line
// edit's keys and menu do, with the clipboard.

#include "toolkit/entry/EditBuffer.h"

#include <QClipboard>
#include <optional>

class QKeyEvent;

// The entries of the context menu, in its order.
enum class EditCommand { Undo, Redo, Cut, Copy, Paste, Delete, SelectAll };

EditChange RunCommand(EditBuffer& buffer, EditCommand command);
// Whether the command would do anything: the menu shows the others greyed.
bool CanRun(const EditBuffer& buffer, EditCommand command);

// The key's edit, caret step or clipboard command; none for a key that a
// line edit leaves to its parent (Enter, Escape, Up, Down, a lone modifier).
std::optional<EditChange> EditByKey(EditBuffer& buffer, const QKeyEvent& key);

// Pastes over the selection: one undo step.
EditChange Paste(EditBuffer& buffer, QClipboard::Mode mode);
void Copy(const EditBuffer& buffer, QClipboard::Mode mode);
