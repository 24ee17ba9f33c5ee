#pragma once
// A font as the window describes it: a face, a height and a colour.

#include "toolkit/Graphics.h"

#include <QFont>
#include <string>

struct TFont {
    std::string Name = "Tahoma";
    // Negative: character height without internal leading; positive: cell height.
    int Height = -11;
    TColor Color = clWindowText;
};

// The Qt font that draws a TFont at 96 dpi (hinted, not antialiased).
QFont ToQFont(const TFont& font);

// One line of text in this font: its height and where its baseline lies below the top.
int LineHeight(const TFont& font);
int Baseline(const TFont& font);

// Registers the Tahoma-compatible font file with the application, where installed.
void RegisterApplicationFonts();
