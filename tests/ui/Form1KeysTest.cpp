#include "support/DecimalMarkScope.h"
#include "support/NextErrorBox.h"
#include "support/ShowsASelection.h"
#include "toolkit/shell/Application.h"
#include "toolkit/shell/ErrorMessageBox.h"
#include "ui/Form1.h"

#include <QClipboard>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

struct KeyDown {
    TObject* sender;
    std::uint16_t key;
    TShiftState shift;
};

// Calls onEvent whenever the watched object receives an event of the given type.
class EventSpy : public QObject {
public:
    EventSpy(QObject* watched, QEvent::Type type, std::function<void()> onEvent)
        : type_(type), onEvent_(std::move(onEvent)) {
        watched->installEventFilter(this);
    }
    bool seen = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type_) {
            seen = true;
            onEvent_();
        }
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void()> onEvent_;
};

// The window shown and active, as after start-up.
class Form1KeysFixture : public testing::Test {
protected:
    Form1KeysFixture() : form_(std::make_unique<TForm1>(Application)) {
        Form1 = form_.get();
        form_->show();
        form_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    }
    ~Form1KeysFixture() override { Form1 = nullptr; }

    // Replaces the four handlers by one that records what reaches it.
    void RecordKeyDowns(std::uint16_t swallow = 0xFFFF) {
        for (TEdit* edit : Edits())
            edit->OnKeyDown = [this, swallow](TObject* sender, std::uint16_t& key, TShiftState shift) {
                seen_.push_back({sender, key, shift});
                if (key == swallow) key = 0;
            };
    }

    std::vector<TEdit*> Edits() const { return {form_->Edit1, form_->Edit2, form_->Edit3, form_->Edit4}; }
    QWindow* Window() const { return form_->windowHandle(); }
    QWidget* Focused() const { return QApplication::focusWidget(); }

    std::unique_ptr<TForm1> form_;
    std::vector<KeyDown> seen_;
};

TEST_F(Form1KeysFixture, StartsInEdit1WithItsTextSelectedSoTypingReplacesIt) {
    EXPECT_EQ(Focused(), form_->Edit1);
    EXPECT_EQ(form_->Edit1->SelectedText(), "11,5");
    QTest::keyClick(Window(), Qt::Key_2);
    EXPECT_EQ(form_->Edit1->Text(), "2");
}

TEST_F(Form1KeysFixture, TabAndShiftTabWrapThroughTheEntriesSelectingAllAndReachNoHandler) {
    RecordKeyDowns();
    const std::vector<TEdit*> forward = {form_->Edit2, form_->Edit3, form_->Edit4, form_->Edit1};
    for (TEdit* expected : forward) {
        QTest::keyClick(Window(), Qt::Key_Tab);
        EXPECT_EQ(Focused(), expected);
        EXPECT_EQ(expected->SelectedText(), expected->WholeText());
    }
    QTest::keyClick(Window(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focused(), form_->Edit4);
    EXPECT_EQ(form_->Edit4->SelectedText(), "50");
    // The Shift key itself is a key-down of its own; the Tab is not.
    for (const KeyDown& down : seen_) EXPECT_EQ(down.key, 16);
}

TEST_F(Form1KeysFixture, AClickPlacesTheCaretWithoutSelecting) {
    QTest::mouseClick(form_->Edit2, Qt::LeftButton, Qt::NoModifier, QPoint(40, 10));
    EXPECT_EQ(Focused(), form_->Edit2);
    EXPECT_TRUE(form_->Edit2->SelectedText().isEmpty());
    QTest::keyClick(Window(), Qt::Key_Tab);
    EXPECT_EQ(form_->Edit3->SelectedText(), "50");
}

// A click into the window while another window is active. The platform asks
// for the activation on the press, so the press reaches the entry first and
// the activation hands over the focus afterwards; the test asks for it the
// same way after the click.
struct InactiveClickCase {
    const char* what;
    TEdit* TForm1::*entry;
    bool activeBefore;  // false: the window has never been active
};

TEST(InactiveWindowClickTest, TheClickPlacesTheCaretAndTheActivationSelectsNothing) {
    const InactiveClickCase cases[] = {
        {"Edit1, never active", &TForm1::Edit1, false},
        {"Edit2, never active", &TForm1::Edit2, false},
        {"Edit3, never active", &TForm1::Edit3, false},
        {"Edit4, never active", &TForm1::Edit4, false},
        // Edit1 had the focus: its put-aside selection must not come back.
        {"Edit1, active before", &TForm1::Edit1, true},
        {"Edit2, active before", &TForm1::Edit2, true},
    };
    for (const auto& c : cases) {
        QWidget other;
        other.resize(100, 40);
        other.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other)) << c.what;

        // Showing only queues the window's activation: unless the test waits
        // for it, the click below comes first.
        const auto form = std::make_unique<TForm1>(Application);
        form->show();
        if (c.activeBefore) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(form.get())) << c.what;
            ASSERT_EQ(form->Edit1->SelectedText(), "11,5") << c.what;
            other.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other)) << c.what;
        }
        TEdit* edit = form.get()->*c.entry;
        const std::string before = edit->Text();

        bool activeAtPress = true;
        EventSpy spy(edit, QEvent::MouseButtonPress, [&] { activeAtPress = form->isActiveWindow(); });
        const QPoint nearRightEnd = edit->geometry().topRight() + QPoint(-3, 10);
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier, nearRightEnd);
        ASSERT_TRUE(spy.seen) << c.what;
        ASSERT_FALSE(activeAtPress) << c.what;

        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get())) << c.what;
        EXPECT_EQ(QApplication::focusWidget(), edit) << c.what;
        EXPECT_EQ(edit->SelectedText().toStdString(), "") << c.what;
        for (TEdit* entry : {form->Edit1, form->Edit2, form->Edit3, form->Edit4})
            EXPECT_FALSE(ShowsASelection(*entry)) << c.what << ", " << entry->objectName().toStdString();
        QTest::keyClick(form->windowHandle(), Qt::Key_X);
        EXPECT_EQ(edit->Text(), before + "x") << c.what;
        // Tab still selects the next entry's whole text.
        QTest::keyClick(form->windowHandle(), Qt::Key_Tab);
        const auto* next = qobject_cast<TEdit*>(QApplication::focusWidget());
        ASSERT_NE(next, nullptr) << c.what;
        EXPECT_EQ(next->SelectedText().toStdString(), next->Text()) << c.what;
    }
}

