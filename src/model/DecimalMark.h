#pragma once
// The decimal separator of the number texts, read from the user's regional settings.

// The decimal separator of both conversions; "." until LoadDecimalMark runs.
extern char DecimalMark;

// Sets DecimalMark from the user's regional settings (on Unix LC_NUMERIC /
// LANG as the C library resolves them, on Windows the decimal symbol of the
// user's Region settings); "." when that is not a single byte.
void LoadDecimalMark();

// A radix of exactly one byte is the mark; anything else (empty, missing, or a
// character of several bytes such as U+066B in UTF-8) gives '.'.
char DecimalMarkFromRadix(const char* radix) noexcept;
