// The decimal symbol of a Windows user's Region settings. The tests change
// the user's own setting, as the Region settings dialog stores it, and put
// it back afterwards.
#include "model/DecimalMark.h"
#include "model/NumberText.h"

#include "support/DecimalMarkScope.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>

namespace {

constexpr const wchar_t* kInternational = L"Control Panel\\International";

std::optional<std::wstring> ReadSymbol() {
    wchar_t value[64];
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, kInternational, L"sDecimal", RRF_RT_REG_SZ, nullptr, value, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(value);
}

void WriteSymbol(const std::optional<std::wstring>& symbol) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kInternational, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    if (symbol) {
        const auto bytes = static_cast<DWORD>((symbol->size() + 1) * sizeof(wchar_t));
        EXPECT_EQ(RegSetValueExW(key, L"sDecimal", 0, REG_SZ, reinterpret_cast<const BYTE*>(symbol->c_str()), bytes),
                  ERROR_SUCCESS);
    } else {
        RegDeleteValueW(key, L"sDecimal");
    }
    RegCloseKey(key);
}

class UserDecimalSymbolTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = ReadSymbol(); }
    void TearDown() override { WriteSymbol(saved_); }

private:
    std::optional<std::wstring> saved_;
};

TEST_F(UserDecimalSymbolTest, ASingleCharacterIsTheMarkAnythingElseGivesAFullStop) {
    struct Case {
        const wchar_t* symbol;
        char mark;
    };
    const Case cases[] = {
        {L",", ','},      {L".", '.'},  {L";", ';'},      {L"'", '\''},
        {L"", '.'},       {L",,", '.'}, {L"\u066B", '.'},  // ARABIC DECIMAL SEPARATOR: more than one byte in the texts
        {L"\u00B7", '.'},                                  // MIDDLE DOT: likewise
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sDecimal of " << std::wstring(c.symbol).size() << " characters, first "
                                        << (c.symbol[0] ? static_cast<int>(c.symbol[0]) : 0));
        WriteSymbol(std::wstring(c.symbol));
        DecimalMarkScope scope('?');
        LoadDecimalMark();
        EXPECT_EQ(DecimalMark, c.mark);
    }
}

// Every load reads the setting afresh: a change shows at the next load.
TEST_F(UserDecimalSymbolTest, EachLoadSeesTheSettingOfThatMoment) {
    DecimalMarkScope scope('?');
    WriteSymbol(std::wstring(L","));
    LoadDecimalMark();
    EXPECT_EQ(DecimalMark, ',');
    EXPECT_EQ(NumberToText(11.5), "11,5");
    WriteSymbol(std::wstring(L"."));
    LoadDecimalMark();
    EXPECT_EQ(DecimalMark, '.');
    EXPECT_EQ(NumberToText(11.5), "11.5");
    EXPECT_EQ(TextToNumber("11.5"), Extended(11.5));
}

// A profile that stores no symbol of its own has its locale's.
TEST_F(UserDecimalSymbolTest, WithoutAStoredSymbolTheLocalesCounts) {
    wchar_t symbol[16];
    ASSERT_GT(GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL | LOCALE_NOUSEROVERRIDE, symbol, 16), 0);
    ASSERT_EQ(std::wstring(symbol).size(), 1u);
    WriteSymbol(std::nullopt);
    DecimalMarkScope scope('?');
    LoadDecimalMark();
    EXPECT_EQ(DecimalMark, static_cast<char>(symbol[0]));
}

}  // namespace