struct KeyCase {
    const char* what;
    Qt::Key qtKey;
    Qt::KeyboardModifiers modifiers;
    std::uint16_t code;
    TShiftState shift;
};

TEST_F(Form1KeysFixture, EveryKeyDownReachesTheFocusedEntrysHandlerWithItsCode) {
    RecordKeyDowns();
    const KeyCase cases[] = {
        {"Enter", Qt::Key_Return, Qt::NoModifier, 13, {}},
        {"Shift+Enter", Qt::Key_Return, Qt::ShiftModifier, 13, {true, false, false}},
        {"Ctrl+Enter", Qt::Key_Return, Qt::ControlModifier, 13, {false, false, true}},
        {"Alt+Enter", Qt::Key_Return, Qt::AltModifier, 13, {false, true, false}},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, 13, {}},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, 27, {}},
        // The arrows move the caret only, never the focus (checked below).
        {"Up", Qt::Key_Up, Qt::NoModifier, 38, {}},
        {"Down", Qt::Key_Down, Qt::NoModifier, 40, {}},
        {"Left", Qt::Key_Left, Qt::NoModifier, 37, {}},
        {"Right", Qt::Key_Right, Qt::NoModifier, 39, {}},
        {"letter", Qt::Key_Q, Qt::NoModifier, 'Q', {}},
        {"Alt+letter", Qt::Key_F, Qt::AltModifier, 'F', {false, true, false}},
        {"digit", Qt::Key_7, Qt::NoModifier, '7', {}},
    };
    QTest::keyClick(Window(), Qt::Key_Tab);  // into Edit2
    seen_.clear();
    for (const KeyCase& c : cases) {
        seen_.clear();
        QTest::keyPress(Window(), c.qtKey, c.modifiers);
        QTest::keyRelease(Window(), c.qtKey, c.modifiers);
        // Modifier keys arrive first as key-downs of their own (16, 17, 18).
        const std::size_t modifierDowns = c.shift.Shift + c.shift.Alt + c.shift.Ctrl;
        ASSERT_EQ(seen_.size(), modifierDowns + 1) << c.what;
        const KeyDown& down = seen_.back();
        EXPECT_EQ(down.sender, form_->Edit2) << c.what;
        EXPECT_EQ(down.key, c.code) << c.what;
        EXPECT_EQ(down.shift.Shift, c.shift.Shift) << c.what;
        EXPECT_EQ(down.shift.Alt, c.shift.Alt) << c.what;
        EXPECT_EQ(down.shift.Ctrl, c.shift.Ctrl) << c.what;
        EXPECT_EQ(Focused(), form_->Edit2) << c.what;
    }
}

