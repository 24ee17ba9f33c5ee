/*
 * Opens the error box for real and looks at it while the call that shows it is still running. Each
 * of these tests first creates a NextErrorBox, then triggers the box through ShowErrorBox,
 * GuardedDispatch or ExecErrorMessageBox; the callback runs during that call and either records
 * into seen_ or checks on the spot. The order matters, because a watcher created after the call
 * would come too late. One test compares the box with a plain QMessageBox, others check how long
 * texts are broken, cut and copied, and the last one tests the text breaking without any box.
 */
#include "support/FloatTesting.h"
#include "support/NextErrorBox.h"
#include "toolkit/shell/Application.h"
#include "toolkit/shell/Desktop.h"
#include "toolkit/shell/DispatchGuard.h"
#include "toolkit/shell/ErrorBox.h"
#include "toolkit/shell/ErrorMessageBox.h"
#include "toolkit/shell/TitleAndText.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QClipboard>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// What the box looked like while it was open.
struct SeenBox {
    // Stays false if no box opened. The tests assert it first, as the other fields then hold
    // nothing but defaults.
    bool found = false;
    QString caption;
    QString text;
    bool stopIcon = false;
    int buttonCount = 0;
    bool okButton = false;
    bool plainText = false;
    bool modal = false;
    bool alert = false;
    QWidget* owner = nullptr;
    QWidget* mouseGrabber = nullptr;
    bool floatEnvironmentReset = false;
    // The main window's entry after keys were sent to it with the box open; unchanged text means
    // they were blocked.
    QString entryAfterTyping;
};

// A window with an entry, active, as the main window is during a calculation.
class ErrorBoxFixture : public testing::Test {
protected:
    // Waits until the window is active, because the tests expect the box to take the active window
    // as its owner and to give the activation back to it.
    ErrorBoxFixture() : window_(std::make_unique<QWidget>()), entry_(new QLineEdit(window_.get())) {
        window_->resize(200, 60);
        entry_->setText("frei");
        window_->show();
        window_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        entry_->setFocus();
    }

    // Once the box is open: records it and types into the main window; then OK.
    NextErrorBox InspectNextBox() {
        // Forgets the previous box, so that a loop over several cases cannot pass on an older
        // record.
        seen_ = {};
        return NextErrorBox([this](TErrorMessageBox& box) { Inspect(box); }, NextErrorBox::Wait::UntilOpen);
    }

    // Also owns entry_, its Qt child, so entry_ must not be deleted separately.
    std::unique_ptr<QWidget> window_;
    QLineEdit* entry_;
    SeenBox seen_;

private:
    void Inspect(TErrorMessageBox& box) {
        seen_.found = true;
        seen_.caption = box.windowTitle();
        seen_.text = box.TextLabel()->text();
        seen_.stopIcon = ShowsStopIcon(box);
        seen_.buttonCount = static_cast<int>(box.findChildren<QAbstractButton*>().size());
        seen_.okButton = box.OkButton() != nullptr && box.OkButton()->isVisible();
        seen_.plainText = box.TextLabel()->textFormat() == Qt::PlainText;
        const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box);
        seen_.alert = accessible && accessible->role() == QAccessible::AlertMessage;
        seen_.modal = box.isModal();
        seen_.owner = box.parentWidget();
        seen_.mouseGrabber = QWidget::mouseGrabber();
        seen_.floatEnvironmentReset = FloatEnvironmentIsReset();
        // Sent to the window handle and not to the entry, so that the keys take the way of window
        // input, where the box's modality can stop them.
        QTest::keyClick(window_->windowHandle(), Qt::Key_X);
        QTest::keyClick(window_->windowHandle(), Qt::Key_Return);
        seen_.entryAfterTyping = entry_->text();
    }
};

