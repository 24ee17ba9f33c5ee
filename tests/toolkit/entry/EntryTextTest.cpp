// Caret steps, word edges and the drawn form of an entry's text.
#include "toolkit/entry/EntryText.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct WordCase {
    const char* text;
    qsizetype from;
    qsizetype next;
    qsizetype previous;
};

TEST(EntryTextTest, WordStepsSkipBlanksAndStopAtSigns) {
    const WordCase cases[] = {
        {"11,5 km", 0, 2, 0}, {"11,5 km", 2, 3, 0}, {"11,5 km", 4, 5, 3}, {"11,5 km", 7, 7, 5},
        {"  abc", 0, 2, 0},   {"abc  ", 1, 5, 0},   {"", 0, 0, 0},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(NextWordStart(text, c.from), c.next) << c.text << " from " << c.from;
        EXPECT_EQ(PreviousWordStart(text, c.from), c.previous) << c.text << " from " << c.from;
    }
}

TEST(EntryTextTest, TheWordAroundAPositionIsARunOfOneKind) {
    const QString text = QStringLiteral("12,5  kg");
    EXPECT_EQ(WordAt(text, 0).Start, 0);
    EXPECT_EQ(WordAt(text, 1).End, 2);
    EXPECT_EQ(WordAt(text, 2).Start, 2);
    EXPECT_EQ(WordAt(text, 2).End, 3);
    EXPECT_EQ(WordAt(text, 4).Start, 4);
    EXPECT_EQ(WordAt(text, 4).End, 6);
    EXPECT_EQ(WordAt(text, 99).Start, 6);  // past the end: the last word
    EXPECT_EQ(WordAt(QString(), 0).End, 0);
}

TEST(EntryTextTest, ASurrogatePairIsOneCharacter) {
    const QString text = QStringLiteral("1") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("2");
    ASSERT_EQ(text.size(), 4);
    EXPECT_EQ(NextCharacter(text, 1), 3);
    EXPECT_EQ(PreviousCharacter(text, 3), 1);
    EXPECT_EQ(CharacterStart(text, 2), 1);
    EXPECT_EQ(CharacterStart(text, 3), 3);
    EXPECT_EQ(NextCharacter(text, 4), 4);
    EXPECT_EQ(PreviousCharacter(text, 0), 0);
    EXPECT_EQ(CharacterStart(text, -5), 0);
    EXPECT_EQ(CharacterStart(text, 99), 4);
}

// Characters as they are seen: a letter with its marks, a surrogate pair, an
// emoji sequence, a flag, a keycap, CR LF.
const char16_t* const kClusterTexts[] = {
    u"e\u0301\u0323x",  // e, acute, dot below; x
    u"1\U0001F600"
    u"2",                                                             // a surrogate pair between digits
    u"\U0001F469\u200D\U0001F469\u200D\U0001F467!",                   // a family joined by ZWJ
    u"\U0001F44D\U0001F3FD\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7",  // thumbs up, skin tone; two flags
    u"1\uFE0F\u20E3 \r\n",                                            // a keycap, a blank, CR LF
    u",\u0301 a\u0308",                                               // marks on a comma and on a letter after a blank
};

std::vector<qsizetype> StopsRightward(const QString& text) {
    std::vector<qsizetype> stops{0};
    while (stops.back() < text.size()) stops.push_back(NextCharacter(text, stops.back()));
    return stops;
}

