#pragma once
// Caret steps and word edges in an entry's text, where a line edit has them;
// the text as it is drawn.

#include <QString>

// One step over a character as it is seen: a letter with its accents, a
// surrogate pair. The caret keys and Delete take such steps.
qsizetype NextCharacter(const QString& text, qsizetype position);
qsizetype PreviousCharacter(const QString& text, qsizetype position);
// One step back over a code point: Backspace takes an accent off its letter.
qsizetype PreviousCodePoint(const QString& text, qsizetype position);
// The position itself, or the one before it when it falls inside a surrogate pair.
qsizetype CharacterStart(const QString& text, qsizetype position);

// Ctrl+Right lands at the start of the next word, Ctrl+Left at the start of
// this or the previous one; blanks between words are skipped, and a run of
// punctuation counts as a word.
qsizetype NextWordStart(const QString& text, qsizetype position);
qsizetype PreviousWordStart(const QString& text, qsizetype position);

struct TextRange {
    qsizetype Start;
    qsizetype End;
};
// What a double click selects: the word at or before the position, without
// the blanks after it.
TextRange WordToSelectAt(const QString& text, qsizetype position);
// The character that holds a position, from the caret's stop at or before
// it to the next one: what a screen reader reads as one character. At or past
// the end, the empty range there.
TextRange CharacterAt(const QString& text, qsizetype position);
// The run of whole characters of one kind (word, blanks or punctuation, as
// the word steps class them) that holds a position, or the last one past the
// end. A long run comes in pieces that end at the characters holding each
// 1024th position, so its length costs nothing.
TextRange WordAt(const QString& text, qsizetype position);

// Characters [start, end) as drawn: control and line-breaking characters show as blanks.
QString DisplayPart(const QString& text, qsizetype start, qsizetype end);
