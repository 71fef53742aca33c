// Damaged content through the real executable: a copy of the assets folder with one thing
// broken per case, the game started on it headless. Every case must stop before the game runs,
// exit 1 and say in one line which file and which field is at fault; none may hang, crash or
// play on in front of a black screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "tests/app/GameRun.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/support/Files.h"

#ifndef SPARK_SOURCE_ASSETS
#error "SPARK_SOURCE_ASSETS names the game's assets folder"
#endif

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Json = nlohmann::json;

// Parsing throws on invalid text, so an unreadable source file fails the test instead of yielding
// an empty value.
Json ReadJson(const fs::path& file) {
    return Json::parse(apptest::ReadText(file));
}
void WriteJson(const fs::path& file, const Json& j) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // game is started on it.
    std::ofstream(file, std::ios::trunc) << j.dump(1);
}
using testsupport::WriteText;

// The game scene's level manager, in the scene file.
Json& LevelManagerFields(Json& scene) {
    // Iterates by reference and returns a reference into the caller's scene, so assigning to the
    // result changes the very document that is written back afterwards.
    for (Json& object : scene["objects"]) {
        // On a mutable Json, operator[] adds a null member for an absent key. The check keeps
        // objects without components as they were.
        if (!object.contains("components")) continue;
        for (Json& c : object["components"]) {
            if (c["type"] == "LevelManager") return c["fields"];
        }
    }
    throw std::runtime_error("no LevelManager in the game scene");
}

// Replaces the number after the first `"key": ` in a file, keeping the rest of it as it is.
void ReplaceFirstNumber(const fs::path& file, const std::string& key, const std::string& with) {
    // Works on the text rather than on parsed JSON, so a number can be put in exactly as spelled:
    // `"doorValue": 5,` becomes `"doorValue": 1e308,`. The label includes one space after the
    // colon, so a file without that space counts as lacking the key.
    std::string text = apptest::ReadText(file);
    const std::string label = "\"" + key + "\": ";
    const size_t at = text.find(label);
    if (at == std::string::npos) throw std::runtime_error("no " + key + " in " + file.string());
    const size_t from = at + label.size();
    // The old number ends at a comma, brace, space or line end. If none follows, the replacement
    // runs to the end of the text.
    const size_t to = text.find_first_of(",} \n", from);
    text.replace(from, to - from, with);
    WriteText(file, text);
}

// The sound of the cue table's first entry, as the table names it (whatever its format).
std::string FirstSound(const fs::path& assets) {
    const Json table = ReadJson(assets / "resources/AudioResourceFile.json");
    return table["fields"]["audioAssets"][0]["soundClip"]["asset"].get<std::string>();
}

// One way to break the assets. The test calls apply first and asks file for the expected name
// afterwards, on the same damaged copy, so apply must leave intact whatever file reads. The sound
// cases, for example, remove or overwrite the clip but not the cue table that names it.
struct Damage {
    // Becomes the last part of the test's name, so it has to be unique and made of letters and
    // digits.
    const char* name;
    std::function<void(const fs::path& assets)> apply;
    // What the one line must name: the file at fault and the field (or the file it names).
    std::function<std::string(const fs::path& assets)> file;
    // Looked for as plain text in the error output. Most entries are paths into the JSON, where
    // array positions count from 0.
    const char* field;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const Damage& d, std::ostream* out) {
    *out << d.name;
}

// Adapts a fixed path to the signature of Damage::file and ignores the folder. The lambda keeps
// only the pointer, so the text must outlive it, as string literals do.
std::function<std::string(const fs::path&)> Named(const char* file) {
    return [file](const fs::path&) { return std::string(file); };
}

