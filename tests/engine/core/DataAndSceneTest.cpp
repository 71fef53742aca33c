// Data files: binding by name, references by path and across files, authored events, errors
// that name the file and the JSON path; scenes in build order and the scene switch.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/AuthoredEvent.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "tests/support/WorldFixture.h"

using namespace engine;
using testsupport::Trace;
namespace fs = std::filesystem;

namespace {

// Writes JSON into a temporary assets folder, loads it through AssetDatabase and checks the
// templates, assets, settings and scenes that result. Settings, Row and Clicker give the reader an
// enum, nested structs, lists, handles and an authored event to bind by name. Bad input must
// surface as a DataError with the file and the JSON path. Each test writes its files first, since
// the fixture only prepares an empty folder and sets it as the root. The last test follows a scene
// switch through Trace.
enum class Kind { Small = 0, Big = 5 };
}  // namespace
// A specialisation has to be declared in a namespace that encloses engine, so the unnamed
// namespace is closed before it and opened again after it.
template <>
struct engine::EnumNames<Kind> {
    // Names are paired with values one by one, so the values may have gaps: "Big" in a file gives
    // Kind::Big, which is 5.
    static constexpr std::pair<const char*, Kind> entries[] = {{"Small", Kind::Small},
                                                               {"Big", Kind::Big}};
};

namespace {

// A plain struct with just a Reflect function, not an engine object; that is enough for it to be
// the element of a reflected list.
struct Row {
    static void Reflect(TypeBuilder<Row>& t) {
        t.Field("price", &Row::price).Field("value", &Row::value);
    }
    // The int and the float are refused for different reasons: 10000000000 is out of range for
    // price, and 1e308 is more than value can hold.
    int price = 0;
    float value = 0;
};

class Settings : public DataAsset {
    SPARK_OBJECT(Settings, DataAsset)
    static void Reflect(TypeBuilder<Settings>& t) {
        t.Field("rows", &Settings::rows)
            .Field("kind", &Settings::kind)
            .Field("sections", &Settings::sections);
    }
    std::vector<Row> rows;
    Kind kind = Kind::Small;
    std::vector<Handle<DataAsset>> sections;  // polymorphic list
};

class SectionA : public DataAsset {
    SPARK_OBJECT(SectionA, DataAsset)
    static void Reflect(TypeBuilder<SectionA>& t) { t.Field("delay", &SectionA::delay); }
    float delay = 0;
};

class Clicker : public Behaviour {
    SPARK_OBJECT(Clicker, Behaviour)
    static void Reflect(TypeBuilder<Clicker>& t) {
        t.Field("onClick", &Clicker::onClick)
            .Field("target", &Clicker::target)
            .Field("settings", &Clicker::settings);
        // An authored event finds its methods by these names. A name that is not registered, such
        // as "Nope", is refused when the file is loaded.
        t.Method("Bump", &Clicker::Bump).Method("Add", &Clicker::Add);
    }
    // The persistent calls can differ in shape: Bump ignores the int passed to Invoke, while Add
    // receives it.
    AuthoredEvent<int> onClick;
    Handle<Clicker> target;
    Handle<Settings> settings;
    // Not reflected, so it starts at 0 in every clone and cannot be set from a file.
    int count = 0;
    void Bump() { ++count; }
    void Add(int v) { count += v; }
    void Awake() override { Trace::Add(gameObject()->name(), "Awake"); }
    void OnDestroy() override { Trace::Add(gameObject()->name(), "OnDestroy"); }
};

int g_static = 0;
// This body runs on Statics::ResetAll, not on a scene switch; the last test checks both.
SPARK_STATIC_RESET(TestStatic_Reset) {
    g_static = 0;
}

class DataTest : public testsupport::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        (void)Settings::StaticType();
        (void)SectionA::StaticType();
        (void)Clicker::StaticType();
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        dir = fs::temp_directory_path() /
              ("spark_data_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by an aborted run may already be here, and its
        // stray files would be picked up as resources.
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "resources");
        AssetDatabase::Get().SetRoot(dir.string());
    }
    void TearDown() override {
        // The world goes down first, while the files it was loaded from still exist.
        WorldFixture::TearDown();
        fs::remove_all(dir);
    }
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((dir / rel).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the next load. An existing file is replaced, which lets a test write project.json
        // several times.
        std::ofstream(dir / rel) << text;
    }
    fs::path dir;
};

