#include "toolkit/entry/EntryText.h"

#include <QStringView>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <string_view>

namespace {

// The signs that end a word for the line edit's word steps; every other
// character that is not a blank belongs to a word.
constexpr char16_t kWordSeparators[] = u".,?!@#$:;-<>[](){}=/+%&^*'\"`~|\\";

enum class CharClass { Blank, Word, Separator };

CharClass ClassOf(QChar c) {
    if (c.isSpace()) return CharClass::Blank;
    if (std::u16string_view(kWordSeparators).find(c.unicode()) != std::u16string_view::npos)
        return CharClass::Separator;
    return CharClass::Word;
}

// Characters looked at on each side of a position for the edge of the
// character there; no letter with its marks that anyone types is longer.
constexpr qsizetype kClusterReach = 64;

qsizetype CharacterEdge(const QString& text, qsizetype position, bool forward) {
    const qsizetype start = std::max<qsizetype>(0, position - kClusterReach);
    const qsizetype end = std::min(text.size(), position + kClusterReach);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, QStringView(text).mid(start, end - start));
    finder.setPosition(position - start);
    const qsizetype edge = forward ? finder.toNextBoundary() : finder.toPreviousBoundary();
    if (edge < 0) return forward ? end : start;
    return start + edge;
}

// The caret's stop at or before a position, looked for as CharacterEdge does.
qsizetype CharacterStop(const QString& text, qsizetype position) {
    const qsizetype start = std::max<qsizetype>(0, position - kClusterReach);
    const qsizetype end = std::min(text.size(), position + kClusterReach);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, QStringView(text).mid(start, end - start));
    finder.setPosition(position - start);
    if (finder.isAtBoundary()) return position;
    const qsizetype edge = finder.toPreviousBoundary();
    return edge < 0 ? start : start + edge;
}

// A run of one kind longer than this comes in pieces.
constexpr qsizetype kWordPiece = 1024;

// Where the pieces of long runs begin: at the character that holds the position.
qsizetype PieceStart(const QString& text, qsizetype position) {
    return position >= text.size() ? text.size() : CharacterAt(text, position).Start;
}

}  // namespace

qsizetype CharacterStart(const QString& text, qsizetype position) {
    position = std::clamp<qsizetype>(position, 0, text.size());
    if (position > 0 && position < text.size() && text[position].isLowSurrogate() &&
        text[position - 1].isHighSurrogate())
        return position - 1;
    return position;
}

qsizetype NextCharacter(const QString& text, qsizetype position) {
    if (position >= text.size()) return text.size();
    return CharacterEdge(text, std::max<qsizetype>(position, 0), true);
}

qsizetype PreviousCharacter(const QString& text, qsizetype position) {
    if (position <= 0) return 0;
    return CharacterEdge(text, std::min(position, text.size()), false);
}

qsizetype PreviousCodePoint(const QString& text, qsizetype position) {
    if (position <= 0) return 0;
    if (text[position - 1].isLowSurrogate() && position >= 2 && text[position - 2].isHighSurrogate())
        return position - 2;
    return position - 1;
}

qsizetype NextWordStart(const QString& text, qsizetype position) {
    qsizetype i = std::clamp<qsizetype>(position, 0, text.size());
    if (i < text.size() && ClassOf(text[i]) != CharClass::Blank) {
        const CharClass run = ClassOf(text[i]);
        while (i < text.size() && ClassOf(text[i]) == run) ++i;
    }
    while (i < text.size() && ClassOf(text[i]) == CharClass::Blank) ++i;
    return i;
}

qsizetype PreviousWordStart(const QString& text, qsizetype position) {
    qsizetype i = std::clamp<qsizetype>(position, 0, text.size());
    while (i > 0 && ClassOf(text[i - 1]) == CharClass::Blank) --i;
    if (i > 0) {
        const CharClass run = ClassOf(text[i - 1]);
        while (i > 0 && ClassOf(text[i - 1]) == run) --i;
    }
    return i;
}

TextRange WordToSelectAt(const QString& text, qsizetype position) {
    const qsizetype at = std::clamp<qsizetype>(position, 0, text.size());
    const qsizetype start = PreviousWordStart(text, std::min(at + 1, text.size()));
    qsizetype end = NextWordStart(text, start);
    while (end > at && text[end - 1].isSpace()) --end;
    return {start, end};
}

TextRange CharacterAt(const QString& text, qsizetype position) {
    position = std::clamp<qsizetype>(position, 0, text.size());
    if (position == text.size()) return {position, position};
    TextRange character{CharacterStop(text, position), 0};
    character.End = NextCharacter(text, character.Start);
    // Only a cluster longer than the keys look (no one types such) can end
    // before the position; the keys take it in pieces, and so does this.
    while (character.End <= position) character = {character.End, NextCharacter(text, character.End)};
    return character;
}

TextRange WordAt(const QString& text, qsizetype position) {
    if (text.isEmpty()) return {0, 0};
    const TextRange here = CharacterAt(text, std::min(position, text.size() - 1));
    // The piece of the text between two cuts that holds the character; one
    // that holds a cut begins the piece after it.
    qsizetype piece = here.Start / kWordPiece;
    qsizetype high = PieceStart(text, (piece + 1) * kWordPiece);
    if (high <= here.Start) {
        ++piece;
        high = PieceStart(text, (piece + 1) * kWordPiece);
    }
    const qsizetype low = PieceStart(text, piece * kWordPiece);

    const CharClass kind = ClassOf(text[here.Start]);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, QStringView(text).mid(low, high - low));
    TextRange word = here;
    finder.setPosition(word.Start - low);
    for (qsizetype before = finder.toPreviousBoundary(); before >= 0 && ClassOf(text[low + before]) == kind;
         before = finder.toPreviousBoundary())
        word.Start = low + before;
    finder.setPosition(word.End - low);
    while (word.End < high && ClassOf(text[word.End]) == kind) {
        const qsizetype after = finder.toNextBoundary();
        if (after < 0) break;
        word.End = low + after;
    }
    return word;
}

QString DisplayPart(const QString& text, qsizetype start, qsizetype end) {
    QString part = text.mid(start, end - start);
    for (QChar& c : part) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != 0x09) || c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
            c == QChar::ObjectReplacementCharacter)
            c = QLatin1Char(' ');
    }
    return part;
}
