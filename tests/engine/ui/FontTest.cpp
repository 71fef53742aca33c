// Fonts are assets of the assets folder: the shipped faces load, a damaged or missing file is a
// data error naming it, a path outside the folder is refused, and a text that names no face
// needs the default face at start-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentCheck.h"
#include "engine/render/Font.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/support/Files.h"
#include "tests/support/WorldFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using testsupport::ReadText;

// Gives each test an empty temporary folder to use as the assets root, and keeps the path of the
// shipped fonts so that their bytes can be copied or damaged there.
class FontTest : public testsupport::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        RegisterRenderTypes();  // the font loader
        RegisterUiTypes();
        shipped = fs::path(AssetDatabase::DefaultRoot()) / "fonts";
    }
    // Binary mode keeps the font bytes as they are on every platform. The stream is a temporary,
    // so the file is flushed and closed before the function returns and can be loaded at once.
    void Write(const std::string& rel, const std::string& bytes) {
        fs::create_directories((dir.path() / rel).parent_path());
        std::ofstream(dir.path() / rel, std::ios::binary) << bytes;
    }
    test::TempDir dir;
    fs::path shipped;
};

TEST_F(FontTest, TheShippedFacesLoadAndDamagedOnesAreRefusedByName) {
    // Done before the root moves to the temporary folder, which holds no faces.
    for (bool bold : {false, true}) {
        const Font& face = Font::Default(bold);
        EXPECT_EQ(fs::path(face.path()).filename(), fs::path(Font::DefaultPath(bold)).filename());
    }
    const std::string good = ReadText(shipped / "DejaVuSans.ttf");
    // Makes sure a real font was read; the cuts below at 400 bytes and at half the size would mean
    // nothing on a tiny file.
    ASSERT_GT(good.size(), 100000u);
    std::string wrongTag = good;
    wrongTag[0] = 'X';
    // A TrueType file opens with a 12-byte header whose bytes 4 and 5 hold the number of tables.
    // This leaves a valid version tag that announces no tables.
    std::string noTables = good.substr(0, 12);
    noTables[4] = noTables[5] = 0;
    struct Case {
        const char* name;
        std::string bytes;
        const char* text;
    };
    // Each damage gets past the checks before the one it is meant for. The PNG signature is padded
    // with 64 bytes so that it fails on its tag and not on its length, and the 400-byte cut keeps
    // the directory but loses the tables it points to.
    const Case cases[] = {
        {"empty", "", "too short"},
        {"not a font", std::string("\x89PNG\r\n\x1a\n") + std::string(64, 'x'),
         "not a TrueType or OpenType font"},
        {"wrong version tag", wrongTag, "not a TrueType or OpenType font"},
        {"no tables", noTables, "table directory is cut short"},
        {"cut off after the directory", good.substr(0, 400), "run past the end of the file"},
        {"cut off half way", good.substr(0, good.size() / 2), "run past the end of the file"},
    };
    AssetDatabase::Get().SetRoot(dir.path().string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name is part of the path, so each load asks for a file of its own and cannot be
        // answered by an earlier one.
        const std::string file = std::string("fonts/") + c.name + ".ttf";
        Write(file, c.bytes);
        try {
            AssetDatabase::Get().Load<Font>(file);
            ADD_FAILURE() << "loaded";
        } catch (const DataError& e) {
            // The error carries the path as it was given to Load, relative to the assets root.
            EXPECT_EQ(e.file, file);
            EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << e.what();
        }
    }
    // The undamaged bytes load from the same folder, so the refusals above come from the contents
    // and not from the place.
    Write("fonts/Good.ttf", good);
    EXPECT_NO_THROW(AssetDatabase::Get().Load<Font>("fonts/Good.ttf"));
}

// A text's font is an asset reference like any other: inside the assets folder only, and
// loaded (so checked) with the file that names it.
TEST_F(FontTest, ATextNamesItsFaceInsideTheAssetsFolder) {
    AssetDatabase::Get().SetRoot(dir.path().string());
    Write("fonts/Face.ttf", ReadText(shipped / "DejaVuSans-Bold.ttf"));
    GameObject* ok = TemplateFromJson(
        R"({"name": "T", "components": [{"type": "Text", "fields": {"font": {"asset": "fonts/Face.ttf"}}}]})");
    // The template holds a loaded face already, with no frame run and no text drawn.
    EXPECT_EQ(fs::path(ok->GetComponent<Text>()->font->path()).filename(), "Face.ttf");
    struct Case {
        const char* name;
        const char* font;
        const char* text;
    };
    // The first two are refused for the form of the path, the third because nothing is there. Only
    // the third has to name the file, since its path is well formed.
    const Case cases[] = {
        {"absolute", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
         "relative to the assets folder"},
        {"climbing out", "../fonts/Face.ttf", "may not leave the assets folder"},
        {"missing", "fonts/Gone.ttf", "fonts/Gone.ttf: no such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            TemplateFromJson(
                R"({"name": "T", "components": [{"type": "Text", "fields": {"font": {"asset": ")" +
                    std::string(c.font) + R"("}}}]})",
                std::string(c.name) + ".json");
            ADD_FAILURE() << "loaded";
        } catch (const DataError& e) {
            // The error points at the field in the JSON that holds the reference, so the author of
            // the file can find it.
            EXPECT_EQ(e.path, "/components/0/fields/font") << e.what();
            EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << e.what();
        }
    }
}

TEST_F(FontTest, ATextWithoutAFaceNeedsTheDefaultFaceAtStartUp) {
    AssetDatabase::Get().SetRoot(dir.path().string());
    Write("project.json", R"({"scenes": ["scenes/S.json"]})");
    Write("scenes/S.json", R"({"scene": "S", "objects": [{"name": "Label",
        "components": [{"type": "Text", "fields": {"text": "Hi"}}]}]})");
    // The check below depends on these settings, which name the scene to look at.
    AssetDatabase::Get().LoadProjectSettings();
    try {
        ContentCheck::Run(AssetDatabase::Get());
        ADD_FAILURE() << "passed without the default face";
    } catch (const DataError& e) {
        EXPECT_EQ(e.file, "scenes/S.json");
        // The scene never writes a font field, yet the error points to where one would go and
        // names the default file that is missing.
        EXPECT_EQ(e.path, "/objects/0/components/0/fields/font");
        EXPECT_NE(std::string(e.what()).find("fonts/DejaVuSans.ttf"), std::string::npos)
            << e.what();
    }
    // The regular face is enough for this text; no bold file is written. The second run also shows
    // that the earlier failure is not remembered.
    Write("fonts/DejaVuSans.ttf", ReadText(shipped / "DejaVuSans.ttf"));
    EXPECT_NO_THROW(ContentCheck::Run(AssetDatabase::Get()));
}

}  // namespace
