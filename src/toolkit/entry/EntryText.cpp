#include "toolkit/entry/EntryText.h"

#include <algorithm>

namespace {

enum class CharClass { Blank, Word, Sign };

CharClass ClassOf(QChar c) {
    if (c.isSpace()) return CharClass::Blank;
    if (c.isLetterOrNumber() || c.isMark() || c.isSurrogate() || c == QLatin1Char('_')) return CharClass::Word;
    return CharClass::Sign;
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
    if (text[position].isHighSurrogate() && position + 1 < text.size() && text[position + 1].isLowSurrogate())
        return position + 2;
    return position + 1;
}

qsizetype PreviousCharacter(const QString& text, qsizetype position) {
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

TextRange WordAt(const QString& text, qsizetype position) {
    if (text.isEmpty()) return {0, 0};
    const qsizetype at = std::clamp<qsizetype>(position, 0, text.size() - 1);
    const CharClass run = ClassOf(text[at]);
    qsizetype start = at;
    qsizetype end = at;
    while (start > 0 && ClassOf(text[start - 1]) == run) --start;
    while (end < text.size() && ClassOf(text[end]) == run) ++end;
    return {start, end};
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
