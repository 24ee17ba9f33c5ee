#pragma once
// The calculator window as data: its properties and one row per control.

#include "toolkit/form/Form.h"

extern const TFont kTitleFont;
extern const TFont kHeaderFont;
extern const FormDefinition kForm1Definition;
