#include "ui/Recalculate.h"

#include "core/CheckedArithmetic.h"
#include "model/NumberText.h"
#include "model/PitchMoment.h"
#include "ui/EntryNumber.h"
#include "ui/Form1.h"
#include "ui/MomentChart.h"
#include "ui/ResultLabels.h"

namespace {

Extended ReadEntry(TEdit* TForm1::*entry) {
    return EntryNumber(*(Form1->*entry));
}

// A text near the top of the extended range overflows in the product, not
// only where the product is rounded to double.
double ReadSpeedEntryAsKmh(ResultSpeed speed) {
    const SpeedEntry& entry = SpeedEntryOf(speed);
    return RoundToDouble(CheckedMultiply(ReadEntry(entry.entry), entry.kmhPerUnit));
}

// The speed entries are read again for every label that uses them.
double SpeedOf(const ResultLabel& result) {
    return result.speed == ResultSpeed::Fixed ? result.fixedKmh : ReadSpeedEntryAsKmh(result.speed);
}

Extended InUnit(Extended kpm, MomentUnit unit) {
    return unit == MomentUnit::Nm ? CheckedMultiply(kpm, kNewtonMetresPerKpm) : kpm;
}

void Show(TLabel* TForm1::*label, Extended value) {
    (Form1->*label)->SetCaption(NumberToText(RoundToDouble(value)));
}

}  // namespace

// Each step reads what it needs afresh and writes its label before the next
// one starts, so a failure leaves the earlier labels updated and the later ones
// as they were. The moment is recomputed at each use.
void Recalculate() {
    const double area = RoundToDouble(ReadEntry(&TForm1::Edit1));
    const double span = RoundToDouble(ReadEntry(&TForm1::Edit2));

    for (const ResultLabel& result : kResultLabels)
        Show(result.label, InUnit(PitchMoment(area, span, SpeedOf(result)), result.unit));

    DrawMomentChart(area, span);
}
