// The calculator window as a screen reader reads it in-process: every
// control's role, AutomationId, name, description and label relation, the
// whole result texts after Enter, and the chart's description as curves are
// added.
#include "support/CalculatorFixture.h"

#include "chart/CurveColors.h"
#include "core/Exceptions.h"
#include "support/AccessibleQuery.h"
#include "ui/Form1.h"
#include "ui/FormDefinition.h"
#include "ui/MomentChart.h"

#include <QAccessible>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr auto kText = QAccessible::StaticText;
constexpr auto kEntry = QAccessible::EditableText;
constexpr auto kGraphic = QAccessible::Graphic;

// What is expected of one control. The rows stand in the order of the form's definition, which a
// test below compares position by position.
struct ControlRow {
    const char* control;
    QAccessible::Role role;
    const char* name;         // before the first Enter
    // The figures check each other: the moment grows with the square of the speed, so 3,3275 at 40
    // km/h becomes four times that, 13,3102, at 80, and each Nm figure is 9.81 times its kpm
    // figure. They carry up to 15 significant digits with trailing zeros dropped, as in
    // 73,447265625.
    const char* nameAfter;    // after Enter on the design entries; null: unchanged
    const char* description;  // null: none
    // Set for the entries alone. The same column also gives the expected relation seen from the
    // label's side.
    const char* labelledBy;   // null: none
};

// clang-format off
const ControlRow kControls[] = {
//   control    role      name                                             after Enter          description                                                labelled by
    {"Edit1",   kEntry,   "Fläche in m²",                                  nullptr,             nullptr,                                                   "Label1"},
    {"Edit2",   kEntry,   "Spannweite in m",                               nullptr,             nullptr,                                                   "Label2"},
    {"Label1",  kText,    "Fläche",                                        nullptr,             nullptr,                                                   nullptr},
    {"Label2",  kText,    "Spannweite",                                    nullptr,             nullptr,                                                   nullptr},
    {"Label3",  kText,    "Veltrand's Pitchmoment Rechner",                nullptr,             nullptr,                                                   nullptr},
    {"Label4",  kText,    "40",                                            nullptr,             nullptr,                                                   nullptr},
    {"Label5",  kText,    "80",                                            nullptr,             nullptr,                                                   nullptr},
    {"Label6",  kText,    "60",                                            nullptr,             nullptr,                                                   nullptr},
    {"Label7",  kText,    "100",                                           nullptr,             nullptr,                                                   nullptr},
    {"Label8",  kText,    "-",                                             "3,3275462962963",   "Moment bei 40 km/h in kpm",                               nullptr},
    {"Edit3",   kEntry,   "Geschwindigkeit in km/h",                       nullptr,             nullptr,                                                   "Label21"},
    {"Label9",  kText,    "-",                                             "7,48697916666667",  "Moment bei 60 km/h in kpm",                               nullptr},
    {"Label10", kText,    "-",                                             "13,3101851851852",  "Moment bei 80 km/h in kpm",                               nullptr},
    {"Label11", kText,    "-",                                             "20,7971643518519",  "Moment bei 100 km/h in kpm",                              nullptr},
    {"Label12", kText,    "-",                                             "5,19929108796296",  "Moment bei der eingegebenen Geschwindigkeit in kpm",      nullptr},
    {"Label13", kText,    "Alle Angaben ohne Gewähr",                      nullptr,             nullptr,                                                   nullptr},
    {"Label14", kText,    "-",                                             "32,6432291666667",  "Moment bei 40 km/h in Nm",                                nullptr},
    {"Label15", kText,    "-",                                             "73,447265625",      "Moment bei 60 km/h in Nm",                                nullptr},
    {"Label16", kText,    "-",                                             "130,572916666667",  "Moment bei 80 km/h in Nm",                                nullptr},
    {"Label17", kText,    "-",                                             "204,020182291667",  "Moment bei 100 km/h in Nm",                               nullptr},
    {"Label18", kText,    "-",                                             "51,0050455729167",  "Moment bei der eingegebenen Geschwindigkeit in Nm",       nullptr},
    {"Label19", kText,    "Kpm",                                           nullptr,             nullptr,                                                   nullptr},
    {"Label20", kText,    "Nm",                                            nullptr,             nullptr,                                                   nullptr},
    {"Label21", kText,    "Geschwindigkeit",                               nullptr,             nullptr,                                                   nullptr},
    {"Label22", kText,    "-",                                             "13,4660351604999",  "Moment bei der eingegebenen Geschwindigkeit (mph) in kpm", nullptr},
    {"Label23", kText,    "-",                                             "132,101804924504",  "Moment bei der eingegebenen Geschwindigkeit (mph) in Nm", nullptr},
    {"Edit4",   kEntry,   "Geschwindigkeit in mph",                        nullptr,             nullptr,                                                   "Label25"},
    {"Image1",  kGraphic, "Diagramm: Nickmoment über der Geschwindigkeit", nullptr,             "Leeres Diagramm: noch nichts berechnet.",                 nullptr},
    {"Label24", kText,    "Gute Landungen!",                               nullptr,             nullptr,                                                   nullptr},
    {"Label25", kText,    "mph",                                           nullptr,             nullptr,                                                   nullptr},
    {"Label26", kText,    "20",                                            nullptr,             nullptr,                                                   nullptr},
    {"Label27", kText,    "120",                                           nullptr,             nullptr,                                                   nullptr},
    {"Label28", kText,    "0",                                             nullptr,             nullptr,                                                   nullptr},
    {"Label29", kText,    "30",                                            nullptr,             nullptr,                                                   nullptr},
    {"Label30", kText,    "kpm",                                           nullptr,             nullptr,                                                   nullptr},
    {"Label31", kText,    "kmh",                                           nullptr,             nullptr,                                                   nullptr},
    {"Label32", kText,    "30",                                            nullptr,             nullptr,                                                   nullptr},
    {"Label33", kText,    "5",                                             nullptr,             nullptr,                                                   nullptr},
};
// clang-format on

