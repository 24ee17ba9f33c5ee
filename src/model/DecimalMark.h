#pragma once
// The rule that turns the locale's radix string into the one-byte decimal mark.

// A radix of exactly one byte is the mark; anything else (empty, missing, or a
// character of several bytes such as U+066B in UTF-8) gives '.'.
char DecimalMarkFromRadix(const char* radix) noexcept;
