/*
 * Declares the form whose controls the constructor looks up by name. The calculation, the result
 * label table and the chart then address them as pointers to members, applied to the global Form1.
 * The control pointers have no initial value, so nothing may read them before the constructor has
 * filled them.
 */
#pragma once
// The calculator window.

#include "toolkit/form/Form.h"

#include <cstdint>

class TForm1 : public TForm {
    Q_OBJECT
public:
    // Throws Exception when a bound control is not found.
    explicit TForm1(TComponent* owner);

    // The control names recur as strings in Form1.cpp and FormDefinition.cpp, so a rename has to
    // cover all three.
    TEdit* Edit1;
    TEdit* Edit2;
    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label4;
    TLabel* Label5;
    TLabel* Label6;
    TLabel* Label7;
    TLabel* Label8;
    TEdit* Edit3;
    TLabel* Label9;
    TLabel* Label10;
    TLabel* Label11;
    TLabel* Label12;
    TLabel* Label13;
    TLabel* Label14;
    TLabel* Label15;
    TLabel* Label16;
    TLabel* Label17;
    TLabel* Label18;
    TLabel* Label19;
    TLabel* Label20;
    TLabel* Label21;
    TLabel* Label22;
    TLabel* Label23;
    TEdit* Edit4;
    TImage* Image1;
    TLabel* Label24;
    TLabel* Label25;
    TLabel* Label26;
    TLabel* Label27;
    TLabel* Label28;
    TLabel* Label29;
    TLabel* Label30;
    TLabel* Label31;
    TLabel* Label32;
    TLabel* Label33;

    // Curves on Image1 since the window opened: none is ever erased.
    int CurvesDrawn = 0;

    // The four handlers react to key code 13 alone and ignore Sender and Shift.
    void Edit1KeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
    void Edit2KeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
    void Edit3KeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
    void Edit4KeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
};

extern TForm1* Form1;
