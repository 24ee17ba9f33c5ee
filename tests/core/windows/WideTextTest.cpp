#include "core/windows/WideText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Characters of one, two, three and four UTF-8 bytes, the last one a
// surrogate pair in UTF-16, and text with a NUL inside.
TEST(WideTextTest, Utf8AndUtf16CarryTheSameCharacters) {
    const struct {
        std::string utf8;
        std::wstring wide;
    } cases[] = {
        {"", L""},
        {",", L","},
        {"Fl\xC3\xA4"
         "che",
         L"Fl\u00E4che"},
        {"\xE2\x80\xAF", L"\u202F"},
        {"\xF0\x9D\x84\x9E", L"\xD834\xDD1E"},
        {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8(c.wide), c.utf8);
        EXPECT_EQ(Wide(c.utf8), c.wide);
    }
}

}  // namespace
