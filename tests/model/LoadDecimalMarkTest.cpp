// The decimal mark of a Unix user's locale.
#include "model/DecimalMark.h"
#include "model/NumberText.h"

#include "support/DecimalMarkScope.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// Sets the locale variables of the process environment for one test, and
// puts the old ones back afterwards.
class LocaleEnvironmentTest : public ::testing::Test {
protected:
    // The order matters: TearDown pairs entry i of saved_ with entry i here.
    static constexpr const char* kVariables[] = {"LC_ALL", "LC_NUMERIC", "LANG"};

    // Each test starts with all three variables unset, so the locale of the machine running the
    // tests cannot decide a result.
    void SetUp() override {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            // The value is copied into a string because the pointer from getenv may stop being
            // valid once the environment changes.
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < saved_.size(); ++i) {
            // A variable that was unset has to be unset again; setting it to an empty text would
            // leave a different environment.
            if (saved_[i])
                setenv(kVariables[i], saved_[i]->c_str(), 1);
            else
                unsetenv(kVariables[i]);
        }
    }

private:
    // One entry for each name in kVariables, in that order; nullopt means the variable was not
    // set.
    std::vector<std::optional<std::string>> saved_;
};

// A null pointer stands for an unset variable.
struct Environment {
    const char* lcAll;
    const char* lcNumeric;
    const char* lang;
    char mark;
};

// LC_ALL outranks LC_NUMERIC, which outranks LANG: "C" over "de_DE.UTF-8" gives '.'. An unknown
// locale name also ends at '.'.
TEST_F(LocaleEnvironmentTest, MarkFollowsTheUserLocale) {
    const Environment cases[] = {
        {"de_DE.UTF-8", nullptr, nullptr, ','},
        {nullptr, "de_DE.UTF-8", nullptr, ','},
        {nullptr, nullptr, "de_DE.UTF-8", ','},
        {"C", nullptr, nullptr, '.'},
        {"C", "de_DE.UTF-8", nullptr, '.'},
        {nullptr, "C", "de_DE.UTF-8", '.'},
        {nullptr, nullptr, nullptr, '.'},
        {"xx_NOWHERE.UTF-8", nullptr, nullptr, '.'},
        {nullptr, nullptr, "xx_NOWHERE.UTF-8", '.'},
    };
    for (const Environment& c : cases) {
        SCOPED_TRACE(std::string("LC_ALL=") + (c.lcAll ? c.lcAll : "") +
                     " LC_NUMERIC=" + (c.lcNumeric ? c.lcNumeric : "") + " LANG=" + (c.lang ? c.lang : ""));
        c.lcAll ? setenv("LC_ALL", c.lcAll, 1) : unsetenv("LC_ALL");
        c.lcNumeric ? setenv("LC_NUMERIC", c.lcNumeric, 1) : unsetenv("LC_NUMERIC");
        c.lang ? setenv("LANG", c.lang, 1) : unsetenv("LANG");
        // No row expects '?', so a load that left the mark untouched would fail here.
        DecimalMarkScope scope('?');
        LoadDecimalMark();
        EXPECT_EQ(DecimalMark, c.mark);
    }
}

// Loading reads the user's settings, not whatever locale the process has set.
TEST_F(LocaleEnvironmentTest, MarkIgnoresTheProcessLocale) {
    // Copied at once, since a later setlocale call may overwrite the text it returned.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the de_DE.UTF-8 locale is not installed";
    setenv("LC_ALL", "C", 1);
    DecimalMarkScope scope('?');
    LoadDecimalMark();
    EXPECT_EQ(DecimalMark, '.');
    std::setlocale(LC_ALL, saved.c_str());
}

TEST_F(LocaleEnvironmentTest, ConversionsUseTheLoadedMark) {
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    // Starting from '.' means that the ',' below can come only from the load.
    DecimalMarkScope scope('.');
    LoadDecimalMark();
    EXPECT_EQ(NumberToText(11.5), "11,5");
    EXPECT_EQ(TextToNumber("11,5"), Extended(11.5));
}

}  // namespace
