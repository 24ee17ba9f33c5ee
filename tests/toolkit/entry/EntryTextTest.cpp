// Caret steps, word edges and the drawn form of an entry's text.
#include "toolkit/entry/EntryText.h"

#include <gtest/gtest.h>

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

TEST(EntryTextTest, ControlAndLineBreakingCharactersAreDrawnAsBlanks) {
    const QString text = QStringLiteral("a\nb\tc") + QChar(QChar::LineSeparator) + QChar(0x1B) + QStringLiteral("ä");
    EXPECT_EQ(DisplayPart(text, 0, text.size()), QStringLiteral("a b\tc  ä"));
    EXPECT_EQ(DisplayPart(text, 1, 3), QStringLiteral(" b"));
    EXPECT_EQ(text.size(), 8);  // the text itself keeps them
}

}  // namespace