TEST_F(Form1KeysFixture, HoldingEnterReachesTheHandlerForEveryRepetition) {
    RecordKeyDowns();
    QTest::simulateEvent(Window(), true, Qt::Key_Return, Qt::NoModifier, "\r", false);
    QTest::simulateEvent(Window(), true, Qt::Key_Return, Qt::NoModifier, "\r", true);
    QTest::simulateEvent(Window(), true, Qt::Key_Return, Qt::NoModifier, "\r", true);
    QTest::simulateEvent(Window(), false, Qt::Key_Return, Qt::NoModifier, "\r", false);
    ASSERT_EQ(seen_.size(), 3u);
    for (const KeyDown& down : seen_) EXPECT_EQ(down.key, 13);
}

TEST_F(Form1KeysFixture, TheEntryHandlesTheKeyAfterwardsUnlessTheHandlerClearedIt) {
    RecordKeyDowns('B');
    QTest::keyClick(Window(), Qt::Key_End);
    QTest::keyClick(Window(), Qt::Key_A);
    QTest::keyClick(Window(), Qt::Key_B);
    QTest::keyClick(Window(), Qt::Key_Return);
    QTest::keyClick(Window(), Qt::Key_Escape);
    EXPECT_EQ(form_->Edit1->Text(), "11,5a");
    EXPECT_EQ(Focused(), form_->Edit1);
}

