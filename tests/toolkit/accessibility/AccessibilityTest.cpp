// The toolkit's controls as a screen reader reads them in-process: roles,
// names, descriptions, the label relation from a form's table, and a table
// that names a control the form does not have.
#include "core/Exceptions.h"
#include "support/AccessibleQuery.h"
#include "toolkit/accessibility/Accessibility.h"
#include "toolkit/form/Form.h"

#include <QAccessible>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const TFont kFont{"Tahoma", -11, clWindowText};

// clang-format off
const ControlDefinition kControls[] = {
//   name       kind                 left top width height text               font     fixed width tab
    {"Entry",   ControlKind::Edit,    60, 10,  50, 21, "7,5",              nullptr,  0,          0},
    {"Caption", ControlKind::Label,   10, 14,   0,  0, "Fläche",           nullptr,  0,          0},
    {"Result",  ControlKind::Label,   10, 40,   0,  0, "3,3275462962963",  nullptr, 40,          0},
    {"Picture", ControlKind::Image,   10, 60, 100, 50, nullptr,            nullptr,  0,          0},
};
// Each row gives a control's name, its accessible name, its description and the label that belongs
// to it, or null for none. Result has no row, so its accessible name has to come from its own
// caption.
const AccessibleDefinition kAccessible[] = {
    {"Entry",   "Fläche in m²", "Die Fläche beider Flügel", "Caption"},
    {"Picture", "Diagramm",     "Leer",                     nullptr},
};
// clang-format on

class ToolkitAccessibilityTest : public testing::Test {
protected:
    // Each test builds its own form, so a caption or description changed in one does not show in
    // another. The form has no parent and belongs to the unique_ptr.
    ToolkitAccessibilityTest()
        : form_(std::make_unique<TForm>(
              nullptr, FormDefinition{"Rechner", 200, 120, clBtnFace, kFont, kControls, kAccessible})) {}

    template <class Control>
    Control* Find(const char* name) const {
        // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot be used in a
        // function that returns one.
        auto* control = form_->FindControl<Control>(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    std::unique_ptr<TForm> form_;
};

TEST_F(ToolkitAccessibilityTest, LabelIsAStaticTextNamedByItsWholeCaption) {
    auto* result = Find<TLabel>("Result");
    ASSERT_EQ(result->width(), 40);  // the screen shows only the beginning
    EXPECT_EQ(Interface(result)->role(), QAccessible::StaticText);
    EXPECT_EQ(Text(result, QAccessible::Name), "3,3275462962963");
    // A second caption shows that the name follows the label and is not fixed when the form is
    // built.
    result->SetCaption("-");
    EXPECT_EQ(Text(result, QAccessible::Name), "-");
}

TEST_F(ToolkitAccessibilityTest, LabelTextCountsCharactersNotBytes) {
    QAccessibleTextInterface* text = Interface(Find<TLabel>("Caption"))->textInterface();
    ASSERT_NE(text, nullptr);
    // In UTF-8 the word takes 7 bytes, because ä needs two.
    EXPECT_EQ(text->characterCount(), 6);
    EXPECT_EQ(text->text(0, 6).toStdString(), "Fläche");
    // The start is included and the end is not: F is 0, l is 1, ä is 2 and c is 3. Counted in
    // bytes, 2 to 4 would be the ä alone.
    EXPECT_EQ(text->text(2, 4).toStdString(), "äc");
}

TEST_F(ToolkitAccessibilityTest, EntryAndItsCaptionLabelNameEachOther) {
    auto* entry = Find<TEdit>("Entry");
    auto* caption = Find<TLabel>("Caption");
    EXPECT_EQ(Interface(entry)->role(), QAccessible::EditableText);
    // The name comes from the table, neither from the label's caption "Fläche" nor from the typed
    // text, which is reported as the value.
    EXPECT_EQ(Text(entry, QAccessible::Name), "Fläche in m²");
    EXPECT_EQ(Text(entry, QAccessible::Description), "Die Fläche beider Flügel");
    EXPECT_EQ(Text(entry, QAccessible::Value), "7,5");
    // The table states the link once, in the entry's row, yet it must be readable from both ends.
    EXPECT_EQ(Related(entry, QAccessible::Label), std::vector<QObject*>{caption});
    EXPECT_EQ(Related(caption, QAccessible::Labelled), std::vector<QObject*>{entry});
    // No row names Result as a label, so it must not be tied to an entry.
    EXPECT_TRUE(Related(Find<TLabel>("Result"), QAccessible::Labelled).empty());
}

TEST_F(ToolkitAccessibilityTest, ImageIsAGraphicAndTheFormAWindowNamedByItsCaption) {
    auto* picture = Find<TImage>("Picture");
    EXPECT_EQ(Interface(picture)->role(), QAccessible::Graphic);
    EXPECT_EQ(Text(picture, QAccessible::Name), "Diagramm");
    EXPECT_EQ(Text(picture, QAccessible::Description), "Leer");
    // A description set at run time replaces the one from the table, so the picture can be
    // described anew when its content changes.
    SetAccessibleDescription(*picture, "1 Kurve in Grün");
    EXPECT_EQ(Text(picture, QAccessible::Description), "1 Kurve in Grün");

    EXPECT_EQ(Interface(form_.get())->role(), QAccessible::Window);
    // The form has no row in the table; its name is the caption from its definition.
    EXPECT_EQ(Text(form_.get(), QAccessible::Name), "Rechner");
}

TEST(FormAccessibleDefinitionTest, ANameThatIsNoControlOfTheNeededKindThrows) {
    struct BadRow {
        AccessibleDefinition row;
        // The name the message must contain: the control's if that lookup fails, otherwise the
        // label's.
        const char* missing;
    };
    const BadRow cases[] = {
        {{"Entyr", "Fläche in m²", nullptr, "Caption"}, "Entyr"},
        {{"Entry", "Fläche in m²", nullptr, "Captoin"}, "Captoin"},
        {{"Entry", "Fläche in m²", nullptr, "Picture"}, "Picture"},  // not a label
    };
    for (const BadRow& bad : cases) {
        SCOPED_TRACE(bad.missing);
        // The row stands alone in its table and the controls are the same valid ones as above, so
        // the exception can only stem from this row.
        const AccessibleDefinition rows[] = {bad.row};
        try {
            TForm form(nullptr, FormDefinition{"Rechner", 200, 120, clBtnFace, kFont, kControls, rows});
            // Reached only if the constructor accepts the row.
            ADD_FAILURE() << "no exception";
        } catch (const Exception& failure) {
            // Picture exists but is an image, and gets the same message as a misspelt name, since
            // the lookup asks for a label.
            EXPECT_EQ(failure.Message(), std::string("Steuerelement nicht gefunden: ") + bad.missing);
        }
    }
}

}  // namespace
