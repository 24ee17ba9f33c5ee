// The entry's undo history on plain strings: steps, typed runs, the bounds.
#include "toolkit/entry/EditHistory.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The text and history of an entry without the widget: every edit goes
// through Apply, which records it the way the entry does.
struct Session {
    QString text;
    EditHistory history{200, 1 << 20};

    void Apply(qsizetype position, qsizetype length, const QString& inserted, EditKind kind = EditKind::Other) {
        history.Record(position, text.mid(position, length), inserted.size(), kind);
        text.replace(position, length, inserted);
    }
    void Type(const QString& characters) {
        for (QChar c : characters) Apply(text.size(), 0, QString(c), EditKind::Typing);
    }
    bool Undo() { return Take(history.Undo(text)); }
    bool Redo() { return Take(history.Redo(text)); }
    bool Take(const std::optional<TextReplacement>& step) {
        if (step) text.replace(step->Position, step->Length, step->Text);
        return step.has_value();
    }
};

TEST(EditHistoryTest, ATypedRunIsOneStepAndACaretMoveEndsIt) {
    Session s{QStringLiteral("11,5")};
    s.Type("07");
    s.history.Separate();
    s.Type("9");
    EXPECT_EQ(s.text, "11,5079");
    EXPECT_TRUE(s.Undo());
    EXPECT_EQ(s.text, "11,507");
    EXPECT_TRUE(s.Undo());
    EXPECT_EQ(s.text, "11,5");
    EXPECT_FALSE(s.Undo());
    EXPECT_TRUE(s.Redo());
    EXPECT_TRUE(s.Redo());
    EXPECT_EQ(s.text, "11,5079");
    EXPECT_FALSE(s.Redo());
}

TEST(EditHistoryTest, BackspaceAndDeleteRunsAreOneStepEach) {
    Session s{QStringLiteral("abcdef")};
    for (qsizetype at : {5, 4, 3}) s.Apply(at, 1, {}, EditKind::Backspace);  // three Backspaces from the end
    EXPECT_EQ(s.text, "abc");
    for (int i = 0; i < 2; ++i) s.Apply(0, 1, {}, EditKind::DeleteForward);  // two Deletes at the start
    EXPECT_EQ(s.text, "c");
    EXPECT_EQ(s.history.UndoSteps(), 2u);
    s.Undo();
    EXPECT_EQ(s.text, "abc");
    s.Undo();
    EXPECT_EQ(s.text, "abcdef");
}

TEST(EditHistoryTest, TypingOverASelectionIsOneStepWithTheCharactersAfterIt) {
    Session s{QStringLiteral("11,5")};
    s.Apply(0, 4, "2", EditKind::Typing);  // the whole text selected, "2" typed
    s.Type("5");
    EXPECT_EQ(s.text, "25");
    EXPECT_EQ(s.history.UndoSteps(), 1u);
    s.Undo();
    EXPECT_EQ(s.text, "11,5");
}

TEST(EditHistoryTest, APasteIsOneStepThatStoresNothingUntilUndone) {
    for (const qsizetype size : {qsizetype{0}, qsizetype{1}, qsizetype{100'000}, qsizetype{10'000'000}}) {
        Session s{QStringLiteral("9,2")};
        s.Type("1");
        s.Apply(2, 0, QString(size, QLatin1Char('7')));
        EXPECT_EQ(s.history.StoredCharacters(), 0) << size;
        EXPECT_EQ(s.history.UndoSteps(), 2u) << size;
        s.Undo();
        EXPECT_EQ(s.text, "9,21") << size;
        s.Redo();
        EXPECT_EQ(s.text.size(), size + 4) << size;
        EXPECT_EQ(s.text.mid(2, size), QString(size, QLatin1Char('7'))) << size;
    }
}

TEST(EditHistoryTest, ANewEditDropsTheStepsUndoneBeforeIt) {
    Session s;
    s.Type("12");
    s.Undo();
    s.Apply(0, 0, "x");
    EXPECT_FALSE(s.history.CanRedo());
    EXPECT_FALSE(s.Redo());
    EXPECT_EQ(s.text, "x");
}

TEST(EditHistoryTest, KeepsAtMostTheNewestStepsAndDropsTheOldest) {
    Session s;
    s.history = EditHistory(3, 1 << 20);
    for (const char* word : {"a", "b", "c", "d", "e"}) s.Apply(s.text.size(), 0, word);
    EXPECT_EQ(s.history.UndoSteps(), 3u);
    while (s.Undo()) {
    }
    EXPECT_EQ(s.text, "ab");
}

// Replacing a large selection again and again: the removed texts are what
// the history holds, and it stops at its bound but keeps the newest step.
TEST(EditHistoryTest, StoredTextStaysWithinItsBoundAndTheNewestStepIsKept) {
    Session s;
    s.history = EditHistory(200, 1000);
    for (int i = 0; i < 50; ++i) s.Apply(0, s.text.size(), QString(300, QChar(u'a' + i % 26)));
    EXPECT_LE(s.history.StoredCharacters(), 1000);
    EXPECT_GE(s.history.UndoSteps(), 1u);

    s.Apply(0, s.text.size(), "x");
    s.Apply(0, 0, QString(5000, QLatin1Char('9')));
    s.Apply(0, s.text.size(), "y");  // removes 5001 characters: more than the bound on its own
    EXPECT_TRUE(s.Undo());
    EXPECT_EQ(s.text, QString(5000, QLatin1Char('9')) + "x");
}

}  // namespace