TEST_F(ErrorBoxFixture, ShowsAModalStopBoxWithTheTitleAndOneOkButton) {
    // A drag in progress in the main window must not keep the mouse from the box.
    window_->grabMouse();
    ASSERT_EQ(QWidget::mouseGrabber(), window_.get());
    const NextErrorBox box = InspectNextBox();
    ShowErrorBox(EConvertError("'x' ist kein gültiger Gleitkommawert"));
    ASSERT_TRUE(seen_.found);
    EXPECT_EQ(seen_.caption.toStdString(), Application->Title());
    // The message comes without a full stop and the box adds one.
    EXPECT_EQ(seen_.text.toStdString(), "'x' ist kein gültiger Gleitkommawert.");
    EXPECT_TRUE(seen_.stopIcon);
    EXPECT_TRUE(seen_.alert);
    EXPECT_EQ(seen_.buttonCount, 1);
    EXPECT_TRUE(seen_.okButton);
    EXPECT_TRUE(seen_.plainText);
    EXPECT_TRUE(seen_.modal);
    EXPECT_EQ(seen_.owner, window_.get());
    // The window held the mouse until the call, so null here means that the grab was released
    // before the box was inspected.
    EXPECT_EQ(seen_.mouseGrabber, nullptr);
}

TEST_F(ErrorBoxFixture, KeysToTheMainWindowAreBlockedWhileTheBoxIsOpenAndActivationReturns) {
    const NextErrorBox box = InspectNextBox();
    ShowErrorBox(Exception("Halt!"));
    ASSERT_TRUE(seen_.found);
    // No full stop is added after the exclamation mark.
    EXPECT_EQ(seen_.text, "Halt!");
    EXPECT_EQ(seen_.entryAfterTyping, "frei");
    EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get(), 1000));
    // With the box gone the same keys arrive again.
    QTest::keyClick(window_->windowHandle(), Qt::Key_X);
    // This also proves that the keys can reach the entry at all; otherwise the unchanged text
    // above would say nothing about blocking.
    EXPECT_EQ(entry_->text(), "freix");
}

TEST_F(ErrorBoxFixture, TheFloatingPointEnvironmentIsResetBeforeTheBoxOpens) {
    // Comes before the box, and the state is read while the box is open, so a reset made only
    // after closing would fail the test.
    DisturbFloatEnvironment();
    const NextErrorBox box = InspectNextBox();
    ShowErrorBox(EZeroDivide("Gleitkommadivision durch Null"));
    ASSERT_TRUE(seen_.found);
    EXPECT_TRUE(seen_.floatEnvironmentReset);
    EXPECT_EQ(seen_.text.toStdString(), "Gleitkommadivision durch Null.");
}

struct GuardCase {
    const char* what;
    std::function<void()> handler;
    const char* shown;
};

// GuardedDispatch returns false if the handler threw and true if it ran to its end. A box appears
// for whatever is thrown, but only an Exception's message reaches it: runtime_error("kaputt") and
// the int 42 both give an empty text.
TEST_F(ErrorBoxFixture, TheGuardShowsWhatEscapesAHandlerAndReportsThatItEndedEarly) {
    const GuardCase cases[] = {
        {"Exception", [] { throw EOverflow("Gleitkommaüberlauf"); }, "Gleitkommaüberlauf."},
        {"a library exception", [] { throw std::runtime_error("kaputt"); }, ""},
        {"anything else", [] { throw 42; }, ""},
    };
    for (const auto& c : cases) {
        const NextErrorBox box = InspectNextBox();
        EXPECT_FALSE(GuardedDispatch(c.handler)) << c.what;
        ASSERT_TRUE(seen_.found) << c.what;
        EXPECT_EQ(seen_.text.toStdString(), c.shown) << c.what;
    }
    bool ran = false;
    EXPECT_TRUE(GuardedDispatch([&] { ran = true; }));
    EXPECT_TRUE(ran);
}

// Ctrl+C as the user types it: to the box's window, whose focus widget gets it first.
QString CopiedWithCtrlC(TErrorMessageBox& box) {
    // A known text beforehand: if the key copies nothing, "vorher" comes back instead of the
    // result of an earlier copy.
    QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
    QTest::keyClick(box.windowHandle(), Qt::Key_C, Qt::ControlModifier);
    return QGuiApplication::clipboard()->text();
}

