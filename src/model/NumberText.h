#pragma once
// Reading and writing decimal numbers with the regional decimal mark.

#include <string>
#include <string_view>

// The decimal separator of both conversions; "." until LoadDecimalMark runs.
extern char DecimalMark;

// Sets DecimalMark from the user's regional settings (LC_NUMERIC / LANG as
// the C library resolves them); "." when that is not a single byte.
void LoadDecimalMark();

// Reads a decimal number (UTF-8 text) as an extended value. A text that is
// not a number raises EConvertError("'<text>' ist kein gültiger Gleitkommawert").
long double TextToNumber(std::string_view text);

// Writes a double with at most 15 significant digits, as a result label shows it.
std::string NumberToText(double value);
