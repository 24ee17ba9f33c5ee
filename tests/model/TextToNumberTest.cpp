/*
 * Pins down which texts count as decimal numbers, what value each gives and what a reading may
 * leave behind. Read sets the mark, converts one text and turns an EConvertError into a Reading,
 * which ExpectReads and ExpectNotANumber then judge. Expected values come from literals or the
 * MPFR oracle, and the texts at the upper limit are built from the exact digits of the largest
 * extended value. Fault flags and errno belong to shared state, so the tests that check them clear
 * them first.
 */
#include "core/CheckedArithmetic.h"
#include "core/Exceptions.h"
#include "core/FloatEnv.h"
#include "model/NumberText.h"
#include "support/FloatTesting.h"

#include "support/DecimalMarkScope.h"
#include "support/GermanLocale.h"
#include "support/MpfrOracle.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cfenv>
#include <clocale>
#include <cmath>
#include <string>

namespace {

std::string NotANumberMessage(const std::string& text) {
    return "'" + text + "' ist kein gültiger Gleitkommawert";
}

// Reads with the given mark; the failure's message when the text is not a number.
struct Reading {
    bool ok = false;
    long double value = 0;
    std::string message;
};

// Catches EConvertError alone, so any other exception leaves the helper and fails the test. The
// scope puts the old mark back on both paths.
Reading Read(const std::string& text, char mark) {
    DecimalMarkScope scope(mark);
    Reading reading;
    try {
        reading.value = AsLongDouble(TextToNumber(text));
        reading.ok = true;
    } catch (const EConvertError& error) {
        reading.message = error.Message();
    }
    return reading;
}

void ExpectReads(const std::string& text, char mark, long double expected) {
    SCOPED_TRACE("text \"" + text + "\"");
    const Reading reading = Read(text, mark);
    ASSERT_TRUE(reading.ok) << reading.message;
    EXPECT_EQ(reading.value, expected);
    // 0 and -0 compare equal, so without this check "-0" could lose its sign unnoticed.
    EXPECT_EQ(std::signbit(reading.value), std::signbit(expected));
}

void ExpectNotANumber(const std::string& text, char mark) {
    SCOPED_TRACE("text \"" + text + "\"");
    const Reading reading = Read(text, mark);
    EXPECT_FALSE(reading.ok) << "read as " << reading.value;
    if (!reading.ok) {
        EXPECT_EQ(reading.message, NotANumberMessage(text));
    }
}

struct Accepted {
    const char* text;
    long double value;
};

TEST(TextToNumberTest, ReadsEveryFormOfANumber) {
    // A mark without digits counts as 0, and an exponent letter without digits adds nothing: "5e-"
    // is 5, while "1,E5" is 1 × 10^5 = 100000.
    const Accepted cases[] = {
        {"11,5", 11.5L},
        {" 11,5 ", 11.5L},
        {"+11,5", 11.5L},
        {"1,15E1", 11.5L},
        {"115e-1", 11.5L},
        {"0011,50", 11.5L},
        {"-11,5", -11.5L},
        {",5", 0.5L},
        {"5,", 5},
        {"5E", 5},
        {"5e+", 5},
        {"5e-", 5},
        {",", 0},
        {"-,", -0.0L},
        {"-0", -0.0L},
        {"-0,000e-7", -0.0L},
        {"1,E5", 100000},
        {"   7   ", 7},
        {",E", 0},
        {"+,e1", 0},
        {"1E0500", OracleRead("1e500").value},
        {"1E499", OracleRead("1e499").value},
        {"12345678901234567890", 12345678901234567890.0L},
    };
    for (const Accepted& c : cases) ExpectReads(c.text, ',', c.value);
}

TEST(TextToNumberTest, RejectsEveryTextThatIsNotANumber) {
    // Only plain spaces may surround a number; a tab, a line end or U+00A0 makes it fail. The
    // exponent has a limit of its own: "0E5000" is refused although its value would be 0. The last
    // text needs its length given, as a bare literal would end at the zero byte.
    const std::string cases[] = {
        "",
        " ",
        "+",
        "-",
        "E5",
        "abc",
        "INF",
        "NAN",
        "11.5",
        "1.000,5",
        "1 000",
        "- 5",
        "--1",
        "1E+-5",
        "1E 5",
        "\t5",
        "5\t",
        "5\n",
        "e",
        "1,5,",
        "0x10",
        "1E4999",
        "1E5000",
        "1E-5000",
        "0E5000",
        "1E5001",
        "11,5 x",
        "\u00A05",
        std::string("5\0", 2),
    };
    for (const std::string& c : cases) ExpectNotANumber(c, ',');
}

TEST(TextToNumberTest, MessageQuotesTheWholeTextUnchanged) {
    EXPECT_EQ(Read("abc", ',').message, "'abc' ist kein gültiger Gleitkommawert");
    EXPECT_EQ(Read(" 1 2 ", ',').message, "' 1 2 ' ist kein gültiger Gleitkommawert");
    EXPECT_EQ(Read("", ',').message, "'' ist kein gültiger Gleitkommawert");
    const std::string longText(5000, 'x');
    EXPECT_EQ(Read(longText, ',').message, NotANumberMessage(longText));
}

TEST(TextToNumberTest, DecimalMarkDecidesWhichTextIsANumber) {
    ExpectReads("11.5", '.', 11.5L);
    ExpectNotANumber("11,5", '.');
    ExpectReads(".5e1", '.', 5);
    ExpectNotANumber("1,000.5", '.');
}

TEST(TextToNumberTest, ResultTextsReadBackAsTheirFifteenDigits) {
    ExpectReads("5,19929108796296", ',', OracleRead("5.19929108796296").value);
    DecimalMarkScope mark(',');
    for (double value : {5.199291087962963, 1234567890123456.0, 0.0000123, -2.5, 1e-300}) {
        // A result text keeps fifteen digits, so 1234567890123456 cannot come back whole. The
        // expected value is therefore the oracle's reading of the text, not the double itself.
        const std::string text = NumberToText(value);
        std::string withPoint = text;
        for (char& c : withPoint)
            if (c == ',') c = '.';
        ExpectReads(text, ',', OracleRead(withPoint).value);
    }
}

// Values beyond the double range and below it are extended values; the fault
// comes only when a caller rounds them to double.
TEST(TextToNumberTest, ValuesOutsideTheDoubleRangeAreExtendedValues) {
    ResetFloatEnvironment();
    const Reading big = Read("1E600", ',');
    ASSERT_TRUE(big.ok);
    EXPECT_EQ(big.value, OracleRead("1e600").value);
    EXPECT_THROW(RoundToDouble(ToExtended(big.value)), EOverflow);

    const Reading tiny = Read("1E-400", ',');
    ASSERT_TRUE(tiny.ok);
    EXPECT_EQ(tiny.value, OracleRead("1e-400").value);
    EXPECT_GT(tiny.value, 0.0L);
    // 1e-400 lies below the smallest double denormal, about 4.9e-324, so it rounds to 0 without a
    // fault.
    EXPECT_EQ(RoundToDouble(ToExtended(tiny.value)), 0.0);

    const Reading denormal = Read("1E-4940", ',');
    ASSERT_TRUE(denormal.ok);
    EXPECT_EQ(denormal.value, OracleRead("1e-4940").value);
    EXPECT_LT(denormal.value, ExtendedMinNormal());
    EXPECT_GT(denormal.value, 0.0L);
    // The exponent is still accepted, but the value is far below the smallest extended denormal,
    // about 3.6e-4951, and becomes a zero that keeps its sign.
    ExpectReads("-1E-4999", ',', -0.0L);
    EXPECT_EQ(std::fetestexcept(kFaultFlags), 0);
}

// The exact digits of the largest extended value, to build texts around it.
std::string LargestExtendedDigits() {
    const std::string exact = OracleExactDecimal(ExtendedMax());
    // "1.1897…e4932": 4933 digits without the point.
    std::string digits = exact.substr(0, 1) + exact.substr(2, exact.find('e') - 2);
    // The oracle drops trailing zeros. This value, 2^16384 - 2^16320, is divisible by 10, so its
    // last digit must be put back to keep the magnitude.
    digits.resize(4933, '0');
    return digits;
}

// Adds 1 to a decimal whole number by carrying from the right: "1299" becomes "1300". One digit
// must differ from 9, since nothing else stops the loop.
std::string Incremented(std::string digits) {
    std::size_t i = digits.size();
    while (digits[--i] == '9') digits[i] = '0';
    ++digits[i];
    return digits;
}

TEST(TextToNumberTest, LargestExtendedValueIsTheLimit) {
    const long double largest = ExtendedMax();
    const std::string digits = LargestExtendedDigits();
    ExpectReads(digits, ',', largest);
    ExpectReads("-" + digits, ',', -largest);
    // Just above: still rounds to the largest value, but exceeds it.
    ExpectNotANumber(digits + ",0000000000000000000000001", ',');
    // Neighbouring extended values lie 2^16320 apart here, so one more also rounds back to the
    // largest; only the exact value shows the excess.
    ExpectNotANumber(Incremented(digits), ',');
    ExpectReads(digits.substr(0, 1) + "," + digits.substr(1) + "E4932", ',', largest);
}

TEST(TextToNumberTest, WholeNumberOfAllDigitsMustStayInRange) {
    const std::string digits = LargestExtendedDigits();
    // The value is small, but the digits without the mark form a number above the range.
    ExpectReads(digits.substr(0, 1) + "," + digits.substr(1), ',',
                OracleRead(digits.substr(0, 1) + "." + digits.substr(1)).value);
    ExpectNotANumber(digits.substr(0, 1) + "," + Incremented(digits).substr(1), ',');
    // Without the mark this is 10^4932, below the largest value of about 1.19 × 10^4932; one more
    // zero gives 10^4933, which is refused although the number is still 1.
    ExpectReads("1," + std::string(4932, '0'), ',', 1);
    ExpectNotANumber("1," + std::string(4933, '0'), ',');
    ExpectNotANumber("0,1" + std::string(4933, '0') + "E5", ',');
    // Leading zeros are not part of the whole number.
    ExpectReads(std::string(6000, '0') + "2,5", ',', 2.5L);
    ExpectReads("0," + std::string(6000, '0'), ',', 0);
}

TEST(TextToNumberTest, LongTextsReadCorrectly) {
    const std::string blanks(1 << 20, ' ');
    ExpectReads(blanks + "11,5" + blanks, ',', 11.5L);
    ExpectReads(std::string(1 << 20, '0') + "3,25", ',', 3.25L);
    ExpectReads("0," + std::string(1 << 20, '0'), ',', 0);
    // The stray letter follows a million blanks, so the text must be checked to its very end.
    ExpectNotANumber(blanks + "11,5" + blanks + "x", ',');
}

TEST(TextToNumberTest, LeavesNoFaultFlagsAndErrnoBehind) {
    ResetFloatEnvironment();
    errno = 0;
    for (const char* text : {"1E4999", "1E600", "1E-4940", "1E-4999", "0,1", "abc"}) {
        SCOPED_TRACE(text);
        Read(text, ',');
        EXPECT_EQ(std::fetestexcept(kFaultFlags), 0);
        EXPECT_EQ(errno, 0);
    }
    // A flag that was already set stays set.
    std::feraiseexcept(FE_DIVBYZERO);
    Read("1E4999", ',');
    EXPECT_EQ(std::fetestexcept(kFaultFlags), FE_DIVBYZERO);
    ResetFloatEnvironment();
}

// The process locale (which the GUI toolkit sets from the environment) must
// not leak into the number texts.
TEST(TextToNumberTest, IgnoresTheProcessLocale) {
    // Read before the locale changes, so the expected value cannot depend on it.
    const long double expected = OracleRead("1.5e300").value;
    // Copied into a string, because the next setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, kGermanLocale), nullptr) << "the locale " << kGermanLocale << " is not installed";
    ExpectReads("11.5", '.', 11.5L);
    ExpectReads("1.5e300", '.', expected);
    ExpectNotANumber("11,5", '.');
    ExpectReads("11,5", ',', 11.5L);
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
