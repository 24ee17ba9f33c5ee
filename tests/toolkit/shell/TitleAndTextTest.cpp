#include "toolkit/shell/TitleAndText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TitleCase {
    std::string path;
    std::string title;
};

TEST(DeriveTitleTest, TakesTheBaseNameBeforeTheFirstFullStopInItsOwnCase) {
    const TitleCase cases[] = {
        {"/opt/CALC.V2.EXE", "Calc"},
        {"/usr/bin/calc.exe", "calc"},
        {"/home/u/RECHNER.EXE", "Rechner"},
        {"/work/build/pitchmoment", "pitchmoment"},
        {"relative/MiXeD", "Mixed"},
        {"/dir.with.dots/Prog", "Prog"},
        {"noslash.bin", "noslash"},
        {"/trailing/", ""},
        {"/x/.hidden", ""},
        {"/x/Ä.EXE", "Ä"},
    };
    for (const auto& c : cases) EXPECT_EQ(DeriveTitle(c.path), c.title) << c.path;
}

// Windows paths end their folders in a backslash or a slash, and a backslash
// is an ordinary character of a Unix file name.
TEST(DeriveTitleTest, TakesTheSeparatorsItIsGiven) {
    const TitleCase windows[] = {
        {"C:\\Programme\\Pitchmoment\\CALC.V2.EXE", "Calc"},
        {"C:\\Programme/Pitchmoment\\RECHNER.EXE", "Rechner"},
        {"C:/Programme/Pitchmoment/Pitchmoment.exe", "Pitchmoment"},
        {"\\\\server\\share\\calc.exe", "calc"},
        {"C:\\Programme\\", ""},
    };
    for (const auto& c : windows) EXPECT_EQ(DeriveTitle(c.path, "\\/"), c.title) << c.path;
    EXPECT_EQ(DeriveTitle("/opt/a\\CALC.EXE", "/"), "a\\calc");
}

TEST(DeriveTitleTest, ReadsOnlyTheFirst255CharactersOfThePath) {
    const std::string directory = "/" + std::string(240, 'd') + "/";
    EXPECT_EQ(DeriveTitle(directory + "ABCDEFGHIJKLMNOPQRSTUVWXYZ"), "Abcdefghijklm");
    EXPECT_EQ(DeriveTitle("/" + std::string(300, 'Q')).size(), 254u);
}

struct TextCase {
    std::string message;
    std::string shown;
};

TEST(ErrorBoxTextTest, AppendsAFullStopOnlyAfterCodesAboveTheFullStop) {
    const TextCase cases[] = {
        {"Gleitkommaüberlauf", "Gleitkommaüberlauf."},
        {"Fehler 7", "Fehler 7."},
        {"Achtung:", "Achtung:."},
        {"Wirklich?", "Wirklich?."},
        {"Maß", "Maß."},  // non-ASCII
        {"Ende.", "Ende."},
        {"eins, zwei,", "eins, zwei,"},
        {"Bindestrich-", "Bindestrich-"},
        {"(Klammer)", "(Klammer)"},
        {"Halt!", "Halt!"},
        {"'' ist kein gültiger Gleitkommawert", "'' ist kein gültiger Gleitkommawert."},
        {"Apostroph'", "Apostroph'"},
        {"Zitat\"", "Zitat\""},
        {"Leerzeichen ", "Leerzeichen "},
        {"Schrägstrich/", "Schrägstrich/."},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorBoxText(c.message), QString::fromStdString(c.shown)) << '"' << c.message << '"';
}

// Bytes that are no UTF-8 show as Qt shows them anywhere: a replacement
// character each, also for a message cut inside a character, and a byte
// order mark at the start dropped. Only the full stop is added.
TEST(ErrorBoxTextTest, DecodesTheMessageAsQtDecodesAnyUtf8) {
    const std::string messages[] = {
        "\xEF\xBB\xBFmit Bytereihenfolge",
        "ung\xFCltig",
        "\xFF",
        "abgeschnitten \xC3",
        "\xF0\x9D\x84\x9E",
        "a\xC3\xA4\xE2\x82",
    };
    for (const std::string& message : messages)
        EXPECT_EQ(ErrorBoxText(message),
                  QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())) + '.')
            << message;
}

}  // namespace