TEST_F(DataTest, FieldsReferencesAndAuthoredEventsBindByName) {
    // The first section is written inline with its own type and the second is named by path; both
    // end up as handles in the same list.
    Write("settings.json", R"({"type": "Settings", "fields": {"kind": "Big",
        "rows": [{"price": 10, "value": 1.5}, {"price": 20, "value": 2}],
        "sections": [{"type": "SectionA", "fields": {"delay": 2}}, {"asset": "section.json"}]}})");
    Write("section.json", R"({"type": "SectionA", "name": "Second", "fields": {"delay": 3}})");
    Write(
        "button.json",
        R"({"name": "Button", "children": [{"name": "Target", "components": [{"type": "Clicker"}]}],
        "components": [{"type": "Clicker", "fields": {
            "target": {"ref": "Target"}, "settings": {"asset": "settings.json"},
            "onClick": [{"target": {"ref": "Target", "component": "Clicker"}, "method": "Bump"},
                        {"target": {"ref": "Target", "component": "Clicker"}, "method": "Add"},
                        {"target": {"ref": "."}, "method": "SetActive", "arg": true}]}}]})");
    GameObject* tmpl = AssetDatabase::Get().LoadTemplate("button.json");
    EXPECT_EQ(AssetDatabase::Get().LoadTemplate("button.json"), tmpl);  // built once
    GameObject* live = Instantiate(tmpl);
    auto* c = live->GetComponent<Clicker>();
    Clicker* target = live->transform()->Find("Target")->gameObject()->GetComponent<Clicker>();
    ASSERT_EQ(c->target.get(), target);  // remapped to the clone's child
    const Settings* s = c->settings.get();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->kind, Kind::Big);
    ASSERT_EQ(s->rows.size(), 2u);
    EXPECT_EQ(s->rows[1].price, 20);
    ASSERT_EQ(s->sections.size(), 2u);
    EXPECT_EQ(s->sections[0]->GetType().name, "SectionA");
    EXPECT_EQ(s->sections[1]->name(), "Second");
    // The listener multiplies where the stored calls add, so the result depends on the order of
    // the calls.
    c->onClick.AddListener(nullptr, [&](int v) { target->count *= v; });  // after persistent calls
    c->onClick.Invoke(3);
    // Bump takes count from 0 to 1, Add(3) makes it 4 and the listener makes it 12. Had the
    // listener run first, the result would be 4.
    EXPECT_EQ(target->count, (0 + 1 + 3) * 3);
}