// Building this table touches no file: the work sits in lambdas that run inside the test, each on
// its own copy.
const Damage kDamages[] = {
    {"MissingSound", [](const fs::path& a) { fs::remove(a / FirstSound(a)); },
     [](const fs::path& a) { return FirstSound(a); }, "/fields/audioAssets/0/soundClip"},
    {"DamagedSound", [](const fs::path& a) { WriteText(a / FirstSound(a), "not a sound"); },
     [](const fs::path& a) { return FirstSound(a); }, "/fields/audioAssets/0/soundClip"},
    {"EmptyLevelList",
     [](const fs::path& a) {
         Json scene = ReadJson(a / "scenes/Game.json");
         LevelManagerFields(scene)["levelDataArray"] = Json::array();
         WriteJson(a / "scenes/Game.json", scene);
     },
     Named("scenes/Game.json"), "/fields/levelDataArray"},
    {"NullLevelEntry",
     [](const fs::path& a) {
         Json scene = ReadJson(a / "scenes/Game.json");
         // Replaces the third entry and leaves its neighbours alone, so the message has to give
         // the index and not just the array.
         LevelManagerFields(scene)["levelDataArray"][2] = nullptr;
         WriteJson(a / "scenes/Game.json", scene);
     },
     Named("scenes/Game.json"), "/fields/levelDataArray/2"},
    {"LevelWithoutTemplate",
     [](const fs::path& a) {
         // The file is valid JSON of the right type but has no fields at all, so the template is
         // absent rather than wrong.
         WriteText(a / "data/levels/Level3.json", R"({"type": "LevelData", "name": "Level3"})");
     },
     Named("data/levels/Level3.json"), "/fields/LevelTemplate"},
    {"EmptyPriceTable",
     [](const fs::path& a) {
         Json c = ReadJson(a / "data/GameConfigs.json");
         c["fields"]["AttackSpeedMultiplier"]["Properties"] = Json::array();
         WriteJson(a / "data/GameConfigs.json", c);
     },
     Named("data/GameConfigs.json"), "/fields/AttackSpeedMultiplier/Properties"},
    {"NegativePrice",
     [](const fs::path& a) {
         Json c = ReadJson(a / "data/GameConfigs.json");
         // The second row is changed, so a check of the first row alone would miss it.
         c["fields"]["IncomeUpgradeMultiplier"]["Properties"][1]["PriceValue"] = -5;
         WriteJson(a / "data/GameConfigs.json", c);
     },
     Named("data/GameConfigs.json"), "/fields/IncomeUpgradeMultiplier/Properties/1/PriceValue"},
    {"NoScenes",
     [](const fs::path& a) {
         Json p = ReadJson(a / "project.json");
         p["scenes"] = Json::array();
         WriteJson(a / "project.json", p);
     },
     Named("project.json"), "/scenes"},
    {"OnlyTheBootScene",
     [](const fs::path& a) {
         Json p = ReadJson(a / "project.json");
         // Keeps the first scene, so the list is short but not empty, unlike in NoScenes.
         p["scenes"] = Json::array({p["scenes"][0]});
         WriteJson(a / "project.json", p);
     },
     Named("project.json"), "/scenes"},
    {"PositionBeyondAFloat",
     [](const fs::path& a) {
         Json level = ReadJson(a / "levels/Level1.json");
         // 1e39 is a valid double and parses, but the largest float is about 3.4e38.
         level["children"][0]["position"][2] = 1e39;
         WriteJson(a / "levels/Level1.json", level);
     },
     Named("levels/Level1.json"), "/children/0/position/2"},
    {"DoorValueBeyondAFloat",
     [](const fs::path& a) { ReplaceFirstNumber(a / "levels/Level2.json", "doorValue", "1e308"); },
     Named("levels/Level2.json"), "/set/DoorController/doorValue"},
    {"DanglingReference",
     [](const fs::path& a) {
         WriteText(
             a / "data/levels/Level2.json",
             R"({"type": "LevelData", "fields": {"LevelTemplate": {"template": "levels/Nowhere.json"}}})");
     },
     Named("data/levels/Level2.json"), "levels/Nowhere.json"},
    {"MissingFont", [](const fs::path& a) { fs::remove(a / "fonts/DejaVuSans.ttf"); },
     Named("fonts/DejaVuSans.ttf"), "/fields/font"},
    {"DamagedFont",
     [](const fs::path& a) {
         const std::string face = apptest::ReadText(a / "fonts/DejaVuSans-Bold.ttf");
         // Keeps the first third of the face: the file exists and begins like the real one, unlike
         // in MissingFont.
         WriteText(a / "fonts/DejaVuSans-Bold.ttf", face.substr(0, face.size() / 3));
     },
     Named("fonts/DejaVuSans-Bold.ttf"), "/fields/font"},
    {"PoolTooLarge",
     [](const fs::path& a) {
         Json pool = ReadJson(a / "resources/pools/DefaultBullet.json");
         // A well-formed whole number, so only a limit on the pool's size can reject it.
         pool["components"][0]["fields"]["amountToPool"] = 100000;
         WriteJson(a / "resources/pools/DefaultBullet.json", pool);
     },
     Named("resources/pools/DefaultBullet.json"), "/components/0/fields/amountToPool"},
    {"PoolTheGameAsksForMissing",
     [](const fs::path& a) { fs::remove(a / "resources/pools/Firework.json"); }, Named("resources"),
     "\"Firework\""},
};

