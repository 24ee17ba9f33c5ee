// The entry with texts of every length: whole texts through the clipboard,
// undo steps, keys, clicks, input methods, the menu and the screen reader's
// interfaces. A line edit beside it is the measure for keys, clicks and looks.
#include "support/AccessibleQuery.h"
#include "support/ShowsASelection.h"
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

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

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

    // A line edit with the entry's font and size, below it in the window.
    std::unique_ptr<QLineEdit> LineEditBeside(const QString& text) const {
        auto lineEdit = std::make_unique<QLineEdit>(form_.get());
        lineEdit->setFont(entry_->font());
        lineEdit->setGeometry(entry_->geometry().translated(0, 60));
        lineEdit->setMaxLength(std::numeric_limits<int>::max());
        lineEdit->setText(text);
        lineEdit->show();
        return lineEdit;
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

// One key with its modifiers, as QTest presses it.
using Keystrokes = std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>;

// Where text, caret and selection stand after each key.
struct EditState {
    QString text;
    qsizetype caret;
    qsizetype selectionStart;
    qsizetype selectionLength;
    bool operator==(const EditState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const EditState& state) {
    return out << "caret " << state.caret << ", selection " << state.selectionStart << "+" << state.selectionLength
               << ", text of " << state.text.size() << " units ending '" << state.text.right(12).toStdString() << "'";
}

EditState StateOf(const TEdit& entry) {
    const qsizetype start = std::min(entry.Anchor(), entry.Caret());
    return {entry.WholeText(), entry.Caret(), start, std::max(entry.Anchor(), entry.Caret()) - start};
}

EditState StateOf(const QLineEdit& lineEdit) {
    const qsizetype start = lineEdit.hasSelectedText() ? lineEdit.selectionStart() : lineEdit.cursorPosition();
    return {lineEdit.text(), lineEdit.cursorPosition(), start, lineEdit.selectedText().size()};
}

// Each key in turn, with the state after it; the clipboard starts the same for both.
template <class Edit>
std::vector<EditState> StatesAfter(Edit& edit, const Keystrokes& keys) {
    QApplication::clipboard()->setText(QStringLiteral("(12)"));
    std::vector<EditState> states;
    for (const auto& [key, modifiers] : keys) {
        QTest::keyClick(&edit, key, modifiers);
        states.push_back(StateOf(edit));
    }
    return states;
}

// Words, punctuation, accents, characters of two units: the entry's keys
// must do what the line edit's do, on a short and on a long text.
TEST_F(EditTest, KeysMoveSelectAndDeleteAsOnALineEdit) {
    const QString clef = QString::fromUcs4(U"\U0001D11E");
    const QString texts[] = {
        QStringLiteral("11,5 m²"),
        QStringLiteral("über-all 12 €x (a+b)"),
        QStringLiteral("e\u0301x a") + clef + QStringLiteral("b, c"),
        QStringLiteral("a€b e\u0301x ") + QString(5000, QLatin1Char('4')) + QStringLiteral(" ab,cd e\u0301f") + clef +
            QStringLiteral("."),
    };
    constexpr auto none = Qt::NoModifier;
    constexpr auto shift = Qt::ShiftModifier;
    constexpr auto ctrl = Qt::ControlModifier;
    const Keystrokes keys = {
        {Qt::Key_Home, none},         {Qt::Key_Right, none},
        {Qt::Key_Right, none},        {Qt::Key_Right, none},
        {Qt::Key_Right, shift},       {Qt::Key_Right, shift},
        {Qt::Key_Right, none},        {Qt::Key_Right, ctrl},
        {Qt::Key_Right, ctrl},        {Qt::Key_Right, ctrl | shift},
        {Qt::Key_Left, none},         {Qt::Key_Left, ctrl},
        {Qt::Key_End, shift},         {Qt::Key_Home, shift},
        {Qt::Key_Left, none},         {Qt::Key_End, none},
        {Qt::Key_Left, none},         {Qt::Key_Left, none},
        {Qt::Key_Backspace, none},    {Qt::Key_Delete, none},
        {Qt::Key_Backspace, ctrl},    {Qt::Key_Home, none},
        {Qt::Key_Delete, ctrl},       {Qt::Key_Right, none},
        {Qt::Key_Delete, none},       {Qt::Key_X, none},
        {Qt::Key_Left, shift},        {Qt::Key_Y, shift},
        {Qt::Key_End, none},          {Qt::Key_Left, ctrl},
        {Qt::Key_Left, ctrl | shift}, {Qt::Key_X, ctrl},
        {Qt::Key_Home, none},         {Qt::Key_V, ctrl},
        {Qt::Key_Backspace, shift},   {Qt::Key_A, ctrl},
        {Qt::Key_Right, none},        {Qt::Key_A, ctrl},
        {Qt::Key_Left, none},         {Qt::Key_A, ctrl},
        {Qt::Key_Delete, none},
    };
    for (const QString& text : texts) {
        entry_->SetText(text.toStdString());
        const auto lineEdit = LineEditBeside(text);
        const std::vector<EditState> entryStates = StatesAfter(*entry_, keys);
        const std::vector<EditState> lineEditStates = StatesAfter(*lineEdit, keys);
        for (std::size_t i = 0; i < keys.size(); ++i)
            ASSERT_EQ(entryStates[i], lineEditStates[i])
                << "after key " << i << " on '" << text.right(20).toStdString() << "'";
    }
}

// The entry and a line edit beside it take the same keys, each painted after
// every key as on screen (both scroll when they paint): a text must look
// exactly as the line edit draws it.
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
        const auto lineEdit = LineEditBeside(text);
        entry_->SetText(text.toStdString());
        const QImage drawn = Typed(*entry_, keys);
        const QImage expected = Typed(*lineEdit, keys);
        EXPECT_EQ(entry_->Caret(), lineEdit->cursorPosition()) << what;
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

TEST_F(EditLookTest, AShortTextLooksAsInTheLineEdit) {
    for (const char* text : {"", "11,5", "1234567890123"})
        ExpectTheLineEditsLook(text, {{Qt::Key_End, Qt::NoModifier}, {Qt::Key_Left, Qt::ShiftModifier}}, text);
}

// Clicks at every point of the entry and of a line edit beside it with the
// same text, both scrolled to the end as on screen: the caret lands at the
// same place; Shift+click, double and triple clicks select the same.
TEST_F(EditTest, ClicksPlaceTheCaretAndSelectAsOnALineEdit) {
    const QString texts[] = {QStringLiteral("11,5 m² Fläche"),
                             QString(5000, QLatin1Char('6')) + QStringLiteral("12345 Wörter, 7 a")};
    for (const QString& text : texts) {
        // No double click of the text before may turn a click into a triple click.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        entry_->SetText(text.toStdString());
        const auto lineEdit = LineEditBeside(text);
        // Each is clicked in turn and painted, as on screen (a click elsewhere
        // takes its selection away); its state right after.
        const auto clickBoth = [&](const std::function<void(QLineEdit*)>& click) {
            std::vector<EditState> states;
            click(entry_);
            (void)entry_->grab();
            states.push_back(StateOf(*entry_));
            click(lineEdit.get());
            (void)lineEdit->grab();
            states.push_back(StateOf(*lineEdit));
            return states;
        };
        clickBoth([](QLineEdit* edit) { QTest::keyClick(edit, Qt::Key_End); });
        const std::string what = text.right(12).toStdString();
        for (int x = 0; x < entry_->width(); ++x) {
            const auto states = clickBoth([x](QLineEdit* edit) {
                QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, {x, 10});
            });
            ASSERT_EQ(states[0], states[1]) << what << ", click at x " << x;
        }
        for (const int x : {4, 20, 33, 50}) {
            auto states = clickBoth([x](QLineEdit* edit) {
                QTest::mouseClick(edit, Qt::LeftButton, Qt::ShiftModifier, {x, 10});
            });
            EXPECT_EQ(states[0], states[1]) << what << ", Shift+click at x " << x;
            states = clickBoth([x](QLineEdit* edit) {
                QTest::mouseDClick(edit, Qt::LeftButton, Qt::NoModifier, {x, 10});
            });
            EXPECT_EQ(states[0], states[1]) << what << ", double click at x " << x;
            states = clickBoth([x](QLineEdit* edit) {
                QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, {x, 10});
            });
            EXPECT_EQ(states[0], states[1]) << what << ", triple click at x " << x;
            QTest::qWait(QApplication::doubleClickInterval() + 50);
        }
    }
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

// An input method places a selection within the text it was shown. Here that
// text starts 256 characters before the caret, which falls inside a surrogate
// pair, so it starts at the pair.
TEST_F(EditTest, AnInputMethodSelectsWithinTheTextItWasShown) {
    QString text = QString(5000, QLatin1Char('5')) + QStringLiteral("x") + QString::fromUcs4(U"\U0001D11E");
    for (int i = 0; i < 255; ++i) text += QChar(static_cast<char16_t>(u'0' + i % 10));
    entry_->SetText(text.toStdString());
    const QString shown = entry_->inputMethodQuery(Qt::ImSurroundingText).toString();
    ASSERT_TRUE(text.endsWith(shown));
    QInputMethodEvent select(QString(), {{QInputMethodEvent::Selection, 2, 3}});
    QApplication::sendEvent(entry_, &select);
    const qsizetype start = std::min(entry_->Anchor(), entry_->Caret());
    EXPECT_EQ(entry_->TextRange(start, start + 3), shown.mid(2, 3));
    EXPECT_EQ(entry_->Anchor(), text.size() - shown.size() + 2);
}

// Every action of the context menu, on a short and on a long text: each acts
// on the entry's whole text, none on the line edit's empty one.
TEST_F(EditTest, EveryMenuActionActsOnTheWholeText) {
    struct MenuCase {
        const char* action;
        std::function<void(TEdit&)> before;
        std::function<QString(const QString& text)> expectedText;
        std::function<QString(const QString& text)> expectedClipboard;
        bool allSelected;
    };
    const auto same = [](const QString& text) { return text; };
    const auto untouched = [](const QString&) { return QStringLiteral("vorher"); };
    const auto selectLast3 = [](TEdit& e) { e.SelectRange(e.TextLength() - 3, e.TextLength()); };
    const auto typeAndUndo = [](TEdit& e) {
        QTest::keyClick(&e, Qt::Key_9);
        QTest::keySequence(&e, QKeySequence::Undo);
    };
    const MenuCase cases[] = {
        {"edit-undo", [](TEdit& e) { QTest::keyClick(&e, Qt::Key_9); }, same, untouched, false},
        {"edit-redo", typeAndUndo, [](const QString& t) { return t + "9"; }, untouched, false},
        {"edit-cut", selectLast3, [](const QString& t) { return t.chopped(3); },
         [](const QString& t) { return t.right(3); }, false},
        {"edit-copy", [](TEdit& e) { e.SelectRange(0, e.TextLength()); }, same, same, true},
        {"edit-paste", [](TEdit&) { QApplication::clipboard()->setText("99"); },
         [](const QString& t) { return t + "99"; }, [](const QString&) { return QStringLiteral("99"); }, false},
        {"edit-delete", [](TEdit& e) { e.SelectRange(0, 2); }, [](const QString& t) { return t.mid(2); }, untouched,
         false},
        {"select-all", [](TEdit&) {}, same, untouched, true},
    };
    std::vector<std::string> everyAction;
    for (const auto& c : cases) everyAction.push_back(c.action);
    for (const QString& text : {QStringLiteral("33abc"), QString(5000, QLatin1Char('3')) + QStringLiteral("abc")}) {
        for (const auto& c : cases) {
            const std::string what = std::string(c.action) + ", " + std::to_string(text.size()) + " characters";
            entry_->SetText(text.toStdString());
            QApplication::clipboard()->setText(QStringLiteral("vorher"));
            c.before(*entry_);
            QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(10, 10), entry_->mapToGlobal(QPoint(10, 10)));
            QApplication::sendEvent(entry_, &request);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr) << what;
            std::vector<std::string> names;
            for (const QAction* action : menu->actions())
                if (!action->isSeparator()) names.push_back(action->objectName().toStdString());
            EXPECT_EQ(names, everyAction) << what;
            QAction* action = menu->findChild<QAction*>(QString::fromLatin1(c.action));
            ASSERT_NE(action, nullptr) << what;
            EXPECT_TRUE(action->isEnabled()) << what;
            action->trigger();
            menu->close();
            EXPECT_TRUE(entry_->WholeText() == c.expectedText(text)) << what;
            EXPECT_TRUE(QApplication::clipboard()->text() == c.expectedClipboard(text)) << what;
            EXPECT_EQ(entry_->Anchor() == 0 && entry_->Caret() == entry_->TextLength(), c.allSelected) << what;
        }
    }
}

// The selection stays in sight while the context menu is open, and a click
// into another entry ends it.
TEST_F(EditTest, TheSelectionStaysInSightUnderTheContextMenuOnly) {
    entry_->SetText("11,5 m");
    entry_->SelectRange(0, 4);
    ASSERT_TRUE(ShowsASelection(*entry_));
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(10, 10), entry_->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(entry_, &request);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(ShowsASelection(*entry_));
    menu->close();
    EXPECT_EQ(entry_->SelectedText(), "11,5");
    EXPECT_TRUE(ShowsASelection(*entry_));

    form_->FindControl<TEdit>("Other")->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(entry_->SelectedText().isEmpty());
    EXPECT_FALSE(ShowsASelection(*entry_));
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
        Keys(QKeySequence::Undo);
        EXPECT_TRUE(entry_->WholeText() == text) << size;
        entry->setText(QAccessible::Value, QStringLiteral("7,5"));
        EXPECT_EQ(entry_->Text(), "7,5");
    }
}

}  // namespace
