// The decimal symbol of a Windows user's regional settings.

#include "core/windows/WideText.h"
#include "model/DecimalMark.h"

#include <windows.h>

#include <cwchar>
#include <string>

namespace {

constexpr const wchar_t* kInternational = L"Control Panel\\International";

// The symbol as the Region settings store it for the user, read afresh:
// the NLS functions may keep the user's values for the life of the process
// (Wine does), and a change must show while the program runs.
bool ReadUserSymbol(std::wstring& symbol) {
    DWORD size = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, kInternational, L"sDecimal", RRF_RT_REG_SZ, nullptr, nullptr, &size) !=
        ERROR_SUCCESS)
        return false;
    std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    if (RegGetValueW(HKEY_CURRENT_USER, kInternational, L"sDecimal", RRF_RT_REG_SZ, nullptr, value.data(), &size) !=
        ERROR_SUCCESS)
        return false;
    symbol.assign(value.c_str());
    return true;
}

// The symbol of the user's locale, for a profile that stores none of its own.
bool ReadLocaleSymbol(std::wstring& symbol) {
    wchar_t value[16];
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, value, 16);
    if (length <= 0) return false;
    symbol.assign(value);
    return true;
}

}  // namespace

void LoadDecimalMark() {
    std::wstring symbol;
    if (!ReadUserSymbol(symbol) && !ReadLocaleSymbol(symbol)) {
        DecimalMark = '.';
        return;
    }
    // The texts are UTF-8: a symbol outside ASCII is more than one byte, so '.'.
    DecimalMark = DecimalMarkFromRadix(Utf8(symbol).c_str());
}
