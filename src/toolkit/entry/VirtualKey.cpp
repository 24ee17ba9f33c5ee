/*
 * Translates a Qt key and its modifiers into a Windows virtual-key code, without keeping any
 * state. Digits, letters and function keys are computed from their place in Qt's consecutive key
 * values; the rest is looked up in two tables. With the keypad modifier set, the keypad table is
 * asked first and the general one only when it has no entry.
 */
#include "toolkit/entry/VirtualKey.h"

#include <span>

namespace {

struct KeyCode {
    int qtKey;
    std::uint16_t virtualKey;
};

// Qt names a key by the character it produces, so several Qt keys may share one code: Less and
// Greater both give 226, Equal and Plus both 187.
constexpr KeyCode kKeyCodes[] = {
    {Qt::Key_Backspace, 8},     {Qt::Key_Tab, 9},          {Qt::Key_Backtab, 9},        {Qt::Key_Clear, 12},
    {Qt::Key_Return, 13},       {Qt::Key_Enter, 13},       {Qt::Key_Shift, 16},         {Qt::Key_Control, 17},
    {Qt::Key_Alt, 18},          {Qt::Key_AltGr, 18},       {Qt::Key_Pause, 19},         {Qt::Key_CapsLock, 20},
    {Qt::Key_Escape, 27},       {Qt::Key_Space, 32},       {Qt::Key_PageUp, 33},        {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},          {Qt::Key_Home, 36},        {Qt::Key_Left, 37},          {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},        {Qt::Key_Down, 40},        {Qt::Key_Print, 44},         {Qt::Key_Insert, 45},
    {Qt::Key_Delete, 46},       {Qt::Key_Meta, 91},        {Qt::Key_Menu, 93},          {Qt::Key_NumLock, 144},
    {Qt::Key_ScrollLock, 145},  {Qt::Key_Semicolon, 186},  {Qt::Key_Equal, 187},        {Qt::Key_Comma, 188},
    {Qt::Key_Minus, 189},       {Qt::Key_Period, 190},     {Qt::Key_Slash, 191},        {Qt::Key_QuoteLeft, 192},
    {Qt::Key_BracketLeft, 219}, {Qt::Key_Backslash, 220},  {Qt::Key_BracketRight, 221}, {Qt::Key_Apostrophe, 222},
    {Qt::Key_Plus, 187},        {Qt::Key_NumberSign, 191}, {Qt::Key_Less, 226},         {Qt::Key_Greater, 226},
    {Qt::Key_Udiaeresis, 186},  {Qt::Key_Odiaeresis, 192}, {Qt::Key_Adiaeresis, 222},   {Qt::Key_ssharp, 219},
};

constexpr KeyCode kKeypadCodes[] = {
    {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107},  {Qt::Key_Minus, 109},
    {Qt::Key_Period, 110},   {Qt::Key_Comma, 110}, {Qt::Key_Slash, 111},
};

std::uint16_t Lookup(std::span<const KeyCode> table, int qtKey) {
    for (const auto& entry : table)
        if (entry.qtKey == qtKey) return entry.virtualKey;
    return 0;
}

}  // namespace

std::uint16_t VirtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers) {
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    // Qt's digit and letter values equal their ASCII codes and pass through unchanged: 7 gives 55,
    // but on the keypad 96 + 7 = 103.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return static_cast<std::uint16_t>(keypad ? 96 + (qtKey - Qt::Key_0) : qtKey);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<std::uint16_t>(qtKey);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return static_cast<std::uint16_t>(112 + (qtKey - Qt::Key_F1));
    if (keypad) {
        // A keypad minus gives 109 here instead of 189; a keypad Enter is not in this table and
        // falls through to 13 below.
        if (const std::uint16_t code = Lookup(kKeypadCodes, qtKey)) return code;
    }
    return Lookup(kKeyCodes, qtKey);
}
