/*
 * Puts the chart into a German sentence: fixed axis ranges first, then the number of curves and
 * the newest one's colour.
 */
#include "ui/ChartDescription.h"

#include "chart/ChartCoordinate.h"
#include "chart/CurveColors.h"

#include <charconv>
#include <iterator>

const char kEmptyChartDescription[] = "Leeres Diagramm: noch nichts berechnet.";

namespace {

// Independent of the process locale.
std::string Number(int value) {
    // The longest int takes 11 characters with its sign, so to_chars cannot run out of room.
    char digits[16];
    return std::string(digits, std::to_chars(std::begin(digits), std::end(digits), value).ptr);
}

// Built on the first call and kept, since it depends on constants only; it ends in a blank so that
// the count can follow directly.
const std::string& Axes() {
    static const std::string axes = "Waagrechte Achse: Geschwindigkeit von " + Number(kChartFirstSpeed) + " bis " +
                                    Number(kChartLastSpeed) + " km/h; senkrechte Achse: Nickmoment von 0 bis " +
                                    Number(kChartHeight / kChartPixelsPerKpm) + " kpm. ";
    return axes;
}

}  // namespace

std::string ChartDescription(int curves, TColor newest) {
    std::string text;
    text.reserve(Axes().size() + 80);  // one allocation per calculation
    text += Axes();
    text += Number(curves);
    text += curves == 1 ? " Kurve in " : " Kurven, die neueste in ";
    text += CurveColorName(newest);
    text += "; Kreuze bei den eingegebenen Geschwindigkeiten.";
    return text;
}
