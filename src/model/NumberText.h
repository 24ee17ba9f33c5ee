#pragma once
// Reading and writing decimal numbers with the regional decimal mark (DecimalMark).

#include "core/Extended.h"

#include <string>
#include <string_view>

// Reads a decimal number (UTF-8 text) as an extended value. A text that is
// not a number raises EConvertError("'<text>' ist kein gültiger Gleitkommawert").
Extended TextToNumber(std::string_view text);

// Writes a double with at most 15 significant digits, as a result label shows it.
std::string NumberToText(double value);
