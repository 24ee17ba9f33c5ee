/*
 * Checks a freshly built TForm1 against a table of expected controls: kind, position, size, text
 * and font. The fixture builds a new form for each test and points the global Form1 at it, and the
 * tests look controls up by name through one helper. The table drives the main comparison and also
 * supplies the names for the resize and overlap tests, so a changed row affects all three. The
 * remaining tests cover the named members and the window's own properties.
 */
#include "toolkit/shell/Application.h"
#include "ui/Form1.h"

#include <QScrollArea>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

enum class Face { Form, Title, Header };

// The face and fixed40 columns are read for Label rows alone; in Edit and Image rows they are just
// filled in.
struct ControlRow {
    const char* name;
    ControlKind kind;
    int left;
    int top;
    // A value of -1 skips the width check, for labels whose width depends on the measured text.
    int width;
    int height;
    // A null text in a Label row, as for Label24, means any caption passes as long as it is not
    // empty. Edit rows need a real string, because theirs is compared without a null check.
    const char* text;
    Face face;
    bool fixed40;
};

constexpr auto L = ControlKind::Label;
constexpr auto E = ControlKind::Edit;
constexpr auto I = ControlKind::Image;
constexpr auto F = Face::Form;

// Every control of the window as it must come out, auto widths measured.
const ControlRow kExpected[] = {
    {"Label3", L, 224, 8, -1, 18, "Veltrand's Pitchmoment Rechner", Face::Title, false},
    {"Label24", L, 502, 323, -1, 18, nullptr, Face::Title, false},
    {"Label13", L, 55, 406, -1, 13, nullptr, F, false},
    {"Label1", L, 66, 59, 31, 13, "Fläche", F, false},
    {"Edit1", E, 121, 56, 57, 21, "11,5", F, false},
    {"Label2", L, 41, 94, 56, 13, "Spannweite", F, false},
    {"Edit2", E, 121, 91, 57, 21, "9,2", F, false},
    {"Edit3", E, 75, 241, 25, 21, "50", F, false},
    {"Edit4", E, 75, 273, 25, 21, "50", F, false},
    {"Label25", L, 41, 276, 20, 13, "mph", F, false},
    {"Label21", L, 24, 141, 76, 13, "Geschwindigkeit", F, false},
    {"Label19", L, 121, 141, 40, 13, "Kpm", F, true},
    {"Label20", L, 167, 141, 40, 13, "Nm", Face::Header, true},
    {"Label4", L, 85, 160, 12, 13, "40", F, false},
    {"Label6", L, 85, 179, 12, 13, "60", F, false},
    {"Label5", L, 85, 195, 12, 13, "80", F, false},
    {"Label7", L, 79, 214, 18, 13, "100", F, false},
    {"Label8", L, 121, 160, 40, 13, "-", F, true},
    {"Label14", L, 167, 160, 40, 13, "-", F, true},
    {"Label9", L, 121, 179, 40, 13, "-", F, true},
    {"Label15", L, 167, 179, 40, 13, "-", F, true},
    {"Label10", L, 121, 198, 40, 13, "-", F, true},
    {"Label16", L, 167, 198, 40, 13, "-", F, true},
    {"Label11", L, 121, 217, 40, 13, "-", F, true},
    {"Label17", L, 167, 217, 40, 13, "-", F, true},
    {"Label12", L, 121, 244, 40, 13, "-", F, true},
    {"Label18", L, 167, 244, 40, 13, "-", F, true},
    {"Label22", L, 121, 276, 40, 13, "-", F, true},
    {"Label23", L, 167, 276, 40, 13, "-", F, true},
    {"Image1", I, 264, 51, 400, 240, nullptr, F, false},
    {"Label29", L, 246, 51, 12, 13, "30", F, false},
    {"Label33", L, 252, 241, 6, 13, "5", F, false},
    {"Label28", L, 252, 278, 6, 13, "0", F, false},
    {"Label30", L, 231, 160, 19, 13, "kpm", F, false},
    {"Label26", L, 264, 297, 12, 13, "20", F, false},
    {"Label32", L, 304, 297, 12, 13, "30", F, false},
    {"Label27", L, 646, 297, 18, 13, "120", F, false},
    {"Label31", L, 452, 304, 19, 13, "kmh", F, false},
};

class Form1Fixture : public testing::Test {
protected:
    Form1Fixture() : form_(std::make_unique<TForm1>(Application)) { Form1 = form_.get(); }
    // This body runs before form_ is destroyed, so the global never points at a deleted form.
    ~Form1Fixture() override { Form1 = nullptr; }

    std::unique_ptr<TForm1> form_;
};

// Looking up as plain QWidget lets one helper serve labels, edits and the image; the table test
// casts to the concrete type afterwards.
QWidget* Control(const TForm1& form, const std::string& name) {
    return form.FindControl<QWidget>(name);
}

