/*
 * Checks how an exception reaches the user as a message box, both when shown directly and when it
 * escapes a handler run under a guard. Opening the box blocks the test until it is closed, so each
 * test first queues an inspection that runs from the box's own event loop, copies what it sees
 * into a record and presses OK. Only then does the blocked call return, and the test compares the
 * record. The inspection must therefore be queued before the call that opens the box.
 */
#include "support/FloatTesting.h"
#include "toolkit/Application.h"
#include "toolkit/DispatchGuard.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {

// What the box looked like while it was open.
struct SeenBox {
    // Tells a box that was never seen from one whose values happen to equal the defaults below.
    bool found = false;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttonCount = 0;
    bool okButton = false;
    bool plainText = false;
    bool modal = false;
    QWidget* owner = nullptr;
    QWidget* mouseGrabber = nullptr;
    std::uint16_t controlWord = 0;
    QString entryAfterTyping;
};

// A window with an entry, active, as the main window is during a calculation.
class ErrorBoxFixture : public testing::Test {
protected:
    ErrorBoxFixture() : window_(std::make_unique<QWidget>()), entry_(new QLineEdit(window_.get())) {
        window_->resize(200, 60);
        entry_->setText("frei");
        window_->show();
        window_->activateWindow();
        // Activation arrives asynchronously from the window system, and keyboard focus takes
        // effect only in an active window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        entry_->setFocus();
    }

    // Once the box is open: records it, types into the main window, presses OK.
    void InspectNextBox() {
        QTimer::singleShot(0, [this] { Inspect(); });
    }

    // Declared before entry_, because members are initialised in that order and entry_ is built
    // from window_.get().
    std::unique_ptr<QWidget> window_;
    // Owned by window_ through Qt's parent link, so it is not deleted here.
    QLineEdit* entry_;
    SeenBox seen_;

private:
    void Inspect() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            // The timer can fire before the box has become modal, so look again after 10 ms.
            QTimer::singleShot(10, [this] { Inspect(); });
            return;
        }
        seen_.found = true;
        seen_.caption = box->windowTitle();
        seen_.text = box->text();
        seen_.icon = box->icon();
        seen_.buttonCount = static_cast<int>(box->buttons().size());
        seen_.okButton = box->button(QMessageBox::Ok) != nullptr;
        seen_.plainText = box->textFormat() == Qt::PlainText;
        seen_.modal = box->isModal();
        seen_.owner = box->parentWidget();
        seen_.mouseGrabber = QWidget::mouseGrabber();
        seen_.controlWord = X87ControlWord();
        // Sent to the native window and not straight to entry_, so that the keys pass through Qt's
        // check for windows blocked by a modal one.
        QTest::keyClick(window_->windowHandle(), Qt::Key_X);
        QTest::keyClick(window_->windowHandle(), Qt::Key_Return);
        seen_.entryAfterTyping = entry_->text();
        // Comes last, because it ends the box's event loop and lets the call under test return.
        box->button(QMessageBox::Ok)->click();
    }
};

TEST_F(ErrorBoxFixture, ShowsAModalStopBoxWithTheTitleAndOneOkButton) {
    // A drag in progress in the main window must not keep the mouse from the box.
    window_->grabMouse();
    // Proves the grab took hold; without this, the null grabber expected below would show nothing.
    ASSERT_EQ(QWidget::mouseGrabber(), window_.get());
    InspectNextBox();
    ShowErrorBox(EConvertError("'x' ist kein gültiger Gleitkommawert"));
    ASSERT_TRUE(seen_.found);
    EXPECT_EQ(seen_.caption.toStdString(), Application->Title());
    // The message was passed without a final full stop and gains one; "Halt!" in the next test
    // already ends in a mark and stays as it is.
    EXPECT_EQ(seen_.text.toStdString(), "'x' ist kein gültiger Gleitkommawert.");
    EXPECT_EQ(seen_.icon, QMessageBox::Critical);
    EXPECT_EQ(seen_.buttonCount, 1);
    EXPECT_TRUE(seen_.okButton);
    EXPECT_TRUE(seen_.plainText);
    EXPECT_TRUE(seen_.modal);
    EXPECT_EQ(seen_.owner, window_.get());
    EXPECT_EQ(seen_.mouseGrabber, nullptr);
}

TEST_F(ErrorBoxFixture, KeysToTheMainWindowAreBlockedWhileTheBoxIsOpenAndActivationReturns) {
    InspectNextBox();
    ShowErrorBox(Exception("Halt!"));
    ASSERT_TRUE(seen_.found);
    EXPECT_EQ(seen_.text, "Halt!");
    EXPECT_EQ(seen_.entryAfterTyping, "frei");
    EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get(), 1000));
    // With the box gone the same keys arrive again.
    QTest::keyClick(window_->windowHandle(), Qt::Key_X);
    // Key_X without Shift types a small x.
    EXPECT_EQ(entry_->text(), "freix");
}

TEST_F(ErrorBoxFixture, TheFloatingPointEnvironmentIsResetBeforeTheBoxOpens) {
    SetX87ControlWord(0x0272);  // 53-bit precision, some traps unmasked
    InspectNextBox();
    ShowErrorBox(EZeroDivide("Gleitkommadivision durch Null"));
    ASSERT_TRUE(seen_.found);
    // The mask keeps the exception bits 0 to 5 and the precision and rounding bits 8 to 11. The
    // value set above would give 0x0232 here, so an environment left alone fails.
    EXPECT_EQ(seen_.controlWord & 0x0F3F, 0x033F);  // extended precision, nearest, all masked
    EXPECT_EQ(seen_.text.toStdString(), "Gleitkommadivision durch Null.");
}

struct GuardCase {
    const char* what;
    std::function<void()> handler;
    const char* shown;
};

TEST_F(ErrorBoxFixture, TheGuardShowsWhatEscapesAHandlerAndReportsThatItEndedEarly) {
    const GuardCase cases[] = {
        {"Exception", [] { throw EOverflow("Gleitkommaüberlauf"); }, "Gleitkommaüberlauf."},
        {"a library exception", [] { throw std::runtime_error("kaputt"); }, ""},
        {"anything else", [] { throw 42; }, ""},
    };
    for (const auto& c : cases) {
        // Clears found, so that a row without a box cannot pass on the previous row's record.
        seen_ = {};
        InspectNextBox();
        EXPECT_FALSE(GuardedDispatch(c.handler)) << c.what;
        ASSERT_TRUE(seen_.found) << c.what;
        EXPECT_EQ(seen_.text.toStdString(), c.shown) << c.what;
    }
    bool ran = false;
    // No inspection is queued here, since a handler that runs to its end opens no box.
    EXPECT_TRUE(GuardedDispatch([&] { ran = true; }));
    EXPECT_TRUE(ran);
}

}  // namespace
