#pragma once
// Colours as Qt draws them.

#include "core/Color.h"

#include <QColor>

// The Qt colour of a packed or system colour.
QColor ToQColor(TColor color);
