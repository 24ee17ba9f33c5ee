#pragma once
// A font as the window describes it: a face, a height and a colour.

#include "toolkit/drawing/Graphics.h"

#include <QFont>
#include <string>

struct TFont {
    std::string Name = "Tahoma";
    // Negative: character height without internal leading; positive: cell height.
    int Height = -11;
    TColor Color = clWindowText;
};

// The Qt font that draws a TFont (hinted, not antialiased), its size in pixels.
QFont ToQFont(const TFont& font);

// One line of text in this font: its height and where its baseline lies below
// the top, both from the font's Windows metrics (ascent and descent of its
// OS/2 table), which is what the window's layout is designed around.
int LineHeight(const TFont& font);
int Baseline(const TFont& font);

// Registers the Tahoma-compatible font file with the application, where installed.
// Without it the face falls back to the desktop's sans font.
void RegisterApplicationFonts();
