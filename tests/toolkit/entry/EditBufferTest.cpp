// An entry's text, selection, composition and history without a widget:
// keys, clipboard commands and input-method events on the buffer alone.
#include "toolkit/entry/EditBuffer.h"
#include "toolkit/entry/EditCommands.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QTextCharFormat>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One key press as the keyboard delivers it, with the text it types.
struct Press {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    // Stays empty for keys that are known by their code and modifiers alone.
    QString text = QString();
};

// One press per UTF-16 unit, with an unknown key code, so the buffer has to take the character
// from the event's text. A character outside the basic plane would arrive as two presses.
std::vector<Press> Typed(const QString& characters) {
    std::vector<Press> presses;
    for (QChar c : characters) presses.push_back({Qt::Key_unknown, Qt::NoModifier, QString(c)});
    return presses;
}

const Press kLeft{Qt::Key_Left};
const Press kRight{Qt::Key_Right};
const Press kEnd{Qt::Key_End};
const Press kBackspace{Qt::Key_Backspace};
const Press kDelete{Qt::Key_Delete};
const Press kShiftLeft{Qt::Key_Left, Qt::ShiftModifier};
const Press kShiftRight{Qt::Key_Right, Qt::ShiftModifier};
const Press kShiftHome{Qt::Key_Home, Qt::ShiftModifier};
const Press kWordRight{Qt::Key_Right, Qt::ControlModifier};
const Press kWordBackspace{Qt::Key_Backspace, Qt::ControlModifier};
const Press kUndo{Qt::Key_Z, Qt::ControlModifier};
const Press kRedo{Qt::Key_Y, Qt::ControlModifier};
const Press kSelectAll{Qt::Key_A, Qt::ControlModifier};
const Press kCut{Qt::Key_X, Qt::ControlModifier};
const Press kPaste{Qt::Key_V, Qt::ControlModifier};

// A result without a value means the key was not handled. A caret step or an edit that finds
// nothing to do still returns a value, so callers must not read it as proof that the text changed.
std::optional<EditChange> PressKey(EditBuffer& buffer, const Press& press) {
    const QKeyEvent event(QEvent::KeyPress, press.key, press.modifiers, press.text);
    return EditByKey(buffer, event);
}

