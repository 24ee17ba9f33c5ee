// Caret steps, word edges and the drawn form of an entry's text.
#include "toolkit/entry/EntryText.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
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
const QString kClusterTexts[] = {
    QString::fromUtf16(u"e\u0301\u0323x"),                               // e, acute, dot below; x
    QString::fromUtf16(u"1\U0001F6002"),                                 // a surrogate pair between digits
    QString::fromUtf16(u"\U0001F469\u200D\U0001F469\u200D\U0001F467!"),  // a family joined by ZWJ
    QString::fromUtf16(
        u"\U0001F44D\U0001F3FD\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7"),  // thumbs up, skin tone; two flags
    QString::fromUtf16(u"1\uFE0F\u20E3 \r\n"),                             // a keycap, a blank, CR LF
    QString::fromUtf16(u",\u0301 a\u0308"),  // marks on a comma and on a letter after a blank
};

// The piece of a text that a function finds at a position.
struct PieceCase {
    const QString& text;
    qsizetype position;
    TextRange piece;
};

void ExpectPieces(TextRange (*pieceAt)(const QString&, qsizetype), std::initializer_list<PieceCase> cases) {
    for (const PieceCase& c : cases) {
        const TextRange piece = pieceAt(c.text, c.position);
        const std::string where =
            c.text.left(20).toStdString() + " (" + std::to_string(c.text.size()) + ") at " + std::to_string(c.position);
        EXPECT_EQ(piece.Start, c.piece.Start) << where;
        EXPECT_EQ(piece.End, c.piece.End) << where;
    }
}

TEST(EntryTextTest, TheCharacterAtAPositionIsTheOneTheCaretKeysStepOver) {
    const QString(&t)[6] = kClusterTexts;
    // clang-format off
    ExpectPieces(CharacterAt, {
        {t[0], 0, {0, 3}},   {t[0], 1, {0, 3}},  {t[0], 2, {0, 3}},  {t[0], 3, {3, 4}},  {t[0], 4, {4, 4}},
        {t[0], 99, {4, 4}},  {t[0], -3, {0, 3}}, {t[1], 2, {1, 3}},  {t[2], 5, {0, 8}},  {t[2], 8, {8, 9}},
        {t[3], 3, {0, 4}},   {t[3], 4, {4, 8}},  {t[3], 11, {8, 12}}, {t[4], 2, {0, 3}}, {t[4], 5, {4, 6}},
        {t[5], 1, {0, 2}},   {t[5], 4, {3, 5}},
    });
    // clang-format on
    // Read one after another, the characters end where the Right key stops.
    for (const QString& text : kClusterTexts) {
        std::vector<qsizetype> ends{0};
        std::vector<qsizetype> stops{0};
        while (ends.back() < text.size()) ends.push_back(CharacterAt(text, ends.back()).End);
        while (stops.back() < text.size()) stops.push_back(NextCharacter(text, stops.back()));
        EXPECT_EQ(ends, stops) << text.toStdString();
    }
}

TEST(EntryTextTest, AWordIsARunOfWholeCharactersOfOneKind) {
    const QString(&t)[6] = kClusterTexts;
    const QString emoji = QString::fromUtf16(u"ab\U0001F600cd e");
    ExpectPieces(WordAt, {
                             {t[0], 1, {0, 4}},  // the marks belong to the word
                             {t[5], 1, {0, 2}},  // a mark on a comma is punctuation with it
                             {t[5], 2, {2, 3}},
                             {t[5], 4, {3, 5}},
                             {t[4], 5, {3, 6}},  // a blank and CR LF
                             {emoji, 3, {0, 6}},
                         });
}

// A run of 3,000 characters comes in pieces that end at every 1024th
// position, or at the character that holds it.
TEST(EntryTextTest, ALongRunComesInPiecesOfBoundedLength) {
    const QString digits(3000, QLatin1Char('5'));
    const QString marked =
        QString(1023, QLatin1Char('a')) + QString::fromUtf16(u"e\u0301") + QString(1976, QLatin1Char('a'));
    ExpectPieces(WordAt, {
                             {digits, 0, {0, 1024}},
                             {digits, 1023, {0, 1024}},
                             {digits, 1024, {1024, 2048}},
                             {digits, 2999, {2048, 3000}},
                             {marked, 1022, {0, 1023}},
                             {marked, 1024, {1023, 2048}},
                             {marked, 2048, {2048, 3001}},
                         });
}

TEST(EntryTextTest, ControlAndLineBreakingCharactersAreDrawnAsBlanks) {
    const QString text = QStringLiteral("a\nb\tc") + QChar(QChar::LineSeparator) + QChar(0x1B) + QStringLiteral("ä");
    EXPECT_EQ(DisplayPart(text, 0, text.size()), QStringLiteral("a b\tc  ä"));
    EXPECT_EQ(DisplayPart(text, 1, 3), QStringLiteral(" b"));
    EXPECT_EQ(text.size(), 8);  // the text itself keeps them
}

}  // namespace
