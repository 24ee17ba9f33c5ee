#pragma once
// A fresh calculator window for each case, Enter through the real key path,
// and the error box that the key may open.

#include "toolkit/drawing/Graphics.h"

#include <QImage>
#include <gtest/gtest.h>

#include <optional>
#include <string>

class TEdit;

// What an error box showed before the fixture closed it, and what Ctrl+C in
// it copied.
struct ErrorBoxSeen {
    std::string text;
    std::string caption;
    bool stopIcon = false;
    std::string copied;
};

// What Ctrl+C in a box with that text and caption copies of it: the text
// in the platform's frame (on Windows between the caption and the button).
std::string WholeTextCopied(const ErrorBoxSeen& box);

// The packed colour of a bitmap pixel, for comparing with the colour constants.
TColor PixelColor(const QImage& image, int x, int y);

class CalculatorTest : public testing::Test {
protected:
    // The window with its design texts, the cycle at its start, "," as the mark.
    void SetUp() override;
    void TearDown() override;

    static void SetEntries(const std::string& area, const std::string& span, const std::string& kmh,
                           const std::string& mph);

    // Presses the key in the entry as the user would; closes the error box it
    // opens, if any, and says what it showed.
    static std::optional<ErrorBoxSeen> PressKey(TEdit* entry, int qtKey,
                                                Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static std::optional<ErrorBoxSeen> PressEnter();

    // The chart's bitmap; the image must already have a picture.
    static const QImage& Chart();
};
