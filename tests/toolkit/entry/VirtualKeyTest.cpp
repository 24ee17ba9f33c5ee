/*
 * Checks the translation of a Qt key and its modifiers into a Windows virtual-key code, one table
 * row per case, with 0 expected for Key_unknown.
 */
#include "toolkit/entry/VirtualKey.h"

#include <gtest/gtest.h>

namespace {

struct KeyCase {
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    std::uint16_t code;
};

// The keypad modifier decides between codes: Key_Comma gives 110 with it and 188 without, and
// Key_5 on the keypad gives 101, whereas the plain digits 0 and 9 give their own character codes.
// Shift, Ctrl and Alt together leave Return at 13.
TEST(VirtualKeyCodeTest, MapsQtKeysToWindowsCodes) {
    const KeyCase cases[] = {
        {Qt::Key_Return, Qt::NoModifier, 13},
        {Qt::Key_Enter, Qt::KeypadModifier, 13},
        {Qt::Key_Return, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, 13},
        {Qt::Key_Escape, Qt::NoModifier, 27},
        {Qt::Key_A, Qt::NoModifier, 'A'},
        {Qt::Key_Z, Qt::ShiftModifier, 'Z'},
        {Qt::Key_0, Qt::NoModifier, '0'},
        {Qt::Key_9, Qt::NoModifier, '9'},
        {Qt::Key_5, Qt::KeypadModifier, 101},
        {Qt::Key_Comma, Qt::KeypadModifier, 110},
        {Qt::Key_Comma, Qt::NoModifier, 188},
        {Qt::Key_Tab, Qt::NoModifier, 9},
        {Qt::Key_Backtab, Qt::ShiftModifier, 9},
        {Qt::Key_Backspace, Qt::NoModifier, 8},
        {Qt::Key_Left, Qt::NoModifier, 37},
        {Qt::Key_Down, Qt::NoModifier, 40},
        {Qt::Key_Delete, Qt::NoModifier, 46},
        {Qt::Key_F1, Qt::NoModifier, 112},
        {Qt::Key_F12, Qt::NoModifier, 123},
        {Qt::Key_Shift, Qt::ShiftModifier, 16},
        {Qt::Key_Alt, Qt::AltModifier, 18},
        {Qt::Key_Space, Qt::NoModifier, 32},
        {Qt::Key_unknown, Qt::NoModifier, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VirtualKeyCode(c.qtKey, c.modifiers), c.code) << "Qt key 0x" << std::hex << c.qtKey;
}

}  // namespace
