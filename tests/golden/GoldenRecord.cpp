/*
 * Turns one calculation into a block of text, so that a changed bit, caption or pixel shows up as
 * changed text. RecordCalculation first computes the numbers, moments and curve rows directly,
 * through Outcome, which writes a failure's class in place of a value. It then puts the same texts
 * into a form, runs Recalculate and adds the message, captions and chart digest. Form1,
 * DecimalMark and CurveColorIndex are globals that it overwrites, so records must be made one at a
 * time. GoldenEntries supplies the inputs, fixed rows first and then seeded random ones.
 */
#include "golden/GoldenRecord.h"

#include "chart/ChartCoordinate.h"
#include "chart/CurveColors.h"
#include "core/CheckedArithmetic.h"
#include "core/Exceptions.h"
#include "core/Extended.h"
#include "core/FloatEnv.h"
#include "model/DecimalMark.h"
#include "model/NumberText.h"
#include "model/PitchMoment.h"
#include "ui/Form1.h"
#include "ui/Recalculate.h"
#include "ui/ResultLabels.h"

#include <QImage>

#include <charconv>
#include <cstdint>
#include <functional>
#include <random>

namespace {

// Pads with zeros on the left to a fixed width: 0x1F at width 4 gives "001f". The value must fit
// in width digits, since the padding length is an unsigned difference.
std::string Hex(std::uint64_t value, int width) {
    char text[17];
    const auto end = std::to_chars(text, text + sizeof text, value, 16).ptr;
    std::string digits(text, end);
    return std::string(static_cast<std::size_t>(width) - digits.size(), '0') + digits;
}

// Writes the bits rather than a decimal number, so no rounding hides a difference and -0 stays
// distinct from 0. One third reads 3ffd:aaaaaaaaaaaaaaab.
std::string ImageText(Extended value) {
    const ExtendedImage image = ImageOf(value);
    return Hex(image.signAndExponent, 4) + ":" + Hex(image.significand, 16);
}

// The image of a value, or the class of the failure that stopped it.
std::string Outcome(const std::function<std::string()>& compute) {
    // Each handler resets the floating-point environment, so that flags or rounding left by a
    // failed computation do not reach the next field. Other kinds of exception pass on to the
    // caller.
    try {
        return compute();
    } catch (const EConvertError&) {
        ResetFloatEnvironment();
        return "EConvertError";
    } catch (const EInvalidOp&) {
        ResetFloatEnvironment();
        return "EInvalidOp";
    } catch (const EZeroDivide&) {
        ResetFloatEnvironment();
        return "EZeroDivide";
    } catch (const EOverflow&) {
        ResetFloatEnvironment();
        return "EOverflow";
    }
}

// The moments at the window's speeds, in kpm and in Nm, as extended images.
std::string Moments(const EntryTexts& entries) {
    std::string line = "M";
    // Area and span are converted outside the inner Outcome calls. A failure here leaves the
    // function, and the caller's Outcome writes the class name in place of the whole line, its "M"
    // included.
    const double area = RoundToDouble(TextToNumber(entries[0]));
    const double span = RoundToDouble(TextToNumber(entries[1]));
    // The speeds are functions so that an entry is converted inside the Outcome of its own field.
    // If the third entry cannot be converted, only the fifth pair shows the failure and the other
    // speeds keep their values.
    const std::function<double()> speeds[] = {
        [] { return 40.0; },
        [] { return 60.0; },
        [] { return 80.0; },
        [] { return 100.0; },
        [&] { return RoundToDouble(TextToNumber(entries[2])); },
        [&] { return RoundToDouble(CheckedMultiply(TextToNumber(entries[3]), kKmhPerMph)); },
    };
    for (const auto& speed : speeds) {
        line += " " + Outcome([&] { return ImageText(PitchMoment(area, span, speed())); });
        // The moment is computed again under its own Outcome, so an overflow in the conversion to
        // Nm leaves the kpm figure before the comma intact.
        line += "," + Outcome([&] {
                    return ImageText(CheckedMultiply(PitchMoment(area, span, speed()), kNewtonMetresPerKpm));
                });
    }
    return line;
}

// The rows of the curve's 101 points, as the chart passes them to the canvas.
std::string CurveRows(const EntryTexts& entries) {
    const double area = RoundToDouble(TextToNumber(entries[0]));
    const double span = RoundToDouble(TextToNumber(entries[1]));
    std::string line = "Y";
    // No point has an Outcome of its own: a fault at one speed replaces the entire "Y" line.
    for (int speed = kChartFirstSpeed; speed <= kChartLastSpeed; ++speed)
        line += " " + std::to_string(TruncateToPixel(MomentRow(PitchMoment(area, span, speed))));
    return line;
}

// FNV-1a over the chart's pixels, or "none" before anything was drawn.
std::string ChartDigest() {
    if (!Form1->Image1->HasPicture()) return "none";
    const QImage& bitmap = Form1->Image1->Canvas().Bitmap();
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) {
            // The mask drops the alpha byte, so only the colour counts. A pixel enters as one
            // 24-bit unit, row by row, and the product wraps modulo 2^64.
            hash ^= bitmap.pixel(x, y) & 0xFFFFFFu;
            hash *= 0x100000001b3u;
        }
    return Hex(hash, 16);
}

}  // namespace