class DamagedAssetsTest : public ::testing::TestWithParam<Damage> {
protected:
    // The data folder lies beside the copied assets in the temporary directory, so the analytics
    // log read later comes from this run alone.
    apptest::Outcome RunOn(const fs::path& assets) {
        apptest::GameRun run(
            {"--headless", "--frames", "600", "--data-dir", (_dir.path() / "data").string()});
        run.Set("SPARK_ASSETS", assets.string());
        return run.Run(60s);
    }
    fs::path CopyOfTheAssets() {
        // The whole tree is copied for each case, so the source assets stay untouched and no
        // damage carries over to another case.
        const fs::path assets = _dir.path() / "assets";
        fs::copy(SPARK_SOURCE_ASSETS, assets, fs::copy_options::recursive);
        return assets;
    }
    // GoogleTest makes a new fixture object for each case, and with it a new directory.
    engine::test::TempDir _dir;
};

TEST_P(DamagedAssetsTest, StopsAtStartNamingTheFileAndTheField) {
    const fs::path assets = CopyOfTheAssets();
    GetParam().apply(assets);
    const apptest::Outcome o = RunOn(assets);
    EXPECT_EQ(o.exitCode, 1) << o.err;
    // Exactly one error is expected: none would be a silent stop, and several would blur which
    // fault ended the start.
    EXPECT_EQ(apptest::CountOf(o.err, "[error]"), 1) << o.err;
    EXPECT_NE(o.err.find(GetParam().file(assets)), std::string::npos) << o.err;
    EXPECT_NE(o.err.find(GetParam().field), std::string::npos) << o.err;
    // Stopped before the first frame: the boot scene never started the publisher's SDK, which
    // notes its start in the analytics log.
    EXPECT_EQ(apptest::ReadText(_dir.path() / "data" / "analytics.jsonl").find("initialize"),
              std::string::npos);
}

// The name generator lets a single case be picked by filter, for example one ending in
// /MissingSound.
INSTANTIATE_TEST_SUITE_P(Assets, DamagedAssetsTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// The same harness on an untouched copy plays on and exits 0.
TEST(DamagedAssetsControlTest, AnUntouchedCopyStarts) {
    // Repeats the steps of the damaged cases without the damage, so a fault in the copying or in
    // the launch arguments shows up here instead of passing for a detected defect.
    engine::test::TempDir dir;
    const fs::path assets = dir.path() / "assets";
    fs::copy(SPARK_SOURCE_ASSETS, assets, fs::copy_options::recursive);
    apptest::GameRun run(
        {"--headless", "--frames", "600", "--data-dir", (dir.path() / "data").string()});
    run.Set("SPARK_ASSETS", assets.string());
    const apptest::Outcome o = run.Run(60s);
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(apptest::CountOf(o.err, "[error]"), 0) << o.err;
    // Shows that a run which does start writes the marker. Without this, the damaged cases' check
    // for its absence would also pass if the log's wording changed.
    EXPECT_NE(apptest::ReadText(dir.path() / "data" / "analytics.jsonl").find("initialize"),
              std::string::npos);
}

}  // namespace
