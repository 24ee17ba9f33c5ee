// The catalogue that start-up chooses from the user's languages as the
// platform gives them (LANGUAGE, LC_MESSAGES, LANG on Linux; the display
// language on Windows), which CTest sets for each run:
//   qt_catalogue_start_test WORDS    WORDS: de, en, fr or es, the menu's language
#include "EntryMenuWords.h"
#include "toolkit/shell/Application.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string expectedWords;

TEST(QtCatalogueAtStartTest, TheEntryMenuSpeaksTheUsersLanguage) {
    const EntryMenuWords* words = EntryMenuIn(expectedWords);
    ASSERT_NE(words, nullptr) << "no menu in " << expectedWords;
    TEdit entry(nullptr);
    entry.show();
    const ShownMenu shown = OpenEntryMenu(entry);
    EXPECT_EQ(shown.texts, ExpectedItems(*words))
        << "user's languages: " << QLocale::system().uiLanguages().join(u',').toStdString();
    EXPECT_EQ(shown.accessibleNames, WithoutMnemonics(ExpectedItems(*words)));
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::fputs("usage: qt_catalogue_start_test WORDS (de, en, fr or es)\n", stderr);
        return 2;
    }
    expectedWords = argv[1];
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