TEST_F(DataTest, BadInputNamesTheFileAndThePath) {
    // Each of these two files contains the other, so building either would never end unless the
    // loader notices the repeat.
    Write("cycle_a.json", R"({"name": "A", "children": [{"instance": "cycle_b.json"}]})");
    Write("cycle_b.json", R"({"name": "B", "children": [{"instance": "cycle_a.json"}]})");
    // The fault sits in this file and not in the template that names it, so its case looks for the
    // inner path in the error text.
    Write(
        "bad_settings.json",
        R"({"type": "Settings", "fields": {"sections": [{"type": "SectionA", "fields": {"delay": "x"}}]}})");
    struct Case {
        const char* name;
        const char* json;
        // An empty string skips the check of file and path, for faults reported elsewhere than at
        // a path in the case's own file; "/" stands for the root of the document.
        const char* wantPath;
        const char* wantText;
    };
    // The numeric cases sit just past what the type holds: 1e39 is a valid double but exceeds the
    // largest float, about 3.4e38.
    const Case cases[] = {
        {"malformed", R"({"name": "X", )", "/", "malformed JSON"},
        {"unknown type", R"({"components": [{"type": "Nope"}]})", "/components/0/type",
         "unknown component type"},
        {"unknown field", R"({"components": [{"type": "Clicker", "fields": {"nope": 1}}]})",
         "/components/0/fields/nope", "unknown field"},
        {"wrong type", R"({"children": [{}, {"position": [1, "x", 3]}]})", "/children/1/position/1",
         "expected a number"},
        {"dangling",
         R"({"components": [{"type": "Clicker", "fields": {"target": {"ref": "Missing"}}}]})",
         "/components/0/fields/target", "no object at path"},
        {"unknown member",
         R"({"components": [{"type": "Clicker", "fields": {"onClick": [{"target": {"ref": "."}, "method": "Nope"}]}}]})",
         "/components/0/fields/onClick/0/target", "unknown member \"Nope\""},
        {"unknown layer", R"({"layer": "Lava"})", "/layer", "unknown layer"},
        {"inside an inline asset",
         R"({"components": [{"type": "Clicker", "fields": {"settings": {"asset": "bad_settings.json"}}}]})",
         "", "/fields/sections/0/fields/delay"},
        {"contains itself", R"({"instance": "cycle_a.json"})", "", "template contains itself"},
        {"absolute path", R"({"instance": "/dev/zero"})", "", "relative to the assets folder"},
        {"climbing out",
         R"({"components": [{"type": "Clicker", "fields": {"settings": {"asset": "../x.json"}}}]})",
         "", "may not leave the assets folder"},
        // Numbers a float cannot hold are refused wherever a float is read.
        {"position beyond a float", R"({"children": [{"position": [0, 1e39, 0]}]})",
         "/children/0/position/1", "beyond what a float holds"},
        {"scale beyond a float", R"({"scale": -1e300})", "/scale", "beyond what a float holds"},
        {"float field beyond a float",
         R"({"components": [{"type": "Clicker", "fields": {"settings": {"type": "Settings",
             "fields": {"rows": [{"value": 1e308}]}}}}]})",
         "/components/0/fields/settings/fields/rows/0/value", "beyond what a float holds"},
        {"whole number beyond its type",
         R"({"components": [{"type": "Clicker", "fields": {"settings": {"type": "Settings",
             "fields": {"rows": [{"price": 10000000000}]}}}}]})",
         "/components/0/fields/settings/fields/rows/0/price", "out of range"},
        // A reference to a file that is not there names the file holding it and the field, and
        // the file it names.
        {"dangling asset",
         R"({"components": [{"type": "Clicker", "fields": {"settings": {"asset": "gone.json"}}}]})",
         "/components/0/fields/settings", "gone.json: no such file"},
        {"dangling instance", R"({"children": [{"name": "A"}, {"instance": "gone.json"}]})",
         "/children/1/instance", "gone.json: no such file"},
        {"not a regular file", R"({"instance": "pipe.json"})", "/instance",
         "pipe.json: not a regular file"},
    };
    // A FIFO would block the reader forever.
    ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0600), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Templates are built once per path, so each case gets a file of its own.
        const std::string file = std::string("bad_") + c.name + ".json";
        Write(file, c.json);
        try {
            AssetDatabase::Get().LoadTemplate(file);
            // This records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.wantText), std::string::npos) << what;
            if (*c.wantPath) {
                EXPECT_EQ(e.file, file) << what;
                // A fault at the root may carry an empty path. It is compared as "/", because an
                // empty wantPath already means that nothing is checked.
                EXPECT_EQ(e.path.empty() ? "/" : e.path, c.wantPath) << what;
            }
        }
    }
    // Nothing half-built is left behind, and a good file still loads.
    Write("good.json", R"({"name": "Good"})");
    EXPECT_EQ(AssetDatabase::Get().LoadTemplate("good.json")->name(), "Good");
}

TEST_F(DataTest, ProjectDisplaySettingsReadWithTheirDefaultsAndRefuseBadLimits) {
    Write("project.json", R"({"display": {"maxAspect": 0.75, "sceneMaxPixelRatio": 1.5}})");
    ProjectSettings s = AssetDatabase::Get().LoadProjectSettings();
    EXPECT_FLOAT_EQ(s.display.maxAspect, 0.75f);
    EXPECT_FLOAT_EQ(s.display.sceneMaxPixelRatio, 1.5f);
    // The file is read afresh on each call: with no display block the limits return to 0 instead
    // of keeping 0.75 and 1.5.
    Write("project.json", R"({"scenes": []})");
    s = AssetDatabase::Get().LoadProjectSettings();
    EXPECT_EQ(s.display.maxAspect, 0.f) << "no limit unless the project sets one";
    EXPECT_EQ(s.display.sceneMaxPixelRatio, 0.f);
    // One case each for a value out of range, a value of the wrong type and a block that is not an
    // object. The path stops at the deepest element that could be reached.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"display": {"maxAspect": -1}})", "/display/maxAspect"},
        {R"({"display": {"sceneMaxPixelRatio": "x"}})", "/display/sceneMaxPixelRatio"},
        {R"({"display": 3})", "/display"},
    };
    for (const auto& [json, path] : bad) {
        SCOPED_TRACE(json);
        Write("project.json", json);
        try {
            AssetDatabase::Get().LoadProjectSettings();
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            EXPECT_EQ(e.path, path) << e.what();
        }
    }
}

