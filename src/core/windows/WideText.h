#pragma once
// Text between Windows' UTF-16 interfaces and the program's UTF-8 strings.

#include <string>
#include <string_view>

std::string Utf8(std::wstring_view wide);
std::wstring Wide(std::string_view utf8);