// The narrow entry scrolls; neither pasting nor typing is cut off at any length
// (a line edit's usual limit is 32767 characters).
TEST_F(Form1KeysFixture, ALongTextStaysWholeInTheNarrowEntry) {
    const QString pasted = "1" + QString(40000, QChar('0'));
    form_->Edit3->setFocus(Qt::TabFocusReason);
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(Window(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(Window(), Qt::Key_End);
    QTest::keyClick(Window(), Qt::Key_7);
    const std::string text = form_->Edit3->Text();
    EXPECT_EQ(text.size(), 40002u);
    EXPECT_TRUE(text == (pasted + "7").toStdString());  // compared quietly: 40,000 digits
    EXPECT_EQ(form_->Edit3->width(), 25);
}

// With the real handlers: Enter in any entry recalculates, other keys do not.
TEST_F(Form1KeysFixture, EnterInEachEntryStartsACalculation) {
    const DecimalMarkScope mark(',');
    for (TEdit* edit : Edits()) {
        form_->Label8->SetCaption("-");
        edit->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(Window(), Qt::Key_End);
        QTest::keyClick(Window(), Qt::Key_Space);
        EXPECT_EQ(form_->Label8->Caption(), "-");
        QTest::keyClick(Window(), Qt::Key_Backspace);
        QTest::keyClick(Window(), Qt::Key_Return);
        EXPECT_NE(form_->Label8->Caption(), "-") << edit->Text();
    }
}

TEST_F(Form1KeysFixture, AFailingCalculationShowsTheBoxAndKeepsTheWindowUsable) {
    const DecimalMarkScope mark(',');
    form_->Edit2->SetText("abc");
    QString shown;
    const NextErrorBox box([&](TErrorMessageBox& open) { shown = open.Text(); }, NextErrorBox::Wait::UntilOpen);
    QTest::keyClick(Window(), Qt::Key_Return);
    EXPECT_EQ(shown, "'abc' ist kein gültiger Gleitkommawert.");
    EXPECT_EQ(form_->Edit2->Text(), "abc");
    EXPECT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    form_->Edit2->SetText("9,2");
    QTest::keyClick(Window(), Qt::Key_Return);
    EXPECT_NE(form_->Label8->Caption(), "-");
}

// The box takes the focus, so the entry hides its selection until the focus
// comes back, with the same selection and the caret at the same end of it.
TEST_F(Form1KeysFixture, TheSelectionIsHiddenWhileTheErrorBoxIsOpen) {
    const DecimalMarkScope mark(',');
    form_->Edit2->SetText("abc");
    struct SelectionCase {
        const char* what;
        std::vector<Qt::Key> shiftKeys;  // pressed with Shift after End; none: the start-up selection
        const char* selected;
        int cursor;
    };
    const SelectionCase cases[] = {
        {"whole text, caret at its end", {}, "11,5", 4},
        {"backwards, caret at its start", {Qt::Key_Left, Qt::Key_Left}, ",5", 2},
    };
    for (const auto& c : cases) {
        if (!c.shiftKeys.empty()) QTest::keyClick(Window(), Qt::Key_End);
        for (Qt::Key key : c.shiftKeys) QTest::keyClick(Window(), key, Qt::ShiftModifier);
        ASSERT_EQ(form_->Edit1->SelectedText(), c.selected) << c.what;
        ASSERT_TRUE(ShowsASelection(*form_->Edit1)) << c.what;

        bool shownUnderTheBox = true;
        const NextErrorBox box([&](TErrorMessageBox&) { shownUnderTheBox = ShowsASelection(*form_->Edit1); });
        QTest::keyClick(Window(), Qt::Key_Return);
        ASSERT_TRUE(box.Seen()) << c.what;
        EXPECT_FALSE(shownUnderTheBox) << c.what;
        EXPECT_TRUE(QTest::qWaitForWindowActive(form_.get()));
        EXPECT_EQ(Focused(), form_->Edit1) << c.what;
        EXPECT_EQ(form_->Edit1->SelectedText(), c.selected) << c.what;
        EXPECT_EQ(form_->Edit1->Caret(), c.cursor) << c.what;
        EXPECT_TRUE(ShowsASelection(*form_->Edit1)) << c.what;
    }
}

// Enter reads a pasted 10 MB text whole: only its last characters make it a
// number other than zero.
TEST_F(Form1KeysFixture, EnterReadsAPastedTenMegabyteTextWhole) {
    const DecimalMarkScope mark(',');
    const QString pasted = QString(10'000'000 - 4, QChar('0')) + "11,5";
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(Window(), Qt::Key_V, Qt::ControlModifier);  // over the selected start-up text
    ASSERT_TRUE(form_->Edit1->WholeText() == pasted);
    QTest::keyClick(Window(), Qt::Key_Return);
    EXPECT_EQ(form_->Label8->Caption(), "3,3275462962963");
}

// A long text that is not a number: the box comes, and afterwards the entry
// still holds the text whole with the focus.
TEST_F(Form1KeysFixture, AFailingLongTextStaysWholeAfterTheBox) {
    const DecimalMarkScope mark(',');
    const QString pasted = QString(1'000'000, QChar('9')) + "x";
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(Window(), Qt::Key_V, Qt::ControlModifier);
    const NextErrorBox box([](TErrorMessageBox&) {}, NextErrorBox::Wait::UntilOpen);
    QTest::keyClick(Window(), Qt::Key_Return);
    EXPECT_TRUE(box.Seen());
    EXPECT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    EXPECT_EQ(Focused(), form_->Edit1);
    EXPECT_TRUE(form_->Edit1->WholeText() == pasted);
    EXPECT_EQ(form_->Label8->Caption(), "-");
}

// Tab and Shift+Tab select the whole of a long text too, so typing replaces it.
TEST_F(Form1KeysFixture, TabSelectsAllOfALongText) {
    form_->Edit2->SetText(std::string(100'000, '5'));
    QTest::keyClick(Window(), Qt::Key_Tab);
    EXPECT_EQ(form_->Edit2->Anchor(), 0);
    EXPECT_EQ(form_->Edit2->Caret(), 100'000);
    QTest::keyClick(Window(), Qt::Key_Tab);
    QTest::keyClick(Window(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(form_->Edit2->Caret(), 100'000);
    QTest::keyClick(Window(), Qt::Key_3);
    EXPECT_EQ(form_->Edit2->Text(), "3");
}

// A long text draws its selection itself: under the box it is hidden too,
// and afterwards back with the caret at the same end.
TEST_F(Form1KeysFixture, TheSelectionOfALongTextIsHiddenWhileTheErrorBoxIsOpen) {
    form_->Edit1->SetText(std::string(5000, '1') + "x");
    QTest::keyClick(Window(), Qt::Key_End);
    QTest::keyClick(Window(), Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(Window(), Qt::Key_Left, Qt::ShiftModifier);
    ASSERT_TRUE(ShowsASelection(*form_->Edit1));

    std::optional<bool> shownUnderTheBox;
    const NextErrorBox box([&](TErrorMessageBox&) { shownUnderTheBox = ShowsASelection(*form_->Edit1); });
    QTest::keyClick(Window(), Qt::Key_Return);
    ASSERT_TRUE(shownUnderTheBox.has_value());
    EXPECT_FALSE(*shownUnderTheBox);
    EXPECT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    EXPECT_EQ(form_->Edit1->Anchor(), 5001);
    EXPECT_EQ(form_->Edit1->Caret(), 4999);
    EXPECT_TRUE(ShowsASelection(*form_->Edit1));
}

}  // namespace
