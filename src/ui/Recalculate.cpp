#include "ui/Recalculate.h"

#include "chart/MomentChart.h"
#include "model/NumberText.h"
#include "model/PitchMoment.h"
#include "toolkit/core/FloatEnv.h"
#include "ui/Form1.h"

namespace {

// A row of the result grid with a fixed speed: its kpm and Nm labels.
struct FixedSpeedRow {
    double kmh;
    TLabel* TForm1::*kpmLabel;
    TLabel* TForm1::*nmLabel;
};

constexpr FixedSpeedRow kFixedSpeedRows[] = {
    {40.0, &TForm1::Label8, &TForm1::Label14},
    {60.0, &TForm1::Label9, &TForm1::Label15},
    {80.0, &TForm1::Label10, &TForm1::Label16},
    {100.0, &TForm1::Label11, &TForm1::Label17},
};

long double ReadEntry(TEdit* TForm1::*entry) {
    return TextToNumber((Form1->*entry)->Text());
}

double ReadKmhEntry() {
    return RoundToDouble(ReadEntry(&TForm1::Edit3));
}

double ReadMphEntryAsKmh() {
    return RoundToDouble(ReadEntry(&TForm1::Edit4) * kKmhPerMph);
}

void Show(TLabel* TForm1::*label, long double value) {
    (Form1->*label)->SetCaption(NumberToText(RoundToDouble(value)));
}

long double InNewtonMetres(long double kpm) {
    return kpm * kNewtonMetresPerKpm;
}

}  // namespace

// Each step reads what it needs afresh and writes its label before the next
// one starts, so a failure leaves the earlier labels updated and the later ones
// as they were. The moment is recomputed at each use.
void Recalculate() {
    const double area = RoundToDouble(ReadEntry(&TForm1::Edit1));
    const double span = RoundToDouble(ReadEntry(&TForm1::Edit2));

    for (const auto& row : kFixedSpeedRows)
        Show(row.kpmLabel, PitchMoment(area, span, row.kmh));
    Show(&TForm1::Label12, PitchMoment(area, span, ReadKmhEntry()));
    Show(&TForm1::Label22, PitchMoment(area, span, ReadMphEntryAsKmh()));

    for (const auto& row : kFixedSpeedRows)
        Show(row.nmLabel, InNewtonMetres(PitchMoment(area, span, row.kmh)));
    Show(&TForm1::Label18, InNewtonMetres(PitchMoment(area, span, ReadKmhEntry())));
    Show(&TForm1::Label23, InNewtonMetres(PitchMoment(area, span, ReadMphEntryAsKmh())));

    DrawMomentChart(area, span);
}
