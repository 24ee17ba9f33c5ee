// Enter in the real window: the twelve result texts, the failures that stop
// a calculation at its step, and what the next Enter does after them.
#include "support/CalculatorFixture.h"

#include "chart/CurveColors.h"
#include "model/DecimalMark.h"
#include "toolkit/shell/Application.h"
#include "ui/Form1.h"

#include <array>
#include <ostream>
#include <string>

namespace {

using ResultLabel = TLabel* TForm1::*;

// The order in which a calculation writes the result labels.
constexpr std::array<ResultLabel, 12> kWriteOrder = {
    &TForm1::Label8,  &TForm1::Label9,  &TForm1::Label10, &TForm1::Label11, &TForm1::Label12, &TForm1::Label22,
    &TForm1::Label14, &TForm1::Label15, &TForm1::Label16, &TForm1::Label17, &TForm1::Label18, &TForm1::Label23,
};

// The texts for the design entries "11,5", "9,2", "50", "50", in write order.
const std::array<std::string, 12> kDefaultTexts = {
    "3,3275462962963",  "7,48697916666667", "13,3101851851852", "20,7971643518519",
    "5,19929108796296", "13,4660351604999", "32,6432291666667", "73,447265625",
    "130,572916666667", "204,020182291667", "51,0050455729167", "132,101804924504",
};

// Resolves the member pointer against the global Form1 at call time, so the constant table above
// can exist before any form does. Form1 has to be created before this is called.
std::string Caption(ResultLabel label) {
    return (Form1->*label)->Caption();
}

using RecalculateTest = CalculatorTest;

// The loop walks both arrays by the same index, so a text moved in one table without its label in
// the other fails here.
TEST_F(RecalculateTest, DesignEntriesGiveTheTwelveTexts) {
    EXPECT_FALSE(PressEnter().has_value());
    for (std::size_t i = 0; i < kWriteOrder.size(); ++i)
        EXPECT_EQ(Caption(kWriteOrder[i]), kDefaultTexts[i]) << "label " << i + 1 << " in write order";
    // The index is 0 until a calculation succeeds, as the test of the other keys shows, and one
    // success moves it to 1.
    EXPECT_EQ(CurveColorIndex, 1);
}

// Equal texts alone could also come from an ignored second Enter. The index reaching 2 proves that
// the second one calculated too.
TEST_F(RecalculateTest, EnterAgainWithoutChangesGivesTheSameTextsAndAnotherCurve) {
    PressEnter();
    PressEnter();
    for (std::size_t i = 0; i < kWriteOrder.size(); ++i) EXPECT_EQ(Caption(kWriteOrder[i]), kDefaultTexts[i]);
    EXPECT_EQ(CurveColorIndex, 2);
}

// Runs five key and modifier pairs in each of the four entries, 20 calculations on one form
// without a reset between them.
TEST_F(RecalculateTest, EnterWithAnyModifierInAnyEntryCalculates) {
    const std::array<TEdit*, 4> entries = {Form1->Edit1, Form1->Edit2, Form1->Edit3, Form1->Edit4};
    struct EnterKey {
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    const EnterKey enterKeys[] = {
        {Qt::Key_Return, Qt::NoModifier},      {Qt::Key_Enter, Qt::KeypadModifier}, {Qt::Key_Return, Qt::ShiftModifier},
        {Qt::Key_Return, Qt::ControlModifier}, {Qt::Key_Return, Qt::AltModifier},
    };
    int calculations = 0;
    for (TEdit* entry : entries) {
        for (const auto& enter : enterKeys) {
            // Puts back the caption of an uncalculated label. Otherwise the text from the previous
            // round would satisfy the check even if this key did nothing.
            Form1->Label8->SetCaption("-");
            EXPECT_FALSE(PressKey(entry, enter.key, enter.modifiers).has_value());
            ++calculations;
            EXPECT_EQ(Form1->Label8->Caption(), kDefaultTexts[0]);
            // The index counts successes and wraps at eight: the 8th calculation leaves 0, the 9th
            // leaves 1 and the 20th, the last, leaves 4.
            EXPECT_EQ(CurveColorIndex, calculations % 8) << "key " << enter.key << " modifiers " << enter.modifiers;
        }
    }
    EXPECT_EQ(Form1->Edit3->Text(), "50");  // Enter leaves the entry's text alone
}

// A caption of "-" means that the label has not been written. The captions, the picture and the
// index together cover what a calculation would change.
TEST_F(RecalculateTest, OtherKeysCalculateNothing) {
    PressKey(Form1->Edit2, Qt::Key_Escape);
    PressKey(Form1->Edit2, Qt::Key_Tab);
    PressKey(Form1->Edit3, Qt::Key_A);
    for (ResultLabel label : kWriteOrder) EXPECT_EQ(Caption(label), "-");
    EXPECT_FALSE(Form1->Image1->HasPicture());
    EXPECT_EQ(CurveColorIndex, 0);
}

// A calculation that fails: the box it shows and how many labels, in write
// order, it had written before the failing step.
struct FailureCase {
    // Becomes part of the test's name, so it has to be unique in the table and made of letters,
    // digits or underscores, as GoogleTest demands.
    const char* name;
    const char* area;
    const char* span;
    const char* kmh;
    const char* mph;
    const char* boxText;
    // Length of the written prefix of kWriteOrder. With 4, Label8 to Label11 hold results and
    // everything from Label12 on still shows "-".
    std::size_t labelsWritten;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FailureCase. Without it a failing case would be listed as raw bytes.
void PrintTo(const FailureCase& failure, std::ostream* out) {
    *out << failure.name;
}

// The counts follow the order in which entries are used: area and span before the first label,
// km/h after four labels, mph after five. A nonzero area over span 0 is a division by zero, but 0
// over 0 is an invalid operation. 1E160, 1E200 and 1,5E308 each fit a double, whose limit is about
// 1,8E308, so there a later product overflows and not the entry.
const FailureCase kFailures[] = {
    {"AreaNotANumber", "abc", "9,2", "50", "50", "'abc' ist kein gültiger Gleitkommawert.", 0},
    {"SpanEmpty", "11,5", "", "50", "50", "'' ist kein gültiger Gleitkommawert.", 0},
    {"SpanZero", "11,5", "0", "50", "50", "Gleitkommadivision durch Null.", 0},
    {"AreaAndSpanZero", "0", "0", "50", "50", "Ungültige Gleitkommaoperation.", 0},
    {"KmhNotANumber", "11,5", "9,2", "abc", "50", "'abc' ist kein gültiger Gleitkommawert.", 4},
    {"MphNotANumber", "11,5", "9,2", "50", " 1 2 ", "' 1 2 ' ist kein gültiger Gleitkommawert.", 5},
    {"AreaBeyondDouble", "1E400", "9,2", "50", "50", "Gleitkommaüberlauf.", 0},
    {"MomentBeyondDouble", "1E160", "1", "50", "50", "Gleitkommaüberlauf.", 0},
    {"KmhBeyondDouble", "11,5", "9,2", "1E400", "50", "Gleitkommaüberlauf.", 4},
    {"KmhMomentBeyondDouble", "11,5", "9,2", "1E200", "50", "Gleitkommaüberlauf.", 4},
    {"MphTimesFactorBeyondDouble", "11,5", "9,2", "50", "1,5E308", "Gleitkommaüberlauf.", 5},
    // Beyond the extended range the product itself overflows: no infinite
    // speed reaches the moment, so area 0 gives no invalid operation either.
    {"MphTimesFactorBeyondExtended", "11,5", "9,2", "50", "1E4932", "Gleitkommaüberlauf.", 5},
    {"NegativeMphTimesFactorBeyondExtended", "11,5", "9,2", "50", "-1E4932", "Gleitkommaüberlauf.", 5},
    {"MphTimesFactorBeyondExtendedAreaZero", "0", "1", "50", "1E4932", "Gleitkommaüberlauf.", 5},
    // Every kpm value fits a double; the Nm value at 40 km/h does not.
    {"NewtonMetresBeyondDouble", "11,5", "1,3624E-306", "50", "50", "Gleitkommaüberlauf.", 6},
};

class RecalculateFailureTest : public CalculatorTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(RecalculateFailureTest, StopsAtItsStepAndShowsTheBox) {
    const FailureCase& failure = GetParam();
    SetEntries(failure.area, failure.span, failure.kmh, failure.mph);

    const auto box = PressEnter();

    // Has to be an ASSERT, because the lines below dereference the optional.
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, failure.boxText);
    EXPECT_EQ(box->copied, WholeTextCopied(*box));
    ASSERT_NE(Application, nullptr);
    EXPECT_EQ(box->caption, Application->Title());
    EXPECT_TRUE(box->stopIcon);
    // Checks both sides of the failing step: labels before it must have changed, and labels from
    // it on must not.
    for (std::size_t i = 0; i < kWriteOrder.size(); ++i) {
        if (i < failure.labelsWritten)
            EXPECT_NE(Caption(kWriteOrder[i]), "-") << "label " << i + 1 << " in write order";
        else
            EXPECT_EQ(Caption(kWriteOrder[i]), "-") << "label " << i + 1 << " in write order";
    }
    // Holds even for the case that fails after six labels, so neither the picture nor the colour
    // index may change before those steps have passed.
    EXPECT_FALSE(Form1->Image1->HasPicture());
    EXPECT_EQ(CurveColorIndex, 0);
}

INSTANTIATE_TEST_SUITE_P(Causes, RecalculateFailureTest, testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// An entry takes any length; the box shows what fits, Ctrl+C in it gives the
// whole message, and the entry keeps its text.
TEST_F(RecalculateTest, AMegabyteEntryComesBackWholeInTheBoxAndStaysInTheEntry) {
    // In UTF-8 the phrase is 13 characters but 16 bytes, so 65536 rounds give exactly one
    // megabyte, with spaces and multi-byte letters throughout.
    std::string words;
    while (words.size() < (1u << 20)) words += "Größe über 7 ";
    // The first entry is a single unbroken word that only its last character makes invalid; the
    // second can be broken at its spaces.
    const std::string entries[] = {std::string(1u << 20, '7') + "x", words};
    for (const std::string& entry : entries) {
        SetEntries("11,5", "9,2", entry, "50");
        const auto box = PressKey(Form1->Edit3, Qt::Key_Return);
        ASSERT_TRUE(box.has_value());
        // The expected message is built from the entry and not from box->text, which may hold only
        // the part that fits. Only the caption is taken from the box.
        const std::string expected =
            WholeTextCopied({"'" + entry + "' ist kein gültiger Gleitkommawert.", box->caption, true, {}});
        // Comparing inside EXPECT_TRUE keeps a failure from printing two strings of a megabyte
        // each; sizes and the first 20 bytes are reported instead.
        EXPECT_TRUE(box->copied == expected) << "copied " << box->copied.size() << " bytes, expected "
                                             << expected.size() << ", entry starts " << entry.substr(0, 20);
        EXPECT_TRUE(Form1->Edit3->Text() == entry) << "entry starts " << entry.substr(0, 20);
        // The km/h entry is read after the fourth label and before the fifth, so the failure falls
        // between these two.
        EXPECT_EQ(Caption(kWriteOrder[3]), kDefaultTexts[3]);
        EXPECT_EQ(Caption(kWriteOrder[4]), "-");
    }
}

TEST_F(RecalculateTest, FailedCalculationKeepsEarlierResultsAndTheNextOneTakesItsColour) {
    PressEnter();
    ASSERT_EQ(CurveColorIndex, 1);

    // Span 0 fails before the first label is written, so all twelve earlier texts must survive
    // although the area has changed too.
    Form1->Edit1->SetText("5");
    Form1->Edit2->SetText("0");
    const auto box = PressEnter();
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, "Gleitkommadivision durch Null.");
    for (std::size_t i = 0; i < kWriteOrder.size(); ++i) EXPECT_EQ(Caption(kWriteOrder[i]), kDefaultTexts[i]);
    EXPECT_EQ(CurveColorIndex, 1);

    Form1->Edit1->SetText("11,5");
    Form1->Edit2->SetText("9,2");
    EXPECT_FALSE(PressEnter().has_value());
    EXPECT_EQ(CurveColorIndex, 2);
    // The third Enter is only the second success, so its curve has the second colour. Had the
    // failure used up a colour, this pixel would differ.
    EXPECT_EQ(PixelColor(Chart(), 4, 232), clGreen);
}

// The mark is switched after the entries were filled with commas, so the first Enter fails on the
// area. The second half shows that the same mark governs both reading entries and writing results.
TEST_F(RecalculateTest, FullStopMarkRejectsTheCommaDesignEntry) {
    DecimalMark = '.';
    const auto box = PressEnter();
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, "'11,5' ist kein gültiger Gleitkommawert.");
    EXPECT_EQ(Caption(kWriteOrder[0]), "-");

    SetEntries("11.5", "9.2", "50", "50");
    EXPECT_FALSE(PressEnter().has_value());
    EXPECT_EQ(Form1->Label8->Caption(), "3.3275462962963");
    EXPECT_EQ(Form1->Label23->Caption(), "132.101804924504");
}

// 1E-200 itself fits a double, but the results are too small for one and become 0. Unlike
// overflow, this raises no error, and the calculation counts as a success.
TEST_F(RecalculateTest, TinyAreaGivesZerosWithoutBox) {
    SetEntries("1E-200", "1", "50", "50");
    EXPECT_FALSE(PressEnter().has_value());
    for (ResultLabel label : kWriteOrder) EXPECT_EQ(Caption(label), "0");
    EXPECT_EQ(CurveColorIndex, 1);
}

// A speed of 0 gives "0" in both labels for the km/h entry, while -50 mph gives the same texts as
// 50: the sign of a speed has no effect on the results.
TEST_F(RecalculateTest, UserSpeedsZeroAndNegative) {
    SetEntries("11,5", "9,2", "0", "-50");
    EXPECT_FALSE(PressEnter().has_value());
    EXPECT_EQ(Form1->Label12->Caption(), "0");
    EXPECT_EQ(Form1->Label18->Caption(), "0");
    EXPECT_EQ(Form1->Label22->Caption(), kDefaultTexts[5]);
    EXPECT_EQ(Form1->Label23->Caption(), kDefaultTexts[11]);
}

}  // namespace
