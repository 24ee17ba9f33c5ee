// The entry with texts of every length: whole texts through the clipboard,
// undo steps, keys, clicks, input methods, the menu and the screen reader's
// interfaces, and a long text drawn as the line edit draws it.
#include "support/AccessibleQuery.h"
#include "toolkit/entry/Edit.h"
#include "toolkit/form/Form.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

const TFont kFont{"Tahoma", -11, clWindowText};

// clang-format off
const ControlDefinition kControls[] = {
//   name      kind               left top width height text    font     fixed width tab
    {"Entry",  ControlKind::Edit,  121, 56,  57, 21, "11,5",  nullptr,  0,          0},
    {"Other",  ControlKind::Edit,  121, 91,  57, 21, "9,2",   nullptr,  0,          1},
};
// clang-format on

// Digits with a few characters of more than one UTF-8 byte at both ends.
QString Sample(qsizetype size) {
    if (size < 8) return QString(size, QLatin1Char('7'));
    return QStringLiteral("ä€") + QString(size - 6, QLatin1Char('5')) + QString::fromUcs4(U"\U0001D11E") +
           QStringLiteral("9,");
}

class EditTest : public testing::Test {
protected:
    EditTest()
        : form_(std::make_unique<TForm>(nullptr, FormDefinition{"Rechner", 300, 200, clBtnFace, kFont, kControls})) {
        entry_ = form_->FindControl<TEdit>("Entry");
        form_->show();
        form_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form_.get()));
        entry_->setFocus(Qt::TabFocusReason);
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(entry_, key, modifiers); }
    void Keys(QKeySequence::StandardKey key) { QTest::keySequence(entry_, QKeySequence(key)); }
    void Paste(const QString& text) {
        QApplication::clipboard()->setText(text);
        Keys(QKeySequence::Paste);
    }
    QString CopiedAll() {
        Keys(QKeySequence::SelectAll);
        Keys(QKeySequence::Copy);
        return QApplication::clipboard()->text();
    }

    std::unique_ptr<TForm> form_;
    TEdit* entry_;
};

