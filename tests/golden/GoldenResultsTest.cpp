// Every calculation of the results file gives the same bits, texts, chart and
// failure as it gave on x86 with the x87 type.
#include "golden/GoldenRecord.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The file's blocks, each starting at its entry line.
std::vector<std::string> ReadBlocks(const std::string& path) {
    std::ifstream file(path);
    std::vector<std::string> blocks;
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind("E\t", 0) == 0) blocks.emplace_back();
        if (!blocks.empty()) blocks.back() += line + "\n";
    }
    return blocks;
}

TEST(GoldenResultsTest, EveryCalculationGivesTheRecordedResults) {
    const std::vector<std::string> blocks = ReadBlocks(PITCHMOMENT_GOLDEN_RESULTS);
    const std::vector<EntryTexts> entries = GoldenEntries();
    ASSERT_EQ(blocks.size(), entries.size()) << "the results file and the entries differ; regenerate the file";
    int differences = 0;
    for (std::size_t i = 0; i < entries.size() && differences < 5; ++i) {
        const std::string recorded = RecordCalculation(entries[i]);
        if (recorded != blocks[i]) {
            ++differences;
            ADD_FAILURE() << "recorded:\n" << blocks[i] << "now:\n" << recorded;
        }
    }
}

}  // namespace
