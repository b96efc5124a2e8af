// Replays every fuzz target's corpus once (tests/fuzz/corpus/<target>/, real files and the
// inputs that once crashed a reader), so a mended crash stays mended. A crash or sanitizer
// report stops the program, which fails the test; a target without a corpus fails too.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzTarget.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> TargetNames() {
    std::vector<std::string> names;
    for (const vexfuzz::Target& t : vexfuzz::Targets()) names.push_back(t.name);
    return names;
}

class CorpusReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(CorpusReplay, EveryFileReadsWithoutACrash) {
    const auto& targets = vexfuzz::Targets();
    auto target = std::find_if(targets.begin(), targets.end(), [&](const vexfuzz::Target& t) { return t.name == GetParam(); });
    ASSERT_NE(target, targets.end());
    const fs::path folder = fs::path(VEXMOOR_FUZZ_CORPUS) / GetParam();
    ASSERT_TRUE(fs::is_directory(folder)) << folder << " is missing";

    std::vector<fs::path> files;
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << folder << " holds no inputs";
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        std::ifstream in(file, std::ios::binary);
        ASSERT_TRUE(in) << "cannot read " << file;
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(target->entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplay, ::testing::ValuesIn(TargetNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// Every corpus folder belongs to a target, so a renamed target cannot leave its corpus unread.
TEST(CorpusFolders, EachNamesATarget) {
    const std::vector<std::string> names = TargetNames();
    for (const fs::directory_entry& e : fs::directory_iterator(VEXMOOR_FUZZ_CORPUS)) {
        if (!e.is_directory()) continue;
        EXPECT_NE(std::find(names.begin(), names.end(), e.path().filename().string()), names.end())
            << e.path() << " has no fuzz target";
    }
}

}  // namespace