TEST_F(EditTest, APastedTextStaysWholeByteForByteAndCopiesBackWhole) {
    for (const qsizetype size : {qsizetype{0}, qsizetype{1}, qsizetype{100'000}, qsizetype{10'000'000}}) {
        entry_->SetText("11,5");
        Keys(QKeySequence::SelectAll);
        const QString pasted = Sample(size);
        Paste(pasted);
        // An empty paste over a selection deletes it, as the line edit's does.
        EXPECT_TRUE(entry_->Text() == pasted.toStdString()) << size;
        EXPECT_EQ(entry_->HoldsLongText(), size > kLongTextLength) << size;
        EXPECT_EQ(entry_->Caret(), size) << size;
        if (size > 0) {
            EXPECT_TRUE(CopiedAll() == pasted) << size;
        }
    }
}

TEST_F(EditTest, APasteIsOneUndoStepAndRedoBringsItBack) {
    for (const qsizetype size : {qsizetype{1}, qsizetype{100'000}, qsizetype{10'000'000}}) {
        entry_->SetText("11,5");
        Key(Qt::Key_End);
        Key(Qt::Key_0);
        Key(Qt::Key_1);
        const QString pasted = Sample(size);
        Paste(pasted);
        EXPECT_EQ(entry_->TextLength(), 6 + size) << size;
        Keys(QKeySequence::Undo);
        EXPECT_EQ(entry_->Text(), "11,501") << size;
        EXPECT_FALSE(entry_->HoldsLongText()) << size;
        Keys(QKeySequence::Redo);
        EXPECT_TRUE(entry_->WholeText() == "11,501" + pasted) << size;
        Keys(QKeySequence::Undo);
        Keys(QKeySequence::Undo);  // the typed run
        EXPECT_EQ(entry_->Text(), "11,5") << size;
    }
}

// Replacing a long text by pastes again and again: the history stays within
// its bound, the newest paste still undoes.
TEST_F(EditTest, ManyLargePastesKeepTheHistoryBounded) {
    const QString first = QString(200'000, QLatin1Char('1'));
    const QString second = QString(150'000, QLatin1Char('2'));
    for (int i = 0; i < 60; ++i) {
        Keys(QKeySequence::SelectAll);
        Paste(i % 2 ? second : first);
    }
    EXPECT_LE(entry_->History().StoredCharacters(), qsizetype{1} << 20);
    EXPECT_GE(entry_->History().UndoSteps(), 1u);
    Keys(QKeySequence::Undo);
    EXPECT_TRUE(entry_->WholeText() == first);
}

// The keys of a line edit on a text the entry keeps itself.
TEST_F(EditTest, KeysEditALongTextAsTheLineEditWould) {
    const QString digits = QString(5000, QLatin1Char('4'));
    entry_->SetText((digits + " km").toStdString());
    ASSERT_TRUE(entry_->HoldsLongText());
    Key(Qt::Key_Home);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(entry_->Anchor(), 0);
    EXPECT_EQ(entry_->Caret(), 2);
    QTest::keyClicks(entry_, "xy");  // replaces the selection
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Delete);
    QString expected = "x" + digits.mid(3) + " km";
    EXPECT_TRUE(entry_->WholeText() == expected);

    Key(Qt::Key_Right, Qt::ControlModifier);  // over the digits and the blank
    EXPECT_EQ(entry_->Caret(), expected.size() - 2);
    Key(Qt::Key_End);
    QTest::keyClicks(entry_, "/h");
    expected += "/h";
    EXPECT_TRUE(entry_->WholeText() == expected);
    Keys(QKeySequence::Undo);  // the typed run at once
    expected.chop(2);
    EXPECT_TRUE(entry_->WholeText() == expected);

    Key(Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier);
    Keys(QKeySequence::Cut);
    EXPECT_EQ(QApplication::clipboard()->text(), "km");
    Key(Qt::Key_Home);
    Keys(QKeySequence::Paste);
    EXPECT_TRUE(entry_->WholeText() == "km" + expected.chopped(2));

    // Enter and Escape change nothing and pass on, as from the line edit.
    const QString before = entry_->WholeText();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(entry_, &enter);
    EXPECT_FALSE(enter.isAccepted());
    EXPECT_TRUE(entry_->WholeText() == before);
}

TEST_F(EditTest, CaretKeysNeverSplitACharacterOfTwoUnits) {
    const QString clef = QString::fromUcs4(U"\U0001D11E");
    entry_->SetText((QString(5000, QLatin1Char('1')) + clef).toStdString());
    Key(Qt::Key_End);
    Key(Qt::Key_Left);
    EXPECT_EQ(entry_->Caret(), 5000);
    Key(Qt::Key_Right);
    Key(Qt::Key_Backspace);
    EXPECT_TRUE(entry_->WholeText() == QString(5000, QLatin1Char('1')));
}

// The entry and a line edit beside it take the same keys, each painted after
// every key as on screen (both scroll when they paint): a long text must look
// exactly as the line edit draws it.
using Keystrokes = std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>;

class EditLookTest : public EditTest {
protected:
    static QImage Typed(QLineEdit& edit, const Keystrokes& keys) {
        edit.setFocus(Qt::OtherFocusReason);
        for (const auto& [key, modifiers] : keys) {
            QTest::keyClick(&edit, key, modifiers);
            (void)edit.grab();
        }
        return edit.grab().toImage();
    }
    // The entry's drawing against the line edit's, for a text and the keys typed after it.
    void ExpectTheLineEditsLook(const QString& text, const Keystrokes& keys, const char* what) {
        QLineEdit lineEdit(form_.get());
        lineEdit.setFont(entry_->font());
        lineEdit.setGeometry(entry_->geometry().translated(0, 60));
        lineEdit.setMaxLength(entry_->maxLength());
        lineEdit.show();
        lineEdit.setText(text);
        entry_->SetText(text.toStdString());
        EXPECT_EQ(entry_->HoldsLongText(), text.size() > kLongTextLength) << what;
        const QImage drawn = Typed(*entry_, keys);
        const QImage expected = Typed(lineEdit, keys);
        EXPECT_EQ(entry_->Caret(), lineEdit.cursorPosition()) << what;
        EXPECT_TRUE(drawn == expected) << what;
    }
};

TEST_F(EditLookTest, ALongTextLooksAsInTheLineEdit) {
    const QString text = QString(3000, QLatin1Char('8')) + QStringLiteral("1234567890 Wie lang ist das? ") +
                         QString(2000, QLatin1Char('3')) + QStringLiteral(",25 m²");
    const Keystrokes end = {{Qt::Key_End, Qt::NoModifier}};
    const Keystrokes home = {{Qt::Key_End, Qt::NoModifier}, {Qt::Key_Home, Qt::NoModifier}};
    const struct {
        const char* what;
        Keystrokes keys;
    } cases[] = {
        {"caret at the end", end},
        {"caret at the start", home},
        {"selection at the end",
         {{Qt::Key_End, Qt::NoModifier}, {Qt::Key_Left, Qt::ShiftModifier}, {Qt::Key_Left, Qt::ShiftModifier}}},
        {"caret one on from the start", {{Qt::Key_Home, Qt::NoModifier}, {Qt::Key_Right, Qt::NoModifier}}},
        {"caret walked back from the end",
         {{Qt::Key_End, Qt::NoModifier},
          {Qt::Key_Left, Qt::ControlModifier},
          {Qt::Key_Left, Qt::ControlModifier},
          {Qt::Key_Left, Qt::NoModifier}}},
        {"the end deleted",
         {{Qt::Key_End, Qt::NoModifier},
          {Qt::Key_Left, Qt::NoModifier},
          {Qt::Key_Left, Qt::NoModifier},
          {Qt::Key_Delete, Qt::NoModifier},
          {Qt::Key_Delete, Qt::NoModifier}}},
        {"all selected", {{Qt::Key_Home, Qt::NoModifier}, {Qt::Key_End, Qt::ShiftModifier}}},
    };
    // The window's font and entries grow with the screen's scale: 1, 1.5 and 2.
    for (const int height : {-11, -16, -22}) {
        entry_->setFont(ToQFont(TFont{"Tahoma", height, clWindowText}));
        entry_->resize(57 * height / -11, 21 * height / -11);
        for (const auto& c : cases)
            ExpectTheLineEditsLook(text, c.keys, (std::string(c.what) + ", height " + std::to_string(height)).c_str());
    }
}

// A short text is the line edit's own: it looks as a line edit's does.
TEST_F(EditLookTest, AShortTextLooksAsInTheLineEdit) {
    for (const char* text : {"", "11,5", "1234567890123"})
        ExpectTheLineEditsLook(text, {{Qt::Key_End, Qt::NoModifier}, {Qt::Key_Left, Qt::ShiftModifier}}, text);
}

TEST_F(EditTest, AClickInALongTextPlacesTheCaretWhereTheLineEditWould) {
    const QString text = QString(5000, QLatin1Char('6')) + QStringLiteral("12345");
    entry_->SetText(text.toStdString());
    for (const qsizetype target : {text.size() - 3, text.size() - 1}) {
        Key(Qt::Key_End);
        const QRect caret = entry_->CaretRectAt(target);
        ASSERT_FALSE(caret.isNull());
        QTest::mouseClick(entry_, Qt::LeftButton, Qt::NoModifier, QPoint(caret.x() + 5, caret.center().y()));
        EXPECT_EQ(entry_->Caret(), target);
        EXPECT_EQ(entry_->Anchor(), target);
    }
    // Shift+click selects from the caret; a double click selects the word.
    QTest::mouseClick(entry_, Qt::LeftButton, Qt::ShiftModifier, QPoint(entry_->width() - 4, 10));
    EXPECT_EQ(entry_->Caret(), text.size());
    EXPECT_EQ(entry_->Anchor(), text.size() - 1);
    Key(Qt::Key_Home);
    QTest::mouseDClick(entry_, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(entry_->Anchor(), 0);
    EXPECT_EQ(entry_->Caret(), text.size());
}

TEST_F(EditTest, AnInputMethodComposesAndCommitsInALongText) {
    entry_->SetText(std::string(5000, '2'));
    Key(Qt::Key_End);
    QInputMethodEvent compose(QStringLiteral("a"), {});
    QApplication::sendEvent(entry_, &compose);
    EXPECT_EQ(entry_->TextLength(), 5000);  // a preedit is not text yet
    EXPECT_EQ(entry_->inputMethodQuery(Qt::ImSurroundingText).toString(), QString(256, QLatin1Char('2')));
    EXPECT_EQ(entry_->inputMethodQuery(Qt::ImCursorPosition).toInt(), 256);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("ä"));
    QApplication::sendEvent(entry_, &commit);
    EXPECT_TRUE(entry_->WholeText() == QString(5000, QLatin1Char('2')) + QStringLiteral("ä"));
    // A commit that replaces the character before the caret.
    QInputMethodEvent replace;
    replace.setCommitString(QStringLiteral("ö"), -1, 1);
    QApplication::sendEvent(entry_, &replace);
    EXPECT_TRUE(entry_->WholeText() == QString(5000, QLatin1Char('2')) + QStringLiteral("ö"));
}

TEST_F(EditTest, TheMenuPastesAndUndoesThroughTheEntry) {
    entry_->SetText(std::string(5000, '3'));
    Key(Qt::Key_End);
    QApplication::clipboard()->setText(QStringLiteral("99"));
    for (const char* name : {"edit-paste", "edit-undo", "select-all", "edit-cut"}) {
        QContextMenuEvent menuRequest(QContextMenuEvent::Mouse, QPoint(10, 10), entry_->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(entry_, &menuRequest);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << name;
        QAction* action = menu->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        EXPECT_TRUE(action->isEnabled()) << name;
        action->trigger();
        menu->close();
    }
    EXPECT_EQ(entry_->TextLength(), 0);
    EXPECT_TRUE(QApplication::clipboard()->text() == QString(5000, QLatin1Char('3')));
}

// What a screen reader reads and sets, on a short and on a 10 MB text.
TEST_F(EditTest, AScreenReaderReadsAndSetsTheWholeText) {
    for (const qsizetype size : {qsizetype{4}, qsizetype{10'000'000}}) {
        const QString text = Sample(size);
        entry_->SetText(text.toStdString());
        QAccessibleInterface* entry = Interface(entry_);
        ASSERT_EQ(entry->role(), QAccessible::EditableText);
        EXPECT_TRUE(entry->state().editable);
        EXPECT_TRUE(entry->text(QAccessible::Value) == text) << size;
        QAccessibleTextInterface* reading = entry->textInterface();
        ASSERT_NE(reading, nullptr);
        const int count = reading->characterCount();
        EXPECT_EQ(count, size);
        EXPECT_EQ(reading->text(count - 2, count), text.right(2)) << size;
        int start = 0;
        int end = 0;
        EXPECT_EQ(reading->textAtOffset(1, QAccessible::CharBoundary, &start, &end), text.mid(1, 1)) << size;
        EXPECT_EQ(start, 1);
        EXPECT_EQ(end, 2);
        reading->setSelection(0, 1, 3);
        EXPECT_EQ(entry_->Anchor(), 1);
        EXPECT_EQ(entry_->Caret(), 3);
        EXPECT_EQ(reading->selectionCount(), 1);

        QAccessibleEditableTextInterface* editing = entry->editableTextInterface();
        ASSERT_NE(editing, nullptr);
        editing->insertText(count, QStringLiteral("0"));
        EXPECT_TRUE(entry_->WholeText() == text + "0") << size;
        entry_->UndoStep();
        EXPECT_TRUE(entry_->WholeText() == text) << size;
        entry->setText(QAccessible::Value, QStringLiteral("7,5"));
        EXPECT_EQ(entry_->Text(), "7,5");
        EXPECT_FALSE(entry_->HoldsLongText());
    }
}

}  // namespace
