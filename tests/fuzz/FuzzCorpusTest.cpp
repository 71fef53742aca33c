// Every file of the fuzzers' seed corpus (fuzz/corpus/<target>/: the seeds and every input that
// once crashed) through the same entry point as its libFuzzer target. Bad data may be refused
// with a DataError; a crash, a sanitizer report or any other exception fails the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzEntryPoints.h"
#include "fuzz/GameStartEntryPoint.h"

namespace {

namespace fs = std::filesystem;

struct Target {
    const char* name;
    void (*run)(const uint8_t*, size_t);
};

void PrintTo(const Target& t, std::ostream* out) {
    *out << t.name;
}

const Target kTargets[] = {
    {"template", fuzzing::RunTemplate},    {"scene", fuzzing::RunScene},
    {"data_asset", fuzzing::RunDataAsset}, {"project_settings", fuzzing::RunProjectSettings},
    {"game_start", fuzzing::RunGameStart},
};

fs::path CorpusDir(const char* target) {
    // This file is tests/fuzz/FuzzCorpusTest.cpp; the corpus is fuzz/corpus beside tests/.
    return fs::path(__FILE__).parent_path().parent_path().parent_path() / "fuzz" / "corpus" /
           target;
}

class FuzzCorpusTest : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzCorpusTest, EveryFileLoadsOrIsRefused) {
    const fs::path dir = CorpusDir(GetParam().name);
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.is_regular_file()) files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 3u) << "the seed corpus of " << GetParam().name << " is missing";
    for (const fs::path& f : files) {
        SCOPED_TRACE(f.string());
        std::ifstream in(f, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        EXPECT_NO_THROW(
            GetParam().run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, FuzzCorpusTest, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
