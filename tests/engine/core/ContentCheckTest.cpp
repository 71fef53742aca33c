// The start-up content check: it reaches every scene of the build list, every resource and
// everything they name, runs the rules registered for each type (and its bases) there, and a
// fault names the file and the JSON path where the field was authored, through instances and
// their overrides.
#include <filesystem>
#include <fstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentCheck.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/World.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/support/WorldFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A component whose rule refuses a negative `speed` or a `limit` below 1, and records what it
// was shown.
class Gauge : public Behaviour {
    SPARK_OBJECT(Gauge, Behaviour)
    static void Reflect(TypeBuilder<Gauge>& t) {
        t.Field("speed", &Gauge::speed).Field("limit", &Gauge::limit).Field("table", &Gauge::table);
    }

public:
    float speed = 0;
    int limit = 1;
    Handle<DataAsset> table;
};
class BigGauge : public Gauge {
    SPARK_OBJECT(BigGauge, Gauge)
};
class Table : public DataAsset {
    SPARK_OBJECT(Table, DataAsset)
    static void Reflect(TypeBuilder<Table>& t) { t.Field("rows", &Table::rows); }

public:
    std::vector<int> rows;
};

struct Seen {
    std::vector<std::pair<std::string, int>> gauges;  // file, scene index
    std::vector<std::string> tables;
    int globals = 0;
};
Seen g_seen;

void RegisterRules() {
    static const bool once = [] {
        ContentCheck::Register<Gauge>([](const Gauge& g, const ContentCheck::Site& site) {
            g_seen.gauges.emplace_back(site.file(), site.sceneIndex());
            if (g.speed < 0) site.Fail("speed", "speed below 0");
            if (g.limit < 1) site.Fail("limit", "limit below 1");
            if (const auto* t = dynamic_cast<const Table*>(g.table.get())) {
                if (t->rows.empty()) site.FailAt(*t, "rows", "a table needs rows");
            }
        });
        ContentCheck::Register<Table>(
            [](const Table& t, const ContentCheck::Site&) { g_seen.tables.push_back(t.name()); });
        ContentCheck::RegisterGlobal([](AssetDatabase&) { ++g_seen.globals; });
        return true;
    }();
    (void)once;
}

class ContentCheckTest : public testsupport::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        (void)BigGauge::StaticType();
        (void)Table::StaticType();
        RegisterRules();
        g_seen = {};
        AssetDatabase::Get().SetRoot(dir.string());
        Write("gauge.json",
              R"({"name": "G", "components": [{"type": "Gauge", "fields": {"speed": 2}}]})");
        Write("resources/spare.json", R"({"type": "Table", "fields": {"rows": [1]}})");
    }
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((dir / rel).parent_path());
        std::ofstream(dir / rel) << text;
    }
    // Two scenes: the first holds `objects`, the second a plain gauge.
    void Scenes(const std::string& objects) {
        Write("project.json", R"({"scenes": ["scenes/A.json", "scenes/B.json"]})");
        Write("scenes/A.json", R"({"scene": "A", "objects": )" + objects + "}");
        Write("scenes/B.json", R"({"scene": "B", "objects": [{"instance": "gauge.json"}]})");
        AssetDatabase::Get().LoadProjectSettings();
    }
    // The DataError of the check, or a failure when it passes.
    DataError Refusal() {
        try {
            ContentCheck::Run(AssetDatabase::Get());
        } catch (const DataError& e) {
            return e;
        }
        ADD_FAILURE() << "the check passed";
        return DataError("", "", "");
    }
    engine::test::TempDir temp;
    const fs::path& dir = temp.path();
};

TEST_F(ContentCheckTest, GoodContentPassesAndEveryPartIsVisited) {
    Write("tables/t.json", R"({"type": "Table", "fields": {"rows": [3]}})");
    Scenes(R"([{"name": "Root", "children": [{"name": "Deep", "components": [{"type": "BigGauge",
        "fields": {"table": {"asset": "tables/t.json"}}}]}]}])");
    ContentCheck::Run(AssetDatabase::Get());
    // The scene's gauge (a rule of the base type reaches BigGauge), the second scene's instance
    // and the template it copies; the named table and the unnamed resource; the global rule.
    const std::vector<std::pair<std::string, int>> gauges = {
        {"scenes/A.json", 0}, {"scenes/B.json", 1}, {"gauge.json", -1}};
    EXPECT_EQ(g_seen.gauges, gauges);
    EXPECT_EQ(g_seen.tables, (std::vector<std::string>{"spare", "t"}));
    EXPECT_EQ(g_seen.globals, 1);
    // The scenes' inert copies are gone again; nothing was started.
    EXPECT_TRUE(world->activeScene().roots().empty());
}

TEST_F(ContentCheckTest, AFaultNamesTheFileAndThePathWhereTheFieldWasAuthored) {
    Write("bad_gauge.json",
          R"({"name": "B", "children": [{"name": "In", "components": [{"type": "Gauge",
              "fields": {"speed": -1}}]}]})");
    Write("tables/empty.json", R"({"type": "Table"})");
    struct Case {
        const char* name;
        const char* objects;
        const char* file;
        const char* path;
        const char* text;
    };
    const Case cases[] = {
        {"in the scene",
         R"([{"name": "A"}, {"name": "B", "components": [{"type": "BigGauge"}, {"type": "Gauge",
             "fields": {"limit": 0}}]}])",
         "scenes/A.json", "/objects/1/components/1/fields/limit", "limit below 1"},
        {"in the instance's template", R"([{"instance": "bad_gauge.json"}])", "bad_gauge.json",
         "/children/0/components/0/fields/speed", "speed below 0"},
        {"set by the instance", R"([{"instance": "gauge.json", "set": {"Gauge": {"limit": -3}}}])",
         "scenes/A.json", "/objects/0/set/Gauge/limit", "limit below 1"},
        {"in the template, not in the instance's set",
         R"([{"instance": "bad_gauge.json", "set": {"In:Gauge": {"limit": 4}}}])", "bad_gauge.json",
         "/children/0/components/0/fields/speed", "speed below 0"},
        {"in the asset a component names",
         R"([{"name": "A", "components": [{"type": "Gauge",
             "fields": {"table": {"asset": "tables/empty.json"}}}]}])",
         "tables/empty.json", "/fields/rows", "a table needs rows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenes(c.objects);
        const DataError e = Refusal();
        EXPECT_EQ(e.file, c.file) << e.what();
        EXPECT_EQ(e.path, c.path) << e.what();
        EXPECT_EQ(e.message(), c.text) << e.what();
        EXPECT_TRUE(world->activeScene().roots().empty());
    }
}

TEST_F(ContentCheckTest, AnEmptyListOfScenesIsRefused) {
    Write("project.json", R"({"scenes": []})");
    AssetDatabase::Get().LoadProjectSettings();
    const DataError e = Refusal();
    EXPECT_EQ(e.file, "project.json");
    EXPECT_EQ(e.path, "/scenes");
}

}  // namespace
