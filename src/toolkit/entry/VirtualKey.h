#pragma once
// The key codes that an entry's key-down handler receives.

#include <QtCore/qnamespace.h>
#include <cstdint>

// The Windows virtual-key code of a Qt key (13 Enter, 27 Escape, letters and
// digits as their upper-case ASCII codes); 0 for a key without one.
std::uint16_t VirtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);