// What Ctrl+C gives for the whole text: the text, in the platform's frame.
QString WholeTextCopied(const TErrorMessageBox& box, const QString& text) {
    // Only builds the expected string and does not touch the clipboard. Title and button text come
    // from the box itself, so the expectation follows whatever the button says.
    return ErrorBoxClipboardText(box.windowTitle(), text, box.OkButton()->text());
}

// One run without blanks, which can only be broken inside itself.
std::string Digits(std::size_t count) {
    return std::string(count, '7');
}

// Every word brings a blank after it, the last one too: Words(2) is "Wort Wort ", ten characters.
std::string Words(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += "Wort ";
    return text;
}

std::string Lines(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += "Zeile\n";
    return text;
}

// The text with every blank and line break removed.
QString Squeezed(QString text) {
    // Breaking a text may put a line break where a blank was. "Wort Wort" and "Wort\nWort" both
    // become "WortWort", so only a lost, added or changed character makes a difference.
    text.remove(QLatin1Char(' '));
    text.remove(QLatin1Char('\n'));
    return text;
}

struct MessageCase {
    const char* what;
    std::string message;
};

// A plain QMessageBox with the text, as the box was built before, active
// as the box is when the user sees it.
struct PlainBox {
    QSize size;
    QImage image;
};

// Uses show() and not exec(), so it returns as soon as the box is active and its picture is taken.
// The box is destroyed on return.
PlainBox ShowPlainBox(const QString& caption, const QString& text, QWidget* owner) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, owner);
    // The program's own word, whatever language Qt's catalogue speaks in the run.
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
    return {box.size(), box.grab().toImage()};
}

int DifferentPixels(const QImage& a, const QImage& b) {
    // Unequal sizes count as every pixel of a being different, which also keeps the loop below
    // from reading outside b.
    if (a.size() != b.size()) return a.width() * a.height();
    int different = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) different += a.pixel(x, y) != b.pixel(x, y);
    return different;
}

TEST_F(ErrorBoxFixture, MessagesThatFitLookAsAPlainMessageBoxShowsThemPixelForPixel) {
    const MessageCase cases[] = {
        {"not a number", "'abc' ist kein gültiger Gleitkommawert"},
        {"overflow", "Gleitkommaüberlauf"},
        {"empty", ""},
        {"forty digits", "'" + Digits(40) + "x' ist kein gültiger Gleitkommawert"},
        {"sentence wrapped at blanks", Words(80)},
        {"two lines", "Erste Zeile\nzweite Zeile"},
    };
    for (const auto& c : cases) {
        const QString boxText = ErrorBoxText(c.message);
        // The plain box gets the finished text, full stop included, so that only the look is
        // compared. It is gone before the error box opens, and the two never compete for the
        // activation.
        const PlainBox plain = ShowPlainBox(QString::fromStdString(Application->Title()), boxText, window_.get());
        const NextErrorBox next([&](TErrorMessageBox& box) {
            EXPECT_EQ(box.TextLabel()->text(), boxText) << c.what;
            EXPECT_EQ(box.Text(), boxText) << c.what;
            EXPECT_EQ(box.size(), plain.size) << c.what;
            EXPECT_EQ(DifferentPixels(box.grab().toImage(), plain.image), 0) << c.what;
            EXPECT_EQ(CopiedWithCtrlC(box), WholeTextCopied(box, boxText)) << c.what;
        });
        ShowErrorBox(Exception(c.message));
        // The checks sit in the callback, so without this line a box that never opened would pass.
        EXPECT_TRUE(next.Seen()) << c.what;
    }
}

struct LongCase {
    const char* what;
    std::string message;
    bool cut;  // more than the screen holds
};

