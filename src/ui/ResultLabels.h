#pragma once
// The twelve result labels by their role: the speed each one shows the moment
// at, its unit, and what it says to assistive technology.

#include "model/PitchMoment.h"
#include "ui/Form1.h"

#include <array>

enum class ResultSpeed { Fixed, KmhEntry, MphEntry };
enum class MomentUnit { Kpm, Nm };

struct ResultLabel {
    TLabel* TForm1::*label;
    ResultSpeed speed;
    double fixedKmh;  // the row's speed when it is Fixed
    MomentUnit unit;
    const char* description;
};

// In the order a calculation writes them: the kpm column top to bottom, then the Nm column.
// clang-format off
inline constexpr std::array<ResultLabel, 12> kResultLabels{{
    {&TForm1::Label8,  ResultSpeed::Fixed,      40.0, MomentUnit::Kpm, "Moment bei 40 km/h in kpm"},
    {&TForm1::Label9,  ResultSpeed::Fixed,      60.0, MomentUnit::Kpm, "Moment bei 60 km/h in kpm"},
    {&TForm1::Label10, ResultSpeed::Fixed,      80.0, MomentUnit::Kpm, "Moment bei 80 km/h in kpm"},
    {&TForm1::Label11, ResultSpeed::Fixed,     100.0, MomentUnit::Kpm, "Moment bei 100 km/h in kpm"},
    {&TForm1::Label12, ResultSpeed::KmhEntry,    0.0, MomentUnit::Kpm, "Moment bei der eingegebenen Geschwindigkeit in kpm"},
    {&TForm1::Label22, ResultSpeed::MphEntry,    0.0, MomentUnit::Kpm, "Moment bei der eingegebenen Geschwindigkeit (mph) in kpm"},
    {&TForm1::Label14, ResultSpeed::Fixed,      40.0, MomentUnit::Nm,  "Moment bei 40 km/h in Nm"},
    {&TForm1::Label15, ResultSpeed::Fixed,      60.0, MomentUnit::Nm,  "Moment bei 60 km/h in Nm"},
    {&TForm1::Label16, ResultSpeed::Fixed,      80.0, MomentUnit::Nm,  "Moment bei 80 km/h in Nm"},
    {&TForm1::Label17, ResultSpeed::Fixed,     100.0, MomentUnit::Nm,  "Moment bei 100 km/h in Nm"},
    {&TForm1::Label18, ResultSpeed::KmhEntry,    0.0, MomentUnit::Nm,  "Moment bei der eingegebenen Geschwindigkeit in Nm"},
    {&TForm1::Label23, ResultSpeed::MphEntry,    0.0, MomentUnit::Nm,  "Moment bei der eingegebenen Geschwindigkeit (mph) in Nm"},
}};
// clang-format on

// The label that shows the moment at one of the two speed entries in a unit:
// ResultLabelAt(ResultSpeed::MphEntry, MomentUnit::Kpm) is Label22.
constexpr TLabel* TForm1::*ResultLabelAt(ResultSpeed speed, MomentUnit unit) {
    for (const ResultLabel& result : kResultLabels)
        if (result.speed == speed && result.unit == unit) return result.label;
    return nullptr;
}

// The two speed entries: the entry each speed is read from, and how many km/h
// one of its units is (exactly 1 for the km/h entry). In the order the chart
// draws their crosses.
struct SpeedEntry {
    ResultSpeed speed;
    TEdit* TForm1::*entry;
    double kmhPerUnit;
};

inline constexpr std::array<SpeedEntry, 2> kSpeedEntries{{
    {ResultSpeed::KmhEntry, &TForm1::Edit3, 1.0},
    {ResultSpeed::MphEntry, &TForm1::Edit4, kKmhPerMph},
}};

// The entry of ResultSpeed::KmhEntry or ResultSpeed::MphEntry.
constexpr const SpeedEntry& SpeedEntryOf(ResultSpeed speed) {
    return speed == ResultSpeed::MphEntry ? kSpeedEntries[1] : kSpeedEntries[0];
}