TEST_F(DataTest, ResourcesOfATypeInStablePathOrder) {
    // b.json is written before a.json, so getting delay 1 before delay 2 shows that the order
    // comes from the path and not from creation.
    Write("resources/b.json", R"({"type": "SectionA", "fields": {"delay": 2}})");
    Write("resources/a.json", R"({"type": "SectionA", "fields": {"delay": 1}})");
    Write("resources/c.json", R"({"name": "Thing", "components": [{"type": "Clicker"}]})");
    Write("resources/d.json", R"({"type": "Settings"})");
    auto sections = AssetDatabase::Get().LoadAll<SectionA>();
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0]->delay, 1);
    EXPECT_EQ(sections[1]->delay, 2);
    // Asking for a component type looks into the object files: c.json matches through the Clicker
    // on its root, and the result belongs to the template, not to a live object.
    auto clickers = AssetDatabase::Get().LoadAll<Clicker>();
    ASSERT_EQ(clickers.size(), 1u);
    EXPECT_TRUE(clickers[0]->gameObject()->isTemplate());
    // The base type matches its derived types: two SectionA and one Settings make 3, while c.json
    // is no data asset.
    EXPECT_EQ(AssetDatabase::Get().LoadAll<DataAsset>().size(), 3u);
}

TEST_F(DataTest, SceneSwitchTearsDownBeforeTheNewAwakeAndKeepsStatics) {
    Write(
        "project.json",
        R"({"layers": {"0": "Default", "8": "Ground"}, "scenes": ["scenes/one.json", "scenes/two.json"]})");
    Write("scenes/one.json",
          R"({"scene": "One", "objects": [{"name": "First", "components": [{"type": "Clicker"}]},
                                                             {"name": "Second", "components": [{"type": "Clicker",
                                                              "fields": {"target": {"ref": "First"}}}]}]})");
    Write(
        "scenes/two.json",
        R"({"scene": "Two", "objects": [{"name": "Third", "components": [{"type": "Clicker"}]}]})");
    AssetDatabase::Get().LoadProjectSettings();
    // This form switches at once, whereas LoadScene below only asks for a switch that happens when
    // the frame ends.
    world->LoadSceneNow(0);
    EXPECT_EQ(world->activeScene().buildIndex(), 0);
    auto* second = world->Find("Second")->GetComponent<Clicker>();
    EXPECT_EQ(second->target->gameObject()->name(), "First");  // across roots
    Handle<Clicker> old = second;
    Event<> e;
    // The event outlives the scene, but its listener does not: once Second is destroyed, Count()
    // is back to 0.
    e.Add(second, &Clicker::Bump);
    g_static = 42;
    // Drops the Awake lines of the first scene, so the trace below holds the switch and nothing
    // else.
    Trace::Clear();
    world->LoadScene(1);
    EXPECT_EQ(world->activeScene().buildIndex(), 0);  // at the end of the frame
    Step(1);
    EXPECT_EQ(world->activeScene().buildIndex(), 1);
    // Both old objects get OnDestroy before Third awakens, so an Awake in the new scene never runs
    // beside live objects of the old one.
    EXPECT_EQ(Trace::Joined(),
              "1 SceneLoad First OnDestroy\n"
              "1 SceneLoad Second OnDestroy\n"
              "1 SceneLoad Third Awake\n");
    EXPECT_FALSE(old);
    EXPECT_EQ(e.Count(), 0);
    EXPECT_EQ(g_static, 42);
    // Two scenes are listed, so 0 and 1 are the valid indexes. A bad index throws at the call, not
    // at the end of the frame.
    EXPECT_THROW(world->LoadScene(2), std::out_of_range);
    engine::Statics::ResetAll();
    EXPECT_EQ(g_static, 0);
}

}  // namespace
