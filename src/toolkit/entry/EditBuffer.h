#pragma once
// An entry's text with its selection, an input method's unfinished text and
// the undo history, apart from any widget: every edit of an entry is made
// here, in place, so a key costs the same for a text of any length.

#include "toolkit/entry/EditHistory.h"
#include "toolkit/entry/EntryText.h"

#include <QInputMethodEvent>
#include <QList>
#include <QString>
#include <QTextLayout>
#include <algorithm>

// What an edit did, for those who show the text or read it aloud: at
// Position, Removed gave way to Inserted. An edit that only moved the caret
// or the selection holds neither.
struct EditChange {
    qsizetype Position = 0;
    QString Removed;
    QString Inserted;
};

// An input method's text before it is committed, shown at the caret.
struct Composition {
    QString Text;
    int Cursor = 0;                           // within Text
    QList<QTextLayout::FormatRange> Formats;  // positions within Text
};

// Positions are UTF-16 units; none of them splits a surrogate pair.
class EditBuffer {
public:
    EditBuffer();

    const QString& Text() const { return text_; }
    qsizetype Anchor() const { return anchor_; }
    qsizetype Caret() const { return caret_; }
    qsizetype SelectionStart() const { return std::min(anchor_, caret_); }
    qsizetype SelectionEnd() const { return std::max(anchor_, caret_); }
    bool HasSelection() const { return anchor_ != caret_; }
    QString SelectedText() const { return text_.mid(SelectionStart(), SelectionEnd() - SelectionStart()); }
    const Composition& Composing() const { return composition_; }
    const EditHistory& History() const { return history_; }

    // A new text, the caret at its end, no history.
    EditChange SetText(const QString& text);
    // One undo step, or the next part of a typed run; the caret after the new text.
    EditChange Replace(qsizetype position, qsizetype length, const QString& text, EditKind kind = EditKind::Other);
    EditChange ReplaceSelection(const QString& text, EditKind kind = EditKind::Other);
    // Deletes the selection, or else the text between the caret and `to`.
    EditChange DeleteTo(qsizetype to, EditKind kind);
    EditChange Undo();
    EditChange Redo();
    EditChange Select(qsizetype anchor, qsizetype caret);
    EditChange MoveCaret(qsizetype to, bool extend);
    // The next edit starts an undo step of its own (a key that edits nothing, a click).
    void Separate() { history_.Separate(); }

    // An input method's event: its commit, which may replace text around the
    // caret, its unfinished text and the selection it asks for.
    EditChange Compose(const QInputMethodEvent& event);
    // What an input method sees of the text: a window around the caret.
    TextRange SurroundingWindow() const;

private:
    EditChange Apply(const std::optional<TextReplacement>& step);
    // In place; the caret after the new text.
    void ReplaceInText(qsizetype position, qsizetype length, const QString& text);

    QString text_;
    qsizetype anchor_ = 0;
    qsizetype caret_ = 0;
    Composition composition_;
    EditHistory history_;
};
