// The catalogue that start-up chooses from the user's languages as the
// platform gives them (LANGUAGE, LC_MESSAGES, LANG on Linux; the display
// language on Windows), which CTest sets for each run:
//   qt_catalogue_start_test WORDS FIRST
// WORDS: de, en, fr or es, the menu's language; FIRST: the user's first
// language as the platform names it (sv for sv-SE), so that a setting the
// platform did not take cannot pass for one without a catalogue.
#include "EntryMenuWords.h"
#include "toolkit/shell/Application.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string expectedWords;
std::string expectedFirstLanguage;

TEST(QtCatalogueAtStartTest, TheEntryMenuSpeaksTheUsersLanguage) {
    const EntryMenuWords* words = EntryMenuIn(expectedWords);
    ASSERT_NE(words, nullptr) << "no menu in " << expectedWords;
    const QStringList languages = QLocale::system().uiLanguages();
    ASSERT_FALSE(languages.isEmpty());
    ASSERT_TRUE(languages.front().startsWith(QString::fromStdString(expectedFirstLanguage)))
        << "user's languages: " << languages.join(u',').toStdString();
    TEdit entry(nullptr);
    entry.show();
    const ShownMenu shown = OpenEntryMenu(entry);
    EXPECT_EQ(shown.texts, ExpectedItems(*words)) << "user's languages: " << languages.join(u',').toStdString();
    EXPECT_EQ(shown.accessibleNames, WithoutMnemonics(ExpectedItems(*words)));
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc != 3) {
        std::fputs("usage: qt_catalogue_start_test WORDS FIRST-LANGUAGE\n", stderr);
        return 2;
    }
    expectedWords = argv[1];
    expectedFirstLanguage = argv[2];
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
