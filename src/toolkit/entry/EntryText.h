#pragma once
// Caret steps and word edges in an entry's text; the text as it is drawn.

#include <QString>

// One step over a whole character: a surrogate pair is never split.
qsizetype NextCharacter(const QString& text, qsizetype position);
qsizetype PreviousCharacter(const QString& text, qsizetype position);
// The position itself, or the one before it when it falls inside a surrogate pair.
qsizetype CharacterStart(const QString& text, qsizetype position);

// Ctrl+Right lands at the start of the next word, Ctrl+Left at the start of
// this or the previous one; blanks between words are skipped.
qsizetype NextWordStart(const QString& text, qsizetype position);
qsizetype PreviousWordStart(const QString& text, qsizetype position);
// The word (or run of blanks, or of other signs) around a position: a double click selects it.
struct TextRange {
    qsizetype Start;
    qsizetype End;
};
TextRange WordAt(const QString& text, qsizetype position);

// Characters [start, end) as drawn: control and line-breaking characters show as blanks.
QString DisplayPart(const QString& text, qsizetype start, qsizetype end);
