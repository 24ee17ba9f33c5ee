/*
 * Pins how DecimalMarkFromRadix reduces a locale's radix text to one char: a one-byte text gives
 * that byte, while empty, longer or null text gives '.'.
 */
#include "model/DecimalMark.h"

#include <gtest/gtest.h>

namespace {

TEST(DecimalMarkFromRadixTest, OnlyASingleByteIsAMark) {
    struct Case {
        const char* radix;
        char mark;
    };
    const Case cases[] = {
        {",", ','},  {".", '.'}, {"\xD9\xAB", '.'},  // U+066B ARABIC DECIMAL SEPARATOR in UTF-8
        {",,", '.'}, {"", '.'},  {nullptr, '.'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radix ? c.radix : "(none)");
        EXPECT_EQ(DecimalMarkFromRadix(c.radix), c.mark);
    }
}

}  // namespace