TEST(EntryTextTest, TheCharacterAtAPositionIsTheOneTheCaretKeysStepOver) {
    struct CharacterCase {
        const char16_t* text;
        qsizetype position;
        TextRange character;
    };
    const CharacterCase cases[] = {
        {kClusterTexts[0], 0, {0, 3}}, {kClusterTexts[0], 1, {0, 3}},  {kClusterTexts[0], 2, {0, 3}},
        {kClusterTexts[0], 3, {3, 4}}, {kClusterTexts[0], 4, {4, 4}},  {kClusterTexts[0], 99, {4, 4}},
        {kClusterTexts[1], 2, {1, 3}}, {kClusterTexts[2], 5, {0, 8}},  {kClusterTexts[2], 8, {8, 9}},
        {kClusterTexts[3], 3, {0, 4}}, {kClusterTexts[3], 4, {4, 8}},  {kClusterTexts[3], 11, {8, 12}},
        {kClusterTexts[4], 2, {0, 3}}, {kClusterTexts[4], 5, {4, 6}},  {kClusterTexts[5], 1, {0, 2}},
        {kClusterTexts[5], 4, {3, 5}}, {kClusterTexts[0], -3, {0, 3}},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const TextRange character = CharacterAt(text, c.position);
        EXPECT_EQ(character.Start, c.character.Start) << text.toStdString() << " at " << c.position;
        EXPECT_EQ(character.End, c.character.End) << text.toStdString() << " at " << c.position;
    }
    // Read one after another, the characters end where the Right key stops.
    for (const char16_t* cluster : kClusterTexts) {
        const QString text = QString::fromUtf16(cluster);
        std::vector<qsizetype> ends{0};
        while (ends.back() < text.size()) ends.push_back(CharacterAt(text, ends.back()).End);
        EXPECT_EQ(ends, StopsRightward(text)) << text.toStdString();
    }
}

TEST(EntryTextTest, AWordIsARunOfWholeCharactersOfOneKind) {
    struct WordCase {
        const char16_t* text;
        qsizetype position;
        TextRange word;
    };
    const WordCase cases[] = {
        {kClusterTexts[0], 1, {0, 4}},  // the marks belong to the word
        {kClusterTexts[5], 1, {0, 2}},  // a mark on a comma is punctuation with it
        {kClusterTexts[5], 2, {2, 3}},    {kClusterTexts[5], 4, {3, 5}},
        {kClusterTexts[4], 5, {3, 6}},  // a blank and CR LF
        {u"ab\U0001F600cd e", 3, {0, 6}},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const TextRange word = WordAt(text, c.position);
        EXPECT_EQ(word.Start, c.word.Start) << text.toStdString() << " at " << c.position;
        EXPECT_EQ(word.End, c.word.End) << text.toStdString() << " at " << c.position;
    }
}

// A run of 3,000 characters comes in pieces that end at every 1024th
// position, or at the character that holds it.
TEST(EntryTextTest, ALongRunComesInPiecesOfBoundedLength) {
    const QString digits(3000, QLatin1Char('5'));
    const QString marked =
        QString(1023, QLatin1Char('a')) + QStringLiteral(u"e\u0301") + QString(1976, QLatin1Char('a'));
    struct PieceCase {
        const QString* text;
        qsizetype position;
        TextRange piece;
    };
    const PieceCase cases[] = {
        {&digits, 0, {0, 1024}},       {&digits, 1023, {0, 1024}}, {&digits, 1024, {1024, 2048}},
        {&digits, 2999, {2048, 3000}}, {&marked, 1022, {0, 1023}}, {&marked, 1024, {1023, 2048}},
        {&marked, 2048, {2048, 3001}},
    };
    for (const auto& c : cases) {
        const TextRange piece = WordAt(*c.text, c.position);
        EXPECT_EQ(piece.Start, c.piece.Start) << c.text->size() << " at " << c.position;
        EXPECT_EQ(piece.End, c.piece.End) << c.text->size() << " at " << c.position;
    }
}

TEST(EntryTextTest, ControlAndLineBreakingCharactersAreDrawnAsBlanks) {
    const QString text = QStringLiteral("a\nb\tc") + QChar(QChar::LineSeparator) + QChar(0x1B) + QStringLiteral("ä");
    EXPECT_EQ(DisplayPart(text, 0, text.size()), QStringLiteral("a b\tc  ä"));
    EXPECT_EQ(DisplayPart(text, 1, 3), QStringLiteral(" b"));
    EXPECT_EQ(text.size(), 8);  // the text itself keeps them
}

}  // namespace
