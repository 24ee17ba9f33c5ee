/*
 * Gives each case its own main window, drives it by key clicks and records the error box a key may
 * open. PressKey arms a NextErrorBox before it sends the key, so that the box is read and closed
 * while the click is still being handled. The mark and the colour index are globals, set before
 * the window is built.
 */
#include "support/CalculatorFixture.h"

#include "chart/CurveColors.h"
#include "core/FloatEnv.h"
#include "model/DecimalMark.h"
#include "support/NextErrorBox.h"
#include "toolkit/shell/Desktop.h"
#include "toolkit/shell/ErrorMessageBox.h"
#include "ui/Form1.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

TColor PixelColor(const QImage& image, int x, int y) {
    const QRgb rgb = image.pixel(x, y);
    // Red goes into the lowest byte, the reverse of QRgb: red 0x11, green 0x22, blue 0x33 give
    // 0x332211.
    return static_cast<TColor>(qBlue(rgb)) << 16 | static_cast<TColor>(qGreen(rgb)) << 8 |
           static_cast<TColor>(qRed(rgb));
}

void CalculatorTest::SetUp() {
    ResetFloatEnvironment();
    DecimalMark = ',';
    CurveColorIndex = 0;
    Form1 = new TForm1(nullptr);
    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
}

void CalculatorTest::TearDown() {
    delete Form1;
    Form1 = nullptr;
    CurveColorIndex = 0;
}

void CalculatorTest::SetEntries(const std::string& area, const std::string& span, const std::string& kmh,
                                const std::string& mph) {
    Form1->Edit1->SetText(area);
    Form1->Edit2->SetText(span);
    Form1->Edit3->SetText(kmh);
    Form1->Edit4->SetText(mph);
}

std::string WholeTextCopied(const ErrorBoxSeen& box) {
    return ErrorBoxClipboardText(QString::fromStdString(box.caption), QString::fromStdString(box.text),
                                 QStringLiteral("OK"))
        .toStdString();
}

std::optional<ErrorBoxSeen> CalculatorTest::PressKey(TEdit* entry, int qtKey, Qt::KeyboardModifiers modifiers) {
    std::optional<ErrorBoxSeen> seen;
    const NextErrorBox nextBox(
        [&seen](TErrorMessageBox& box) {
            // Emptied first, so that a copy that fails shows as an empty text and not as an
            // earlier one.
            QGuiApplication::clipboard()->clear();
            QTest::keyClick(box.windowHandle(), Qt::Key_C, Qt::ControlModifier);
            seen = ErrorBoxSeen{box.Text().toStdString(), box.windowTitle().toStdString(), ShowsStopIcon(box),
                                QGuiApplication::clipboard()->text().toStdString()};
        },
        NextErrorBox::Wait::UntilOpen);
    QTest::keyClick(entry, static_cast<Qt::Key>(qtKey), modifiers);
    return seen;
}

std::optional<ErrorBoxSeen> CalculatorTest::PressEnter() {
    return PressKey(Form1->Edit1, Qt::Key_Return);
}

const QImage& CalculatorTest::Chart() {
    // EXPECT, since ASSERT returns without a value and cannot stand in a function with a result.
    EXPECT_TRUE(Form1->Image1->HasPicture());
    return Form1->Image1->Canvas().Bitmap();
}