std::string EntryLine(const EntryTexts& entries) {
    return "E\t" + entries[0] + "\t" + entries[1] + "\t" + entries[2] + "\t" + entries[3];
}

std::string RecordCalculation(const EntryTexts& entries) {
    ResetFloatEnvironment();
    DecimalMark = ',';
    // The colour index outlives a calculation. Starting at 0 keeps the chart's digest independent
    // of the records made before.
    CurveColorIndex = 0;
    Form1 = new TForm1(nullptr);
    Form1->Edit1->SetText(entries[0]);
    Form1->Edit2->SetText(entries[1]);
    Form1->Edit3->SetText(entries[2]);
    Form1->Edit4->SetText(entries[3]);

    std::string block = EntryLine(entries) + "\n";
    block += "R";
    for (const std::string& text : entries) block += " " + Outcome([&] { return ImageText(TextToNumber(text)); });
    block += "\n" + Outcome([&] { return Moments(entries); }) + "\n";
    block += Outcome([&] { return CurveRows(entries); }) + "\n";

    std::string failure = "-";
    // A failure does not end the record: the captions and the chart are still read below, in
    // whatever state Recalculate left them.
    try {
        Recalculate();
    } catch (const Exception& error) {
        ResetFloatEnvironment();
        failure = error.Message();
    }
    block += "F " + failure + "\n";
    block += "L";
    for (const ResultLabel& result : kResultLabels) block += "\t" + (Form1->*result.label)->Caption();
    block += "\nC " + ChartDigest() + "\n";

    // The form may go only now, because the captions and ChartDigest read through Form1.
    delete Form1;
    Form1 = nullptr;
    CurveColorIndex = 0;
    return block;
}

namespace {

// A random entry text: a number of any size (now and then beyond the double
// range or below it), in plain or exponent form, with the comma.
std::string RandomEntry(std::mt19937_64& random) {
    std::uniform_int_distribution<int> digit(0, 9);
    const int count = std::uniform_int_distribution<int>(1, 18)(random);
    std::string text = random() % 6 == 0 ? "-" : "";
    for (int i = 0; i < count; ++i) {
        text.push_back(static_cast<char>('0' + digit(random)));
        // The comma can only follow the first digit, so 3, 1, 4 becomes "3,14" or "314", and a
        // single digit may end in a bare comma, as in "7,".
        if (i == 0 && random() % 2) text.push_back(',');
    }
    // The ±330 range straddles the limits of a double, about 1.8E308 and 4.9E-324; the last one
    // does the same for the extended type.
    static const std::pair<int, int> kExponents[] = {{-3, 3}, {-30, 30}, {-330, 330}, {-4960, 4940}};
    const auto& range = kExponents[random() % std::size(kExponents)];
    if (random() % 3)
        text += "E" + std::to_string(std::uniform_int_distribution<int>(range.first, range.second)(random));
    return text;
}

}  // namespace

std::vector<EntryTexts> GoldenEntries() {
    std::vector<EntryTexts> entries = {
        // The design entries and the edge rows of the tests.
        {"11,5", "9,2", "50", "50"},
        {"11,5", "9,2", "0", "0"},
        {"11,5", "9,2", "-50", "-50"},
        {"11,5", "-9,2", "50", "50"},
        {"15", "9,2", "50", "50"},
        {"11,5", "9,2", "20", "150"},
        {"0", "9,2", "50", "50"},
        {"5", "0", "50", "50"},
        {"0", "0", "50", "50"},
        {"1e160", "1", "50", "50"},
        {"1e400", "9,2", "50", "50"},
        {"11,5", "1e400", "50", "50"},
        {"11,5", "9,2", "1e400", "50"},
        {"11,5", "9,2", "50", "1e400"},
        {"11,5", "9,2", "50", "1E4932"},
        {"1e-200", "1", "50", "50"},
        {"11,5", "9,2", "abc", "50"},
        {"11,5", "9,2", "50", "abc"},
        {"abc", "9,2", "50", "50"},
        {"11.5", "9,2", "50", "50"},
        {"11,5", "9,2", "1E-4940", "1E-4940"},
        {"1,7976931348623157E308", "1", "1", "1"},
        {"11,5", "9,2", "1e9", "1e9"},
        {"11,5", "9,2", "1e20", "1e20"},
        {"1e5", "1", "100", "100"},
        {"1e9", "1e-9", "120", "120"},
        {"0,30000000000000004", "0,1", "99999,99999999999", "80,467"},
        {"2,2250738585072014E-308", "1E308", "4,9E-324", "1"},
        {" 11,5 ", "+9,2", "5E1", ",5"},
        {"-,", "1", "50", "50"},
    };
    // The fixed seed yields the same entries on every run. All entries draw from this one
    // generator, so an added or reordered draw in RandomEntry changes the ones after it.
    std::mt19937_64 random(15);
    for (int i = 0; i < 300; ++i)
        entries.push_back({RandomEntry(random), RandomEntry(random), RandomEntry(random), RandomEntry(random)});
    return entries;
}