constexpr const char* kAxes =
    "Waagrechte Achse: Geschwindigkeit von 20 bis 120 km/h; senkrechte Achse: Nickmoment von 0 bis 30 kpm. ";
// Joined directly behind the curves' part, as kAxes is before it: kAxes ends in a space and this
// begins with the semicolon, so the part between brings no punctuation of its own.
constexpr const char* kCrosses = "; Kreuze bei den eingegebenen Geschwindigkeiten.";

// Looks in whatever window Form1 points to at the time of the call. A null name stands for "no
// label" and gives null.
QWidget* Control(const char* name) {
    return name ? Form1->FindControl<QWidget>(name) : nullptr;
}

// The entries a label names: the rows it is the label of.
std::vector<QObject*> LabelledByThis(const char* label) {
    // Reads the table backwards: Label21 gives Edit3, while Label3, which labels nothing, gives an
    // empty list.
    std::vector<QObject*> entries;
    for (const ControlRow& row : kControls)
        if (row.labelledBy && std::string(row.labelledBy) == label) entries.push_back(Control(row.control));
    return entries;
}

// Turns an expected lack of a label into an empty list; a list holding a null pointer would not
// equal the empty list of relations.
std::vector<QObject*> Only(QObject* object) {
    return object ? std::vector<QObject*>{object} : std::vector<QObject*>{};
}

// Asks Form1 anew on each call, so it also answers for a window that has replaced the first.
std::string ChartDescription() {
    return Text(Form1->Image1, QAccessible::Description);
}

using Form1AccessibilityTest = CalculatorTest;

TEST_F(Form1AccessibilityTest, TheTableHoldsEveryControlOfTheForm) {
    // An assertion, as the loop indexes both lists by the table's length and would read past the
    // end of a shorter definition. A control added to the form needs a row at the same position.
    ASSERT_EQ(std::size(kControls), kForm1Definition.Controls.size());
    for (std::size_t i = 0; i < std::size(kControls); ++i)
        EXPECT_STREQ(kControls[i].control, kForm1Definition.Controls[i].Name);
}

// Describes the form before any calculation, so the result labels are still named "-" and the
// chart reports itself empty.
TEST_F(Form1AccessibilityTest, EveryControlHasItsRoleIdNameDescriptionAndLabel) {
    for (const ControlRow& row : kControls) {
        SCOPED_TRACE(row.control);
        QWidget* control = Control(row.control);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(Interface(control)->role(), row.role);
        EXPECT_EQ(AutomationId(control), row.control);
        EXPECT_EQ(Text(control, QAccessible::Name), row.name);
        // A null in the table is checked as well: such a control must have an empty description.
        EXPECT_EQ(Text(control, QAccessible::Description), row.description ? row.description : "");
        // The relation has to hold from both ends. For Edit1 the first check expects Label1 and
        // the second nothing; for Label1 the first expects nothing and the second Edit1.
        EXPECT_EQ(Related(control, QAccessible::Label), Only(Control(row.labelledBy)));
        EXPECT_EQ(Related(control, QAccessible::Labelled), LabelledByThis(row.control));
        // An entry's name says what to type, as "Spannweite in m", so its content has to be
        // readable separately, as the value.
        if (row.role == kEntry) {
            EXPECT_EQ(Text(control, QAccessible::Value), Form1->FindControl<TEdit>(row.control)->Text());
        }
    }
    // The window itself has no row in the table.
    EXPECT_EQ(Interface(Form1)->role(), QAccessible::Window);
    EXPECT_EQ(Text(Form1, QAccessible::Name), "Pitchmoment");
}

