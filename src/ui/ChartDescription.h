#pragma once
// The moment chart in words, in German, for a screen reader.

#include "toolkit/drawing/Graphics.h"

#include <string>

// Before the first calculation.
extern const char kEmptyChartDescription[];

// The axes with their ranges, how many curves there are and the newest one's colour.
std::string ChartDescription(int curves, TColor newest);