TEST_F(Form1Fixture, EveryControlHasItsKindPlaceSizeTextAndFont) {
    for (const ControlRow& row : kExpected) {
        SCOPED_TRACE(row.name);
        QWidget* widget = Control(*form_, row.name);
        // A failed ASSERT leaves the whole test, so the rows after a missing control are not
        // checked.
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget(), form_.get());
        EXPECT_EQ(widget->pos(), QPoint(row.left, row.top));
        if (row.width >= 0) {
            EXPECT_EQ(widget->width(), row.width);
        }
        EXPECT_EQ(widget->height(), row.height);
        switch (row.kind) {
        case ControlKind::Label: {
            auto* label = qobject_cast<TLabel*>(widget);
            ASSERT_NE(label, nullptr);
            if (row.text) {
                EXPECT_EQ(label->Caption(), row.text);
            }
            EXPECT_FALSE(label->Caption().empty());
            // 40 is the fixed text width of the flagged labels; 0 is what a label without one
            // reports.
            EXPECT_EQ(label->FixedTextWidth(), row.fixed40 ? 40 : 0);
            const TFont& font = label->Font();
            EXPECT_EQ(font.Name, "Tahoma");
            // The sign is part of the expected value: titles use positive 18, other labels
            // negative 11.
            EXPECT_EQ(font.Height, row.face == Face::Title ? 18 : -11);
            EXPECT_EQ(font.Color, row.face == Face::Header ? clBlack : clWindowText);
            break;
        }
        case ControlKind::Edit: {
            auto* edit = qobject_cast<TEdit*>(widget);
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->Text(), row.text);
            EXPECT_EQ(edit->font().pixelSize(), 11);
            EXPECT_EQ(edit->focusPolicy(), Qt::StrongFocus);
            break;
        }
        case ControlKind::Image:
            ASSERT_NE(qobject_cast<TImage*>(widget), nullptr);
            // No calculation has run on this new form, so the image must still be empty.
            EXPECT_FALSE(qobject_cast<TImage*>(widget)->HasPicture());
            break;
        }
    }
}

TEST_F(Form1Fixture, MembersPointAtTheControlsOfTheirNames) {
    EXPECT_EQ(form_->Edit1, Control(*form_, "Edit1"));
    EXPECT_EQ(form_->Edit4, Control(*form_, "Edit4"));
    EXPECT_EQ(form_->Label8, Control(*form_, "Label8"));
    EXPECT_EQ(form_->Label22, Control(*form_, "Label22"));
    EXPECT_EQ(form_->Label33, Control(*form_, "Label33"));
    EXPECT_EQ(form_->Image1, Control(*form_, "Image1"));
    // 38 distinct controls, each child of the window, nothing more.
    EXPECT_EQ(form_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 38);
}

TEST_F(Form1Fixture, TheWindowHasItsClientSizeBackgroundAndNoScrolling) {
    EXPECT_EQ(form_->size(), QSize(681, 349));
    EXPECT_EQ(form_->palette().color(QPalette::Window), ToQColor(clBtnFace));
    EXPECT_TRUE(form_->autoFillBackground());
    EXPECT_FALSE(form_->windowTitle().isEmpty());
    // findChildren searches recursively by default, so a scroll area nested at any depth would
    // fail this.
    EXPECT_TRUE(form_->findChildren<QScrollArea*>().isEmpty());
    EXPECT_EQ(form_->layout(), nullptr);
}

TEST_F(Form1Fixture, ResizingMovesNothingAndALargerWindowRevealsTheLowCreditLine) {
    // visibleRegion is empty for a hidden widget, so the form must be shown first.
    form_->show();
    std::vector<QRect> before;
    // Filled in table order, so before[i] belongs to kExpected[i] in the loop below.
    for (const ControlRow& row : kExpected) before.push_back(Control(*form_, row.name)->geometry());
    // Label13 covers rows 406 to 418, so a height of 420 shows it while the normal 349 cuts it
    // off.
    form_->resize(900, 420);
    QWidget* credit = Control(*form_, "Label13");
    EXPECT_FALSE(credit->visibleRegion().isEmpty());
    form_->resize(300, 200);
    for (std::size_t i = 0; i < std::size(kExpected); ++i)
        EXPECT_EQ(Control(*form_, kExpected[i].name)->geometry(), before[i]) << kExpected[i].name;
    form_->resize(681, 349);
    EXPECT_TRUE(credit->visibleRegion().isEmpty());
}

// Compares each pair once by starting j after i. Rectangles that merely touch share no pixel and
// do not count as intersecting.
TEST_F(Form1Fixture, NoTwoControlsOverlap) {
    for (std::size_t i = 0; i < std::size(kExpected); ++i)
        for (std::size_t j = i + 1; j < std::size(kExpected); ++j) {
            const QRect a = Control(*form_, kExpected[i].name)->geometry();
            const QRect b = Control(*form_, kExpected[j].name)->geometry();
            EXPECT_FALSE(a.intersects(b)) << kExpected[i].name << " and " << kExpected[j].name;
        }
}

}  // namespace
