#pragma once
// An entry's text read as a number, as the calculation and the chart read it.

#include "core/Extended.h"

class TEdit;

// TextToNumber of the entry's text, read in place as UTF-8: a text of
// megabytes is converted once and not copied again on the way.
Extended EntryNumber(const TEdit& entry);
