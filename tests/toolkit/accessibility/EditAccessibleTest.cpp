// The pieces of an entry's text that a screen reader asks for: characters as
// the caret keys step over them, words of whole characters, the one line; on
// short texts and at both ends of a 10 MB one.
#include "support/AccessibleQuery.h"
#include "toolkit/entry/Edit.h"

#include <QAccessible>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Range {
    int start;
    int end;
};

class EditAccessibleTest : public testing::Test {
protected:
    EditAccessibleTest() : entry_(std::make_unique<TEdit>(nullptr)) { entry_->show(); }

    QAccessibleTextInterface* Reading() { return Interface(entry_.get())->textInterface(); }

    std::unique_ptr<TEdit> entry_;
};

// What is read around an offset, and the text read is that range's.
Range At(QAccessibleTextInterface* reading, int offset, QAccessible::TextBoundaryType type, const QString& text) {
    Range range{-1, -1};
    const QString read = reading->textAtOffset(offset, type, &range.start, &range.end);
    EXPECT_EQ(read, text.mid(range.start, range.end - range.start));
    return range;
}

Range Before(QAccessibleTextInterface* reading, int offset, QAccessible::TextBoundaryType type) {
    Range range{-1, -1};
    reading->textBeforeOffset(offset, type, &range.start, &range.end);
    return range;
}

Range After(QAccessibleTextInterface* reading, int offset, QAccessible::TextBoundaryType type) {
    Range range{-1, -1};
    reading->textAfterOffset(offset, type, &range.start, &range.end);
    return range;
}

void ExpectRange(Range seen, Range expected, const std::string& what) {
    EXPECT_EQ(seen.start, expected.start) << what;
    EXPECT_EQ(seen.end, expected.end) << what;
}

TEST_F(EditAccessibleTest, PiecesAroundAnOffsetAreWholeCharacters) {
    struct PieceCase {
        const char16_t* text;
        QAccessible::TextBoundaryType type;
        int offset;
        Range at;
        Range before;
        Range after;
    };
    constexpr auto Char = QAccessible::CharBoundary;
    constexpr auto Word = QAccessible::WordBoundary;
    const PieceCase cases[] = {
        // e with acute and dot below: one character wherever it is asked for.
        {u"e\u0301\u0323x", Char, 0, {0, 3}, {0, 0}, {3, 4}},
        {u"e\u0301\u0323x", Char, 2, {0, 3}, {0, 0}, {3, 4}},
        {u"e\u0301\u0323x", Char, 3, {3, 4}, {0, 3}, {4, 4}},
        {u"a\U0001F600b", Char, 2, {1, 3}, {0, 1}, {3, 4}},
        {u"x\U0001F469\u200D\U0001F469\u200D\U0001F467", Char, 4, {1, 9}, {0, 1}, {9, 9}},
        {u"\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7", Char, 5, {4, 8}, {0, 4}, {8, 8}},
        {u"7\U0001F44D\U0001F3FD", Char, 3, {1, 5}, {0, 1}, {5, 5}},
        // Words: runs of whole characters; a mark goes with the comma it is on.
        {u"12,5\u0301 km", Word, 4, {3, 5}, {2, 3}, {5, 6}},
        {u"1,\u0301 5", Word, 2, {1, 3}, {0, 1}, {3, 4}},
        {u"\U0001F600\U0001F600 a", Word, 1, {0, 4}, {0, 0}, {4, 5}},
        // The one line is the whole text.
        {u"e\u0301\u0323 km", QAccessible::LineBoundary, 2, {0, 6}, {0, 0}, {6, 6}},
        {u"e\u0301\u0323 km", QAccessible::SentenceBoundary, 5, {0, 6}, {0, 0}, {6, 6}},
    };
    for (const PieceCase& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        entry_->SetText(text.toStdString());
        const std::string what = text.toStdString() + " at " + std::to_string(c.offset) + ", boundary " +
                                 std::to_string(static_cast<int>(c.type));
        ExpectRange(At(Reading(), c.offset, c.type, text), c.at, what);
        ExpectRange(Before(Reading(), c.offset, c.type), c.before, "before: " + what);
        ExpectRange(After(Reading(), c.offset, c.type), c.after, "after: " + what);
    }
}

// Character after character, a screen reader stops where the Right key does.
TEST_F(EditAccessibleTest, ReadCharacterByCharacterItStopsWhereTheRightKeyDoes) {
    for (const char16_t* cluster : {u"e\u0301\u0323x", u"a\U0001F600b\U0001F469\u200D\U0001F467",
                                    u"\U0001F1E9\U0001F1EA1\uFE0F\u20E3 \r\n,\u0301"}) {
        const QString text = QString::fromUtf16(cluster);
        entry_->SetText(text.toStdString());
        entry_->SelectRange(0, 0);
        std::vector<int> keyStops{0};
        while (keyStops.back() < text.size()) {
            QTest::keyClick(entry_.get(), Qt::Key_Right);
            if (entry_->Caret() == keyStops.back()) break;
            keyStops.push_back(static_cast<int>(entry_->Caret()));
        }
        std::vector<int> readStops{0};
        for (Range next = At(Reading(), 0, QAccessible::CharBoundary, text); next.end > readStops.back();
             next = After(Reading(), next.start, QAccessible::CharBoundary))
            readStops.push_back(next.end);
        EXPECT_EQ(readStops, keyStops) << text.toStdString();
    }
}

// 10 MB of digits with a marked letter before and a ZWJ sequence after: the
// pieces at both ends, the word a piece of the long run.
TEST_F(EditAccessibleTest, ATenMegabyteTextIsReadAtItsEnds) {
    const QString family = QString::fromUtf16(u"\U0001F469\u200D\U0001F469\u200D\U0001F467");
    const QString text = QString::fromUtf16(u"e\u0301\u0323") + QString(10'000'000, QLatin1Char('5')) + family;
    const int size = static_cast<int>(text.size());
    entry_->SetText(text.toStdString());
    QAccessibleTextInterface* reading = Reading();
    ASSERT_EQ(reading->characterCount(), size);
    ExpectRange(At(reading, 1, QAccessible::CharBoundary, text), {0, 3}, "first character");
    ExpectRange(After(reading, 0, QAccessible::CharBoundary), {3, 4}, "second character");
    ExpectRange(At(reading, size - 1, QAccessible::CharBoundary, text), {size - 8, size}, "last character");
    ExpectRange(Before(reading, size - 8, QAccessible::CharBoundary), {size - 9, size - 8}, "last digit");
    ExpectRange(At(reading, size, QAccessible::CharBoundary, text), {size, size}, "the end");
    ExpectRange(At(reading, 2, QAccessible::WordBoundary, text), {0, 1024}, "first piece of the word");
    ExpectRange(At(reading, size - 1, QAccessible::WordBoundary, text), {9'999'360, size}, "last piece of the word");
    ExpectRange(At(reading, size / 2, QAccessible::LineBoundary, text), {0, size}, "the line");
}

}  // namespace
