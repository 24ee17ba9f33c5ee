/*
 * Builds the window from kForm1Definition, then fills the control members by name, ties Enter in
 * the four entries to Recalculate and gives the result labels their spoken descriptions. The order
 * inside the constructor matters, because the two later loops dereference members that the first
 * one fills.
 */
#include "ui/Form1.h"

#include "core/Exceptions.h"
#include "toolkit/accessibility/Accessibility.h"
#include "ui/FormDefinition.h"
#include "ui/Recalculate.h"
#include "ui/ResultLabels.h"

#include <string>
#include <type_traits>
#include <variant>

// The constructor does not set this. Recalculate and DrawMomentChart reach the controls through it
// and not through the form whose handler ran, so it must point to the window before the first
// Enter.
TForm1* Form1 = nullptr;

namespace {

// clang-format off
using MemberPointer = std::variant<TEdit* TForm1::*, TLabel* TForm1::*, TImage* TForm1::*>;
// clang-format on

struct MemberBinding {
    // Must match a name in the control table of FormDefinition.cpp.
    const char* name;
    MemberPointer member;
};

// A new control member needs a row here: the class gives these pointers no initial value, so one
// left out would stay indeterminate.
const MemberBinding kMembers[] = {
    {"Edit1", &TForm1::Edit1},     {"Edit2", &TForm1::Edit2},     {"Label1", &TForm1::Label1},
    {"Label2", &TForm1::Label2},   {"Label3", &TForm1::Label3},   {"Label4", &TForm1::Label4},
    {"Label5", &TForm1::Label5},   {"Label6", &TForm1::Label6},   {"Label7", &TForm1::Label7},
    {"Label8", &TForm1::Label8},   {"Edit3", &TForm1::Edit3},     {"Label9", &TForm1::Label9},
    {"Label10", &TForm1::Label10}, {"Label11", &TForm1::Label11}, {"Label12", &TForm1::Label12},
    {"Label13", &TForm1::Label13}, {"Label14", &TForm1::Label14}, {"Label15", &TForm1::Label15},
    {"Label16", &TForm1::Label16}, {"Label17", &TForm1::Label17}, {"Label18", &TForm1::Label18},
    {"Label19", &TForm1::Label19}, {"Label20", &TForm1::Label20}, {"Label21", &TForm1::Label21},
    {"Label22", &TForm1::Label22}, {"Label23", &TForm1::Label23}, {"Edit4", &TForm1::Edit4},
    {"Image1", &TForm1::Image1},   {"Label24", &TForm1::Label24}, {"Label25", &TForm1::Label25},
    {"Label26", &TForm1::Label26}, {"Label27", &TForm1::Label27}, {"Label28", &TForm1::Label28},
    {"Label29", &TForm1::Label29}, {"Label30", &TForm1::Label30}, {"Label31", &TForm1::Label31},
    {"Label32", &TForm1::Label32}, {"Label33", &TForm1::Label33},
};

struct KeyDownBinding {
    TEdit* TForm1::*edit;
    void (TForm1::*handler)(TObject*, std::uint16_t&, TShiftState);
};

// Setting these handlers uses the entry pointers, so each entry listed here must also have a row
// in kMembers.
constexpr KeyDownBinding kKeyDownHandlers[] = {
    {&TForm1::Edit1, &TForm1::Edit1KeyDown},
    {&TForm1::Edit2, &TForm1::Edit2KeyDown},
    {&TForm1::Edit3, &TForm1::Edit3KeyDown},
    {&TForm1::Edit4, &TForm1::Edit4KeyDown},
};

}  // namespace

TForm1::TForm1(TComponent* owner) : TForm(owner, kForm1Definition) {
    for (const auto& binding : kMembers) {
        // The member's declared type picks the control type to look for: for Edit1 the expression
        // is a TEdit*&, which becomes TEdit once the reference and then the pointer are removed.
        std::visit(
            [&](auto member) {
                using Control = std::remove_pointer_t<std::remove_reference_t<decltype(this->*member)>>;
                this->*member = FindControl<Control>(binding.name);
                // Stops construction with the missing name in the message, so no later code meets
                // a null control.
                if (!(this->*member)) throw Exception(std::string("Steuerelement nicht gefunden: ") + binding.name);
            },
            binding.member);
    }
    for (const auto& binding : kKeyDownHandlers) {
        // The callback holds this and its own copy of the handler pointer, so it must not run once
        // the form is gone.
        const auto handler = binding.handler;
        (this->*binding.edit)->OnKeyDown = [this, handler](TObject* sender, std::uint16_t& key, TShiftState shift) {
            (this->*handler)(sender, key, shift);
        };
    }
    for (const ResultLabel& result : kResultLabels)
        SetAccessibleDescription(*(this->*result.label), result.description);
}

// 13 is the key code of Enter. Key is left unchanged, so the caller still sees the key after the
// calculation.
void TForm1::Edit1KeyDown(TObject*, std::uint16_t& Key, TShiftState) {
    if (Key == 13) Recalculate();
}

void TForm1::Edit2KeyDown(TObject*, std::uint16_t& Key, TShiftState) {
    if (Key == 13) Recalculate();
}

// Enter here repeats the whole calculation, not just this speed's row, and so adds another curve
// even when area and span are the same.
void TForm1::Edit3KeyDown(TObject*, std::uint16_t& Key, TShiftState) {
    if (Key == 13) Recalculate();
}

void TForm1::Edit4KeyDown(TObject*, std::uint16_t& Key, TShiftState) {
    if (Key == 13) Recalculate();
}