// Lets a case mix single keys with typed runs, in the order given.
std::vector<Press> Join(std::initializer_list<std::vector<Press>> parts) {
    std::vector<Press> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

struct KeyEditCase {
    const char* what;
    QString text;  // the caret at its end
    std::vector<Press> presses;
    QString expected;
    // The fixed end of the selection, while the caret is the end that moves; the two are equal
    // when nothing is selected. Both count UTF-16 units, not visible characters.
    qsizetype anchor;
    qsizetype caret;
    // Steps still open to undo after the last key, so a step that was undone and not redone does
    // not count.
    std::size_t undoSteps;
};

// Loading the text is no step of its own, so the counts come from the keys alone. In the case of
// Backspaces in a row, two of them turn "12345" into "123" as one step, the caret goes left to 2,
// and the next Backspace removes the "2" as a second step, leaving "13" with the caret at 1.
TEST(EditBufferTest, KeysEditTheTextAsALineEditsKeysDo) {
    // One character in two UTF-16 units. In "1" + clef + "2" the caret starts at 4, two steps left
    // take it to 3 and then 1, and Shift+Right selects from 1 to 3, never stopping at 2 between
    // the halves.
    const QString clef = QString::fromUcs4(U"\U0001D11E");
    const KeyEditCase cases[] = {
        {"a typed run is one step", "11,5", Typed("07"), "11,507", 6, 6, 1},
        {"typing replaces the selection", "11,5", Join({{kSelectAll}, Typed("2")}), "2", 1, 1, 1},
        {"a caret step ends the typed run", "1", Join({Typed("2"), {kLeft, kRight}, Typed("3")}), "123", 3, 3, 2},
        {"Backspaces in a row are one step", "12345", {kBackspace, kBackspace, kLeft, kBackspace}, "13", 1, 1, 2},
        {"Delete takes a letter with its accent", QStringLiteral("e\u0301x"), {{Qt::Key_Home}, kDelete}, "x", 0, 0, 1},
        {"Backspace takes the accent off its letter", QStringLiteral("e\u0301x"), {kLeft, kBackspace}, "ex", 1, 1, 1},
        {"Backspace takes a surrogate pair whole", "1" + clef, {kBackspace}, "1", 1, 1, 1},
        {"a caret step passes a surrogate pair whole",
         "1" + clef + "2",
         {kLeft, kLeft, kShiftRight},
         "1" + clef + "2",
         1,
         3,
         0},
        {"Ctrl+Backspace deletes back to the word's start",
         "ab cd,ef",
         {kLeft, kLeft, kLeft, kWordBackspace},
         "ab ,ef",
         3,
         3,
         1},
        {"Ctrl+Right stops at a comma", "11,5 km", {{Qt::Key_Home}, kWordRight, kShiftRight}, "11,5 km", 2, 3, 0},
        {"Shift+Home selects to the start for the next letter", "abc", Join({{kShiftHome}, Typed("x")}), "x", 1, 1, 1},
        {"Delete with a selection deletes only it", "abcdef", {kShiftLeft, kShiftLeft, kDelete}, "abcd", 4, 4, 1},
        {"undo and redo", "11,5", Join({Typed("0"), {kUndo, kRedo}}), "11,50", 5, 5, 1},
        {"undo takes back the whole typed run", "ab", Join({Typed("cd"), {kUndo}}), "ab", 2, 2, 0},
        {"cut and paste", "abcdef", {{Qt::Key_Home}, kShiftRight, kShiftRight, kCut, kEnd, kPaste}, "cdefab", 6, 6, 2},
        {"Ctrl+A and Delete empty the entry", "11,5", {kSelectAll, kDelete}, "", 0, 0, 1},
    };
    for (const auto& c : cases) {
        EditBuffer buffer;
        buffer.SetText(c.text);
        // Each key must be reported as handled, caret steps included; otherwise a key that did
        // nothing could hide behind a text that happens to match.
        for (const Press& press : c.presses)
            EXPECT_TRUE(PressKey(buffer, press).has_value()) << c.what << ": key 0x" << std::hex << press.key;
        EXPECT_EQ(buffer.Text(), c.expected) << c.what;
        EXPECT_EQ(buffer.Anchor(), c.anchor) << c.what;
        EXPECT_EQ(buffer.Caret(), c.caret) << c.what;
        EXPECT_EQ(buffer.History().UndoSteps(), c.undoSteps) << c.what;
    }
}

TEST(EditBufferTest, KeysALineEditLeavesToItsParentChangeNothing) {
    // Return, Enter and Escape carry a control character as their text, so a press with text is
    // not always typing. If the buffer took it, the selection below would be replaced by that
    // character.
    const Press ignored[] = {{Qt::Key_Return, Qt::NoModifier, "\r"},
                             {Qt::Key_Enter, Qt::KeypadModifier, "\r"},
                             {Qt::Key_Escape, Qt::NoModifier, "\x1b"},
                             {Qt::Key_Up},
                             {Qt::Key_Down},
                             {Qt::Key_Shift, Qt::ShiftModifier},
                             {Qt::Key_F1},
                             {Qt::Key_PageUp}};
    for (const Press& press : ignored) {
        EditBuffer buffer;
        buffer.SetText("11,5");
        // With "1," selected, an unwanted edit shows in the text and an unwanted caret step in the
        // anchor or caret.
        buffer.Select(1, 3);
        EXPECT_FALSE(PressKey(buffer, press).has_value()) << "key 0x" << std::hex << press.key;
        EXPECT_EQ(buffer.Text(), "11,5");
        EXPECT_EQ(buffer.Anchor(), 1);
        EXPECT_EQ(buffer.Caret(), 3);
    }
}

// An edit reports what it replaced, for the screen reader; a step keeps
// nothing of a paste until it is undone, and the text holds no more memory
// than it needs.
TEST(EditBufferTest, APasteOfTenMegabytesCostsTheHistoryNothingUntilUndone) {
    const QString pasted(10'000'000, QLatin1Char('7'));
    EditBuffer buffer;
    buffer.SetText("11,5");
    buffer.Select(0, 4);
    const EditChange change = buffer.ReplaceSelection(pasted);
    EXPECT_EQ(change.Position, 0);
    EXPECT_EQ(change.Removed, "11,5");
    EXPECT_EQ(change.Inserted.size(), pasted.size());
    // These are the four characters of "11,5" that the paste replaced. The pasted text itself is
    // in the buffer, so the history can do without a copy.
    EXPECT_EQ(buffer.History().StoredCharacters(), 4);
    EXPECT_EQ(buffer.Undo().Removed.size(), pasted.size());
    EXPECT_EQ(buffer.Text(), "11,5");
    // The undo took the pasted text out of the buffer, so redo now needs it from the history;
    // "11,5" is back in the buffer and no longer counted.
    EXPECT_EQ(buffer.History().StoredCharacters(), pasted.size());
    buffer.Redo();
    // Compared inside EXPECT_TRUE, since a failing EXPECT_EQ would print both texts of ten million
    // characters.
    EXPECT_TRUE(buffer.Text() == pasted);
    // Typing over all of it leaves no 20 MB behind the one character.
    buffer.Select(0, pasted.size());
    buffer.ReplaceSelection("1", EditKind::Typing);
    EXPECT_EQ(buffer.Text(), "1");
    // The capacity counts characters of two bytes, so the bound of 65536 is 128 KB.
    EXPECT_LT(buffer.Text().capacity(), 1 << 16);
}

TEST(EditBufferTest, AnEmptyEditIsNoStep) {
    EditBuffer buffer;
    buffer.SetText("11,5");
    // The key counts as handled although it changes nothing, which keeps it from going on to the
    // parent.
    EXPECT_TRUE(PressKey(buffer, kDelete).has_value());  // at the end: nothing to delete
    EXPECT_TRUE(PressKey(buffer, kCut).has_value());     // nothing selected
    const EditChange change = buffer.Replace(2, 0, QString());
    EXPECT_TRUE(change.Removed.isEmpty() && change.Inserted.isEmpty());
    EXPECT_FALSE(buffer.History().CanUndo());
}

TEST(EditBufferTest, TheMenuOffersWhatWouldDoSomething) {
    // Paste depends on what the clipboard holds, so the test fills it first and does not rely on
    // what an earlier test left there.
    QGuiApplication::clipboard()->setText("5");
    EditBuffer buffer;
    buffer.SetText("11,5");
    EXPECT_FALSE(CanRun(buffer, EditCommand::Undo));
    EXPECT_FALSE(CanRun(buffer, EditCommand::Copy));
    EXPECT_TRUE(CanRun(buffer, EditCommand::Paste));
    EXPECT_TRUE(CanRun(buffer, EditCommand::SelectAll));
    buffer.Select(4, 0);  // all of it, backwards
    // The whole text counts as selected whichever end the caret is at.
    EXPECT_FALSE(CanRun(buffer, EditCommand::SelectAll));
    EXPECT_TRUE(CanRun(buffer, EditCommand::Cut));
    RunCommand(buffer, EditCommand::Delete);
    // The deletion is the first step in the history, and nothing has been undone yet, so undo is
    // offered and redo is not.
    EXPECT_TRUE(CanRun(buffer, EditCommand::Undo));
    EXPECT_FALSE(CanRun(buffer, EditCommand::Redo));
    EXPECT_FALSE(CanRun(buffer, EditCommand::SelectAll));  // nothing left to select
}

// Sends an event with a commit string and no composed text, as when an input method finishes.
// replaceFrom counts from the caret, so -1 with a length of 1 replaces the character just before
// it.
EditChange Commit(EditBuffer& buffer, const QString& text, int replaceFrom = 0, int replaceLength = 0) {
    QInputMethodEvent event;
    event.setCommitString(text, replaceFrom, replaceLength);
    return buffer.Compose(event);
}

TEST(EditBufferTest, AnInputMethodComposesCommitsAndReplacesBeforeTheCaret) {
    EditBuffer buffer;
    buffer.SetText("12");
    QTextCharFormat underline;
    underline.setFontUnderline(true);
    // The cursor attribute puts the caret after the "a" of the composed text, and the format
    // covers both of its letters.
    const QInputMethodEvent compose(
        "ab", {{QInputMethodEvent::Cursor, 1, 1},
               {QInputMethodEvent::TextFormat, 0, 2, QVariant::fromValue(QTextFormat(underline))}});
    buffer.Compose(compose);
    EXPECT_EQ(buffer.Text(), "12");  // not text yet
    EXPECT_EQ(buffer.Composing().Text, "ab");
    EXPECT_EQ(buffer.Composing().Cursor, 1);
    ASSERT_EQ(buffer.Composing().Formats.size(), 1);
    EXPECT_EQ(buffer.Composing().Formats[0].length, 2);

    const EditChange commit = Commit(buffer, "ä");
    EXPECT_EQ(buffer.Text(), "12ä");
    // The commit event carried no composed text, and that ends the composition.
    EXPECT_TRUE(buffer.Composing().Text.isEmpty());
    EXPECT_EQ(commit.Inserted, "ä");
    Commit(buffer, "x");
    EXPECT_EQ(buffer.History().UndoSteps(), 1u);  // a typed run, as from keys
    // The text is "12äx" with the caret at 4, so the range is position 3, length 1: the "x" goes,
    // "ö" takes its place and the caret ends at 4 again.
    Commit(buffer, "ö", -1, 1);
    EXPECT_EQ(buffer.Text(), "12äö");
    EXPECT_EQ(buffer.Caret(), 4);
}

// An input method sees 256 characters on each side of the caret and places
// a selection within what it saw. Where the window would start inside a
// surrogate pair it starts before the pair, and the selection must count
// from there too.
TEST(EditBufferTest, AnInputMethodsSelectionCountsFromTheWindowItSaw) {
    const QString clef = QString::fromUcs4(U"\U0001D11E");
    // The clef takes positions 1 and 2 and the digits start at 3. With 255 digits the text is 258
    // long and 256 back from its end is 2, inside the pair, so the window starts at 1. With 256
    // digits it starts at 3, just after the pair, and with 1000 at 747, among the digits.
    for (const qsizetype digits : {qsizetype{255}, qsizetype{256}, qsizetype{1000}}) {
        QString text = "x" + clef;
        for (qsizetype i = 0; i < digits; ++i) text += QChar(static_cast<char16_t>(u'0' + i % 10));
        EditBuffer buffer;
        buffer.SetText(text);
        const TextRange window = buffer.SurroundingWindow();
        const QString seen = text.mid(window.Start, window.End - window.Start);
        EXPECT_FALSE(seen.front().isLowSurrogate()) << digits;
        // The caret is at the end of the text, so there is nothing after it for the window to take
        // in.
        EXPECT_EQ(window.End, text.size());
        // Start 2 and length 3, both counted within the window. For 255 digits that skips the two
        // halves of the clef and selects "012", with the anchor at 1 + 2 = 3 in the whole text.
        const QInputMethodEvent select(QString(), {{QInputMethodEvent::Selection, 2, 3}});
        buffer.Compose(select);
        EXPECT_EQ(buffer.SelectedText(), seen.mid(2, 3)) << digits;
        EXPECT_EQ(buffer.Anchor(), window.Start + 2) << digits;
    }
}

}  // namespace