TEST_F(Form1AccessibilityTest, AfterEnterEveryLabelIsNamedByItsWholeText) {
    // PressEnter returns a value when the calculation failed. Without a finished calculation the
    // names expected below could not be there.
    ASSERT_FALSE(PressEnter().has_value());
    for (const ControlRow& row : kControls) {
        SCOPED_TRACE(row.control);
        // Rows without a second name must keep their first, so this also catches a calculation
        // that renames a control it should leave alone.
        const std::string name = row.nameAfter ? row.nameAfter : row.name;
        QAccessibleInterface* control = Interface(Control(row.control));
        EXPECT_EQ(control->text(QAccessible::Name).toStdString(), name);
        // Only static texts go on to the text interface; the entries and the chart are done here.
        if (row.role != kText) continue;
        QAccessibleTextInterface* text = control->textInterface();
        ASSERT_NE(text, nullptr);
        // The second way to read a label, by character range, must give the same whole text as its
        // name: for Label8 all 15 characters of "3,3275462962963".
        EXPECT_EQ(text->text(0, text->characterCount()).toStdString(), name);
    }
}

// Expects the colour cycle to stand at its beginning when the test starts; otherwise the first
// curve would not be red.
TEST_F(Form1AccessibilityTest, ChartDescriptionCountsTheCurvesAndNamesTheNewestColour) {
    struct Step {
        int calculations;
        std::string curves;
    };
    // The colours repeat after eight: the eighth curve is black and the ninth red again, while the
    // count goes on. A single curve has its own wording, without "die neueste".
    const Step steps[] = {
        {1, "1 Kurve in Rot"},
        {2, "2 Kurven, die neueste in Grün"},
        {8, "8 Kurven, die neueste in Schwarz"},
        {9, "9 Kurven, die neueste in Rot"},
    };
    int calculations = 0;
    for (const Step& step : steps) {
        // Steps hold totals, not increments: going from 2 to 8 presses Enter six more times. They
        // must therefore stay in ascending order.
        while (calculations < step.calculations) {
            ASSERT_FALSE(PressEnter().has_value());
            ++calculations;
        }
        EXPECT_EQ(ChartDescription(), kAxes + step.curves + kCrosses);
    }
}

TEST_F(Form1AccessibilityTest, ChartDescriptionFollowsTheCurvesActuallyDrawn) {
    ASSERT_FALSE(PressEnter().has_value());
    // Kept from the chart itself, because the next check is only that nothing changes.
    const std::string oneCurve = ChartDescription();

    // A failed entry stops the calculation before the chart.
    Form1->Edit1->SetText("x");
    // Here a value is expected: "x" is no number, so the calculation must report a failure.
    ASSERT_TRUE(PressEnter().has_value());
    EXPECT_EQ(ChartDescription(), oneCurve);

    // An unreadable caption stops the drawing at a cross, after the curve.
    Form1->Label22->SetCaption("x");
    // Called directly, because Edit1 still holds "x" and Enter would stop before the drawing. The
    // drawing reads its figures back from the captions, so the "x" in Label22 makes the conversion
    // throw.
    EXPECT_THROW(DrawMomentChart(11.5, 9.2), EConvertError);
    // The curve drawn before the exception counts and has used up its colour, hence two curves and
    // green. The middle piece is a std::string because two plain character pointers cannot be
    // joined with +.
    EXPECT_EQ(ChartDescription(), kAxes + std::string("2 Kurven, die neueste in Grün") + kCrosses);
}

TEST_F(Form1AccessibilityTest, EachWindowCountsItsOwnCurves) {
    ASSERT_FALSE(PressEnter().has_value());
    ASSERT_FALSE(PressEnter().has_value());
    delete Form1;
    // The new window has to go into the same global, through which Control and ChartDescription
    // find their objects; the old pointer is dangling after the delete.
    Form1 = new TForm1(nullptr);
    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    EXPECT_EQ(ChartDescription(), "Leeres Diagramm: noch nichts berechnet.");

    // The third calculation of this test: red and green went to the deleted window, so the new
    // window's first curve is blue.
    ASSERT_FALSE(PressEnter().has_value());
    // The colour cycle is the program's, not the window's: it goes on.
    EXPECT_EQ(ChartDescription(), kAxes + std::string("1 Kurve in Blau") + kCrosses);
}

}  // namespace
