/*
 * Holds the window as constant tables, which the TForm1 constructor hands to its base class: one
 * for the controls and one for the names that assistive technology gets. The control name is the
 * key that joins them: the second table uses it for the control and for its caption label, and
 * Form1.cpp binds its members by it and throws when one is not found. The twelve result labels
 * start as "-" until a calculation writes them, while the entries start with numbers, written with
 * a decimal comma as in 11,5.
 */
#include "ui/FormDefinition.h"

#include "ui/ChartDescription.h"

// The extern declaration in the header gives this constant external linkage; a const at namespace
// scope would otherwise be local to this file. Label3 and Label24 share the font, so a change here
// shows in both.
const TFont kTitleFont{"Tahoma", 18, clWindowText};
// Used by Label20 alone. Face and size are those of the form's font below, but the colour is
// clBlack where the form has clWindowText, so this header can differ from its neighbour Label19
// when the window text colour is not black.
const TFont kHeaderFont{"Tahoma", -11, clBlack};

namespace {

// These three stand for the control kinds in the table's second column. The kind has to agree with
// the member's type in TForm1, since the constructor asks for a TEdit, TLabel or TImage according
// to that type.
constexpr auto L = ControlKind::Label;
constexpr auto E = ControlKind::Edit;
constexpr auto I = ControlKind::Image;

// Result labels and the column headers hold their width at this whatever their text.
constexpr int kResultWidth = 40;
// Shared by the four entries; labels pass 0 for width and height instead. Each entry sits 3 pixels
// above the top of its caption, as with Edit1 at 56 and Label1 at 59, or Edit4 at 273 and Label25
// at 276, so moving a row means moving both.
constexpr int kEditHeight = 21;

// clang-format off
const ControlDefinition kControls[] = {
//   name       kind left top  width height text                              font          fixed width   tab
    {"Edit1",   E, 121,  56,  57, kEditHeight, "11,5",                         nullptr,      0,            0},
    {"Edit2",   E, 121,  91,  57, kEditHeight, "9,2",                          nullptr,      0,            1},
    {"Label1",  L,  66,  59,   0, 0, "Fläche",                                 nullptr,      0,            0},
    {"Label2",  L,  41,  94,   0, 0, "Spannweite",                             nullptr,      0,            0},
    {"Label3",  L, 224,   8,   0, 0, "Veltrand's Pitchmoment Rechner",         &kTitleFont,  0,            0},
    {"Label4",  L,  85, 160,   0, 0, "40",                                     nullptr,      0,            0},
    {"Label5",  L,  85, 195,   0, 0, "80",                                     nullptr,      0,            0},
    {"Label6",  L,  85, 179,   0, 0, "60",                                     nullptr,      0,            0},
    {"Label7",  L,  79, 214,   0, 0, "100",                                    nullptr,      0,            0},
    {"Label8",  L, 121, 160,   0, 0, "-",                                      nullptr,      kResultWidth, 0},
    {"Edit3",   E,  75, 241,  25, kEditHeight, "50",                           nullptr,      0,            2},
    {"Label9",  L, 121, 179,   0, 0, "-",                                      nullptr,      kResultWidth, 0},
    {"Label10", L, 121, 198,   0, 0, "-",                                      nullptr,      kResultWidth, 0},
    {"Label11", L, 121, 217,   0, 0, "-",                                      nullptr,      kResultWidth, 0},
    {"Label12", L, 121, 244,   0, 0, "-",                                      nullptr,      kResultWidth, 0},
    {"Label13", L,  55, 406,   0, 0, "Alle Angaben ohne Gewähr",               nullptr,      0,            0},
    {"Label14", L, 167, 160,   0, 0, "-",                                      nullptr,      kResultWidth, 0},
    {"Label15", L, 167, 179,   0, 0, "-",                                      nullptr,      kResultWidth, 0},
    {"Label16", L, 167, 198,   0, 0, "-",                                      nullptr,      kResultWidth, 0},
    {"Label17", L, 167, 217,   0, 0, "-",                                      nullptr,      kResultWidth, 0},
    {"Label18", L, 167, 244,   0, 0, "-",                                      nullptr,      kResultWidth, 0},
    {"Label19", L, 121, 141,   0, 0, "Kpm",                                    nullptr,      kResultWidth, 0},
    {"Label20", L, 167, 141,   0, 0, "Nm",                                     &kHeaderFont, kResultWidth, 0},
    {"Label21", L,  24, 141,   0, 0, "Geschwindigkeit",                        nullptr,      0,            0},
    {"Label22", L, 121, 276,   0, 0, "-",                                      nullptr,      kResultWidth, 0},
    {"Label23", L, 167, 276,   0, 0, "-",                                      nullptr,      kResultWidth, 0},
    {"Edit4",   E,  75, 273,  25, kEditHeight, "50",                           nullptr,      0,            3},
    {"Image1",  I, 264,  51, 400, 240, nullptr,                                nullptr,      0,            0},
    {"Label24", L, 502, 323,   0, 0, "Gute Landungen!",                        &kTitleFont,  0,            0},
    {"Label25", L,  41, 276,   0, 0, "mph",                                    nullptr,      0,            0},
    {"Label26", L, 264, 297,   0, 0, "20",                                     nullptr,      0,            0},
    {"Label27", L, 646, 297,   0, 0, "120",                                    nullptr,      0,            0},
    {"Label28", L, 252, 278,   0, 0, "0",                                      nullptr,      0,            0},
    {"Label29", L, 246,  51,   0, 0, "30",                                     nullptr,      0,            0},
    {"Label30", L, 231, 160,   0, 0, "kpm",                                    nullptr,      0,            0},
    {"Label31", L, 452, 304,   0, 0, "kmh",                                    nullptr,      0,            0},
    {"Label32", L, 304, 297,   0, 0, "30",                                     nullptr,      0,            0},
    {"Label33", L, 252, 241,   0, 0, "5",                                      nullptr,      0,            0},
};
// clang-format on

// Each entry is named by its caption label with the unit it takes; the
// result labels' descriptions are in ResultLabels.h.
// clang-format off
const AccessibleDefinition kAccessible[] = {
//   control   name                                             description              labelled by
    {"Edit1",  "Fläche in m²",                                  nullptr,                 "Label1"},
    {"Edit2",  "Spannweite in m",                               nullptr,                 "Label2"},
    {"Edit3",  "Geschwindigkeit in km/h",                       nullptr,                 "Label21"},
    {"Edit4",  "Geschwindigkeit in mph",                        nullptr,                 "Label25"},
    {"Image1", "Diagramm: Nickmoment über der Geschwindigkeit", kEmptyChartDescription,  nullptr},
};
// clang-format on

}  // namespace

// The axis captions in kControls are placed by fixed numbers that follow Image1 and the chart's
// scale. The image starts at 264 and 10 km/h take 40 pixels, so the caption for 30 km/h, 10 above
// the axis start of 20, stands at 264 + 40 = 304. The image's bottom is 51 + 240 = 291 and 5 kpm
// take 40 pixels, so that grid line lies at 251 and its caption starts 10 higher, at 241. Moving
// the image or changing the scale leaves the captions behind unless they are changed too.
const FormDefinition kForm1Definition{
    "Pitchmoment", 681, 349, clBtnFace, TFont{"Tahoma", -11, clWindowText}, kControls, kAccessible,
};