// Each text once as the active window's box and once with no window of the
// program active, when the box has no owner to learn the desktop's frame from.
TEST_F(ErrorBoxFixture, ALongTextIsBrokenAndCutToFitTheScreenAndCtrlCCopiesAllOfIt) {
    const LongCase cases[] = {
        {"a few hundred digits", "'" + Digits(300) + "x' ist kein gültiger Gleitkommawert", false},
        {"100 KB of digits", "'" + Digits(100'000) + "x' ist kein gültiger Gleitkommawert", true},
        {"words taller than the screen", Words(20'000), true},
        {"lines taller than the screen", Lines(2'000), true},
    };
    for (const bool owned : {true, false})
        for (const auto& c : cases) {
            const QString boxText = ErrorBoxText(c.message);
            const std::string what = std::string(c.what) + (owned ? "" : ", no owner");
            const NextErrorBox next([&](TErrorMessageBox& box) {
                const QRect screen = window_->screen()->availableGeometry();
                EXPECT_EQ(box.parentWidget(), owned ? window_.get() : nullptr) << what;
                EXPECT_TRUE(screen.contains(box.frameGeometry()))
                    << what << ": box at " << box.frameGeometry().x() << "," << box.frameGeometry().y() << " "
                    << box.frameGeometry().width() << "x" << box.frameGeometry().height();
                const QLabel* label = box.TextLabel();
                // The breaks are line feeds in the label's text, so splitting there gives the
                // lines; the width check below shows that none of them needs more room than the
                // label has.
                QStringList shown = label->text().split(QLatin1Char('\n'));
                EXPECT_GT(shown.size(), 1) << what;
                // Every line shows whole within the label.
                const QFontMetrics metrics(label->font());
                for (const QString& line : shown)
                    EXPECT_LE(metrics.horizontalAdvance(line), label->contentsRect().width()) << what;
                EXPECT_LE(label->sizeHint().height(), label->height()) << what;
                // U+2026 is the ellipsis. It must end a cut text and must not appear at the end of
                // one that fits.
                EXPECT_EQ(shown.back().endsWith(QChar(0x2026)), c.cut) << what;
                // Broken and cut, never changed.
                if (c.cut) {
                    // The ellipsis is not part of the message and has to go before what is left
                    // can be compared with the message's beginning.
                    shown.back().chop(1);
                    EXPECT_TRUE(Squeezed(boxText).startsWith(Squeezed(shown.join(QLatin1Char('\n'))))) << what;
                } else {
                    EXPECT_EQ(Squeezed(shown.join(QLatin1Char('\n'))), Squeezed(boxText)) << what;
                }

                // The copy holds the whole text even where the label shows a cut one.
                EXPECT_EQ(CopiedWithCtrlC(box), WholeTextCopied(box, boxText)) << what;
                // The accessible name is the whole text as well, so a screen reader is not limited
                // to what fits. The cast is needed because the query takes a non-const object.
                EXPECT_EQ(QAccessible::queryAccessibleInterface(const_cast<QLabel*>(label))->text(QAccessible::Name),
                          boxText)
                    << what;
            });
            if (owned) {
                // Nothing hands the activation back without a window manager.
                window_->activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
                ShowErrorBox(Exception(c.message));
            } else {
                // Takes the finished text, unlike ShowErrorBox, which is given the raw message;
                // hence boxText here and c.message above.
                ExecErrorMessageBox(QString::fromStdString(Application->Title()), boxText, nullptr);
            }
            EXPECT_TRUE(next.Seen()) << what;
        }
}

// A click puts the focus on the text; Ctrl+C there still copies the whole
// text, or the part the user selected.
TEST_F(ErrorBoxFixture, CtrlCOnTheClickedTextCopiesItsSelectionOrElseTheWholeText) {
    const std::string message = "'abc' ist kein gültiger Gleitkommawert";
    const NextErrorBox next([&](TErrorMessageBox& box) {
        QLabel* label = box.TextLabel();
        // The skip, like a failing ASSERT in here, leaves only this callback; the test goes on
        // after ShowErrorBox.
        if (!label->textInteractionFlags().testFlag(Qt::TextSelectableByMouse))
            GTEST_SKIP() << "this style makes the box's text unselectable";
        // A plain click moves the focus but selects nothing, so the first copy must give the whole
        // text.
        QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        ASSERT_EQ(QApplication::focusWidget(), label);
        EXPECT_EQ(CopiedWithCtrlC(box), WholeTextCopied(box, ErrorBoxText(message)));
        // Index 0 is the opening quote, so three characters from index 1 are "abc".
        label->setSelection(1, 3);
        EXPECT_EQ(CopiedWithCtrlC(box), "abc");
    });
    ShowErrorBox(Exception(message));
    EXPECT_TRUE(next.Seen());
}

struct DisplayCase {
    const char* what;
    QString text;
    // In pixels of the font passed along with it; each line has to fit.
    int width;
    int maxLines;
    bool cut;
    bool wholeWords;  // every line made of whole "Wort"s
};

TEST(ErrorBoxDisplayTextTest, BreaksAtBlanksOrAnywhereAndCutsWithAnEllipsisOnlyWhereTextIsLeft) {
    // The same font goes to the function and into the metrics; with two fonts the measured widths
    // would prove nothing.
    const QFont font = QApplication::font("QMessageBox");
    const QFontMetrics metrics(font);
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // outside the BMP: a surrogate pair
    // The row that exactly fills its lines is one "Wort" plus 2 pixels wide, so its three words
    // take all three lines and nothing is left over: no ellipsis. The row with line breaks has
    // four lines where two are allowed, so it is cut although every line is short.
    const DisplayCase cases[] = {
        {"digits", QString::fromStdString(Digits(5'000)), 200, 10, true, false},
        {"digits on one line", QString::fromStdString(Digits(5'000)), 200, 1, true, false},
        {"words", QString::fromStdString(Words(3'000)), 200, 10, true, true},
        {"short", QStringLiteral("kurz und gut"), 200, 3, false, false},
        {"exactly filling its lines", QStringLiteral("Wort Wort Wort"), metrics.horizontalAdvance("Wort") + 2, 3, false,
         true},
        {"line breaks", QStringLiteral("eins\nzwei\ndrei\nvier"), 200, 2, true, false},
        {"surrogate pairs", emoji.repeated(3'000), 150, 4, true, false},
    };
    for (const auto& c : cases) {
        const QString display = ErrorBoxDisplayText(c.text, font, c.width, c.maxLines);
        QStringList lines = display.split(QLatin1Char('\n'));
        EXPECT_LE(lines.size(), c.maxLines) << c.what;
        for (const QString& line : lines) EXPECT_LE(metrics.horizontalAdvance(line), c.width) << c.what;
        EXPECT_EQ(lines.back().endsWith(QChar(0x2026)), c.cut) << c.what;
        if (c.cut) lines.back().chop(1);
        const QString shown = lines.join(QLatin1Char('\n'));
        // Cut, never changed: what shows is the beginning of the text, or all of it.
        if (c.cut) {
            EXPECT_TRUE(Squeezed(c.text).startsWith(Squeezed(shown))) << c.what;
        } else {
            EXPECT_EQ(Squeezed(shown), Squeezed(c.text)) << c.what;
        }
        // A break or cut between the two halves of a surrogate pair would leave a lone half, which
        // is not valid UTF-16.
        EXPECT_TRUE(shown.isValidUtf16()) << c.what;
        // Leaves out the last line, where a cut may fall inside a word. A blank left at a line's
        // end would fail as well, since the split then yields an empty entry that is not "Wort".
        for (qsizetype i = 0; c.wholeWords && i + 1 < lines.size(); ++i) {
            const QStringList words = lines[i].split(QLatin1Char(' '));
            EXPECT_EQ(words.count(QStringLiteral("Wort")), words.size()) << c.what << ": line " << i;
        }
    }
}

}  // namespace
