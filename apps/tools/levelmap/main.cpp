// sparksquad-levelmap: a top-down picture of a level template — every collider's footprint on
// the ground plane, coloured by the kind of track object it belongs to, the final scene's prize
// rows where they will be laid out, distance marks every 10 units and a legend.
//   sparksquad-levelmap levels/Level3.json --out level3.png
//   sparksquad-levelmap 3 --out level3.png          (the third level of the level list)
#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Serialization.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/GameTypes.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelManager.h"
#include "game/track/DoorController.h"
#include "game/track/FillableElectric.h"
#include "game/track/FinalSceneController.h"
#include "game/track/FireworkAreaController.h"
#include "game/track/MoveObstacleWhenNearby.h"
#include "game/track/PaletController.h"
#include "game/track/TrackObjectKind.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_easy_font.h>
#include <stb/stb_image_write.h>

namespace {

// Colours are plain 8-bit channels. The alpha is only a blend weight for Canvas::Fill and is never
// written to the picture, whose own alpha stays at 255.
struct Rgba {
    uint8_t r, g, b, a;
};

// The numeric value of each entry is its row in kStyles, so both lists must keep the same order.
// Count has to stay last because it sizes the table.
enum class Kind {
    Ground,
    Finish,
    Door,
    BadDoor,
    MoneyDoor,
    LockedDoor,
    Obstacle,
    Stickman,
    Armed,
    Moving,
    Turret,
    VoltageArea,
    Clock,
    Battery,
    PickUp,
    FillDoor,
    Pallet,
    Warzone,
    Firework,
    FinalScene,
    Prize,
    Trigger,
    Squad,
    Count
};

// One legend row and the drawing style shared by the shapes of one Kind. The area flag, not the
// alpha, decides the pass a shape is drawn in and whether it gets a black outline.
struct KindStyle {
    const char* name;
    Rgba colour;
    bool area;  // drawn see-through, under the objects
};

// Rows are matched to Kind by position alone. One row too many fails to compile, but a forgotten
// last row is filled with zeros and leaves a null name for the legend to print, so a new Kind
// needs its row at the same place here.
constexpr std::array<KindStyle, static_cast<size_t>(Kind::Count)> kStyles = {{
    {"track, rails", {60, 64, 78, 255}, true},
    {"finish", {245, 245, 245, 255}, false},
    {"power-up door", {60, 220, 90, 255}, false},
    {"door below 0", {230, 70, 70, 255}, false},
    {"money door", {250, 200, 40, 255}, false},
    {"locked door", {200, 110, 30, 255}, false},
    {"obstacle", {190, 30, 40, 255}, false},
    {"stickman", {250, 120, 170, 255}, false},
    {"armed obstacle", {200, 40, 200, 255}, false},
    {"moving obstacle", {255, 140, 60, 255}, false},
    {"turret", {150, 90, 220, 255}, false},
    {"voltage area", {60, 200, 255, 110}, true},
    {"voltage clock", {80, 130, 255, 255}, false},
    {"battery", {255, 240, 90, 255}, false},
    {"battery pick-up", {255, 250, 180, 120}, true},
    {"fill door", {40, 200, 180, 255}, false},
    {"pallet lane", {150, 150, 160, 160}, true},
    {"warzone", {140, 60, 200, 90}, true},
    {"firework field", {190, 120, 255, 110}, true},
    {"final scene", {255, 255, 255, 60}, true},
    {"prize", {255, 255, 255, 255}, false},
    {"trigger", {200, 200, 200, 50}, true},
    {"squad", {60, 140, 255, 255}, false},
}};

// Valid for the real kinds only; Kind::Count would index one past the last row.
const KindStyle& Style(Kind k) {
    return kStyles[static_cast<size_t>(k)];
}

// An RGBA picture held in memory, row by row from the top left. Outline and Text are both built on
// Fill, so its clipping and blending apply to everything that is drawn.
class Canvas {
public:
    // Four bytes per pixel, with the alpha of the fill colour ignored: the background is opaque
    // whatever is passed.
    Canvas(int w, int h, Rgba fill) : _w(w), _h(h), _px(static_cast<size_t>(w) * h * 4) {
        for (size_t i = 0; i < _px.size(); i += 4) {
            _px[i] = fill.r;
            _px[i + 1] = fill.g;
            _px[i + 2] = fill.b;
            _px[i + 3] = 255;
        }
    }
    int width() const { return _w; }
    int height() const { return _h; }

    // Blends a rectangle over what is already there. The corners may come in either order, and the
    // part outside the picture is clipped. Edges are widened to whole pixels: x from 10.2 to 11.1
    // paints columns 10 and 11. A line one unit thick at a fractional position therefore covers
    // two pixels.
    void Fill(float x0, float y0, float x1, float y1, Rgba c) {
        const int ix0 = std::max(0, static_cast<int>(std::floor(std::min(x0, x1))));
        const int iy0 = std::max(0, static_cast<int>(std::floor(std::min(y0, y1))));
        const int ix1 = std::min(_w, static_cast<int>(std::ceil(std::max(x0, x1))));
        const int iy1 = std::min(_h, static_cast<int>(std::ceil(std::max(y0, y1))));
        // Weight of the new colour from 0 to 1. With alpha 110 it is about 0.43, so a red of 60
        // over a background of 18 gives 18 + 42 * 0.43, stored as 36.
        const float a = c.a / 255.f;
        for (int y = iy0; y < iy1; ++y) {
            for (int x = ix0; x < ix1; ++x) {
                uint8_t* p = &_px[(static_cast<size_t>(y) * _w + x) * 4];
                p[0] = static_cast<uint8_t>(p[0] + (c.r - p[0]) * a);
                p[1] = static_cast<uint8_t>(p[1] + (c.g - p[1]) * a);
                p[2] = static_cast<uint8_t>(p[2] + (c.b - p[2]) * a);
            }
        }
    }
    // Four strips one pixel thick, laid inside the rectangle. Unlike Fill, this needs x0 <= x1 and
    // y0 <= y1, since the offsets of 1 point inwards. The corners are painted twice, which shows
    // only with a see-through colour.
    void Outline(float x0, float y0, float x1, float y1, Rgba c) {
        Fill(x0, y0, x1, y0 + 1, c);
        Fill(x0, y1 - 1, x1, y1, c);
        Fill(x0, y0, x0 + 1, y1, c);
        Fill(x1 - 1, y0, x1, y1, c);
    }
    // stb_easy_font draws with axis-aligned quads, 7 pixels high at scale 1.
    void Text(float x, float y, const std::string& text, Rgba c, float scale = 1) {
        // Reused by every call, so the quads must be drawn before the next Text call. A quad takes
        // 64 bytes (4 vertices of 16), which leaves room for 937 of them; stb_easy_font drops what
        // does not fit.
        static char buffer[60000];
        std::string copy = text;
        // The text is laid out at the origin and at scale 1; position and scale are applied to the
        // quads below. The copy provides the writable char pointer that the call takes.
        const int quads = stb_easy_font_print(0, 0, copy.data(), nullptr, buffer, sizeof(buffer));
        const float* v = reinterpret_cast<const float*>(buffer);
        for (int q = 0; q < quads; ++q) {
            const float* quad = v + q * 16;  // 4 vertices of x, y, z, colour
            // Floats 0 and 1 are the first vertex and 8 and 9 the third, which is the opposite
            // corner, so the two of them describe the whole quad.
            Fill(x + quad[0] * scale, y + quad[1] * scale, x + quad[8] * scale, y + quad[9] * scale,
                 c);
        }
    }
    // The last argument is the length of a row in bytes. Returns false when the file could not be
    // written.
    bool Save(const std::string& path) const {
        return stbi_write_png(path.c_str(), _w, _h, 4, _px.data(), _w * 4) != 0;
    }

private:
    int _w, _h;
    std::vector<uint8_t> _px;
};

// The kind of track object a collider belongs to: its own object first, then its parents. A
// track kind the map does not draw (a prize, the pallet) looks further up.
Kind Classify(const engine::Collider& c, std::string& label) {
    using Track = game::TrackObjectKind::Kind;
    // The tag is looked at on the collider's own object only, and before any track kind, so a
    // finish collider stays a finish whatever it is parented to.
    const engine::GameObject* go = c.gameObject();
    if (go->tag() == "Finish") return Kind::Finish;
    for (const engine::GameObject* g = go; g;
         g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr) {
        // Tells a collider on the track object itself from one on a child. Batteries and armed
        // obstacles are drawn differently in the two cases.
        const bool own = g == go;
        switch (game::TrackObjectKind::Classify(*g)) {
            case Track::Squad:
                return Kind::Squad;
            case Track::Door: {
                const auto* d = g->GetComponent<game::DoorController>();
                // A door type without a name is shown as "?", so such a door worth 5 is labelled
                // "? 5".
                const auto it = d->powerUpNames.find(d->doorType);
                label = (it != d->powerUpNames.end() ? it->second : "?") + " " +
                        fmt::format("{:g}", d->doorValue);
                // The order of the tests sets the priority: a locked money door is drawn as
                // locked, and a money door with a negative value as money. A value of exactly 0
                // counts as a normal door.
                if (d->isLocked) return Kind::LockedDoor;
                if (d->doorType == game::DoorController::DoorType::Money) return Kind::MoneyDoor;
                return d->doorValue < 0 ? Kind::BadDoor : Kind::Door;
            }
            case Track::FillDoor:
                return Kind::FillDoor;
            case Track::FillDoorGroup:
                return Kind::Trigger;
            case Track::Battery: {
                const auto* b = g->GetComponent<game::FillableElectric>();
                // Filled amount over capacity, such as "3/10". It is set for the pick-up area as
                // well, but main prints labels only for shapes of the object pass, so the text
                // appears once.
                label = fmt::format("{:g}/{:g}", b->filledValue, b->maxFilledValue);
                return own ? Kind::Battery : Kind::PickUp;
            }
            case Track::VoltageArea:
                return Kind::VoltageArea;
            case Track::VoltageClock:
                return Kind::Clock;
            case Track::ArmedObstacle:
                return own ? Kind::Armed : Kind::Trigger;
            case Track::Stickman:
                return Kind::Stickman;
            case Track::MovingObstacle:
                return Kind::Moving;
            case Track::ObstacleWithHealth:
            case Track::Obstacle:
                return Kind::Obstacle;
            case Track::TargetShooter:
                return Kind::Turret;
            case Track::WarzoneArea:
            case Track::WarzoneEnemy:
                return Kind::Warzone;
            case Track::Fireworks:
                return Kind::Firework;
            case Track::FinalScene:
                return Kind::FinalScene;
            default:
                break;
        }
        // A trigger of a moving obstacle sits beside the obstacle, under a common parent.
        if (!own && g->GetComponentInChildren<game::MoveObstacleWhenNearby>(true))
            return Kind::Trigger;
    }
    // Reached only when nothing on the way up to the root decided the kind; the layer is that of
    // the collider's own object.
    if (go->layer() == engine::Layers::NameToLayer("Ground")) return Kind::Ground;
    return Kind::Trigger;
}

// A footprint on the ground in world units: X runs across the track, Z along it, and the height is
// dropped. An empty label means that no text is drawn.
struct Shape {
    Kind kind;
    float minX, maxX, minZ, maxZ;
    std::string label;
};

// Decides whether the argument is a level number. An empty string is refused, so std::stoi is
// never handed one, and "-3" is taken as a path. The unsigned char parameter keeps std::isdigit
// defined for bytes above 127.
bool AllDigits(const std::string& s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The level template named on the command line: a number of the level list, a level data asset
// or a template, by a path under the assets folder (an "assets/" prefix is allowed).
engine::GameObject* FindLevel(std::string arg, std::string& error) {
    auto& db = engine::AssetDatabase::Get();
    if (AllDigits(arg)) {
        const int n = std::stoi(arg);
        const auto& scenes = engine::World::Current().buildScenes();
        if (scenes.size() < 2) {
            error = "project.json lists no game scene";
            return nullptr;
        }
        // The level list is read from the first LevelManager found under the roots of the second
        // build scene, index 1.
        for (engine::GameObject* root : db.BuildSceneRoots(scenes[1])) {
            if (auto* m = root->GetComponentInChildren<game::LevelManager>(true)) {
                if (n < 1 || n > static_cast<int>(m->levelDataArray.size())) {
                    error = fmt::format("level {} is not in the list of {} levels", n,
                                        m->levelDataArray.size());
                    return nullptr;
                }
                // Level numbers start at 1, the array at 0. An empty slot or a missing template
                // returns null without an error text, and main then prints its general message.
                game::LevelData* data = m->levelDataArray[n - 1].get();
                return data ? data->LevelTemplate.get() : nullptr;
            }
        }
        error = scenes[1] + ": no LevelManager";
        return nullptr;
    }
    const std::string root = db.root() + "/";
    // Both prefixes are removed in turn, so a full path, "assets/levels/Level3.json" and
    // "levels/Level3.json" all end as the last form.
    if (arg.rfind(root, 0) == 0) arg = arg.substr(root.size());
    if (arg.rfind("assets/", 0) == 0) arg = arg.substr(7);
    std::ifstream in(db.FullPath(arg));
    if (!in) {
        error = "cannot read " + db.FullPath(arg);
        return nullptr;
    }
    // Exceptions are turned off, so text that is not valid JSON gives a value that is no object
    // and the path goes on to LoadTemplate.
    const engine::Json j = engine::Json::parse(in, nullptr, false);
    if (j.is_object() && j.value("type", "") == "LevelData") {
        auto* data = db.Load<game::LevelData>(arg);
        if (!data || !data->LevelTemplate) {
            error = arg + ": LevelTemplate is not set";
            return nullptr;
        }
        return data->LevelTemplate.get();
    }
    return db.LoadTemplate(arg);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Draws a top-down map of a level template", "sparksquad-levelmap"};
    std::string levelArg;
    std::string out;
    float scale = 12;
    app.add_option("LEVEL", levelArg,
                   "Level template or level data path under assets/, or a level number")
        ->required();
    app.add_option("--out", out, "PNG file to write")->required();
    app.add_option("--scale", scale, "Pixels per world unit (default 12)")
        ->check(CLI::Range(1.f, 64.f));
    CLI11_PARSE(app, argc, argv);
    engine::Log::SetPrintLevel(engine::LogLevel::Warning);
    engine::RegisterEngineTypes();
    game::RegisterGameTypes();

    engine::World world;
    engine::GameObject* level = nullptr;
    try {
        // Must come before FindLevel, whose number branch depends on the list of build scenes.
        engine::AssetDatabase::Get().LoadProjectSettings();
        std::string error;
        level = FindLevel(levelArg, error);
        if (!level) {
            std::fprintf(stderr, "sparksquad-levelmap: %s\n",
                         error.empty() ? "no level template" : error.c_str());
            return 1;
        }
    } catch (const engine::DataError& e) {
        std::fprintf(stderr, "sparksquad-levelmap: %s\n", e.what());
        return 1;
    }

    std::vector<Shape> shapes;
    for (const engine::Collider* c : level->GetComponentsInChildren<engine::Collider>(true)) {
        Shape s;
        s.kind = Classify(*c, s.label);
        const engine::Bounds b = c->bounds();
        s.minX = b.min().x;
        s.maxX = b.max().x;
        s.minZ = b.min().z;
        s.maxZ = b.max().z;
        shapes.push_back(std::move(s));
    }
    // What is laid out only at run time: the prize rows and the pallet lane.
    for (const auto* f : level->GetComponentsInChildren<game::FinalSceneController>(true)) {
        const glm::vec3 p = f->transform()->position();
        for (size_t i = 0; i < f->breakableObjectProperties.size(); ++i) {
            for (int j = 0; j < game::FinalSceneController::Columns; ++j) {
                // Column 1 lies on the object's own x, with column 0 one step to its left. With a
                // step of 2, the first three columns are at -2, 0 and 2 from the centre.
                const float x = p.x + f->breakableObjectXRange * j - f->breakableObjectXRange;
                // The fields named Y are distances along Z here: rows follow each other down the
                // track, the first one startYPadding beyond the object.
                const float z = p.z + f->startYPadding + f->breakableObjectYRange * i;
                shapes.push_back({Kind::Prize, x - 0.4f, x + 0.4f, z - 0.4f, z + 0.4f,
                                  fmt::format("{:g}", f->breakableObjectProperties[i].health)});
            }
        }
    }
    // These values are used only when the level has no shapes at all; otherwise the first shape
    // replaces them, so they never widen a real level.
    float minX = -3, maxX = 3, minZ = 0, maxZ = 10;
    bool first = true;
    for (const Shape& s : shapes) {
        if (first) {
            minX = s.minX, maxX = s.maxX, minZ = s.minZ, maxZ = s.maxZ;
            first = false;
        }
        minX = std::min(minX, s.minX), maxX = std::max(maxX, s.maxX);
        minZ = std::min(minZ, s.minZ), maxZ = std::max(maxZ, s.maxZ);
    }
    // Runs after the extents are known, because a lane ends at maxZ. Lanes therefore do not
    // enlarge the picture, and Fill clips one that leaves it.
    for (const auto* p : level->GetComponentsInChildren<game::PaletController>(true)) {
        if (!p->paletPoint) continue;
        const float x = p->paletPoint->position().x;
        shapes.push_back(
            {Kind::Pallet, x - 0.3f, x + 0.3f, p->transform()->position().z, maxZ, ""});
    }
    // Long levels shrink to fit a picture that image viewers still open.
    const float margin = 2;
    // Limits the height to about 6000 pixels. At the default 12 pixels per unit this starts to
    // matter above 496 units: a level 996 units long is drawn at 6000 / 1000 = 6.
    scale = std::min(scale, 6000.f / (maxZ - minZ + 2 * margin));
    const int legendW = 230;
    const int mapW = std::max(240, static_cast<int>((maxX - minX + 2 * margin) * scale));
    // 23 styles of 22 pixels plus 64 make 570. The rows start at 44 and end at 550, so the legend
    // fits even beside a very short level.
    const int legendH = 64 + 22 * static_cast<int>(kStyles.size());
    const int h = std::max(legendH, static_cast<int>((maxZ - minZ + 2 * margin) * scale));
    Canvas canvas(mapW + legendW, h, {18, 20, 28, 255});
    const float cx = (minX + maxX) * 0.5f;
    // The middle of the level goes to the middle of the map, so spare width from the 240 pixel
    // minimum is split between both sides.
    auto px = [&](float x) { return mapW * 0.5f + (x - cx) * scale; };
    // Flipped, since pixel rows grow downwards: the start of the level is at the bottom, margin *
    // scale pixels above the edge, and spare height ends up at the top.
    auto py = [&](float z) { return h - (z - minZ + margin) * scale; };

    // Starts at the first multiple of 10 inside the level: a minZ of -13 gives -10.
    for (float z = std::ceil(minZ / 10) * 10; z <= maxZ; z += 10) {
        canvas.Fill(0, py(z), static_cast<float>(mapW), py(z) + 1, {70, 74, 90, 255});
        // Rounding up a small negative minZ such as -3 gives -0; adding 0 turns it into a plain 0,
        // so the label does not read "-0".
        canvas.Text(4, py(z) - 10, fmt::format("{:g}", z + 0.f), {150, 150, 170, 255});
    }
    // Areas first (see-through), then the objects on top; the squad last.
    for (int pass = 0; pass < 3; ++pass) {
        for (const Shape& s : shapes) {
            const KindStyle& st = Style(s.kind);
            const int want = s.kind == Kind::Squad ? 2 : (st.area ? 0 : 1);
            if (want != pass) continue;
            // Thin colliders are widened to 2 pixels so that they stay visible at small scales.
            const float x0 = px(s.minX), x1 = std::max(px(s.maxX), x0 + 2);
            const float y0 = py(s.maxZ), y1 = std::max(py(s.minZ), y0 + 2);
            canvas.Fill(x0, y0, x1, y1, st.colour);
            if (!st.area) canvas.Outline(x0, y0, x1, y1, {0, 0, 0, 255});
            if (!s.label.empty() && pass == 1)
                canvas.Text(x0 + 2, y0 - 9, s.label, {230, 230, 240, 255});
        }
    }
    for (const auto* f : level->GetComponentsInChildren<game::FireworkAreaController>(true)) {
        // Skips fields without a collider or a grid; the counts are divisors below.
        if (!f->boxCollider || f->width <= 0 || f->height <= 0) continue;
        const engine::Bounds b = f->boxCollider->bounds();
        // Only the inner lines are drawn: a width of 4 gives lines at 1/4, 2/4 and 3/4 of the box.
        for (int i = 1; i < f->width; ++i) {
            const float x = px(b.min().x + b.size().x * i / f->width);
            canvas.Fill(x, py(b.max().z), x + 1, py(b.min().z), {190, 120, 255, 255});
        }
        for (int i = 1; i < f->height; ++i) {
            const float y = py(b.min().z + b.size().z * i / f->height);
            canvas.Fill(px(b.min().x), y, px(b.max().x), y + 1, {190, 120, 255, 255});
        }
    }

    // The legend.
    canvas.Fill(static_cast<float>(mapW), 0, static_cast<float>(mapW + legendW),
                static_cast<float>(h), {28, 30, 40, 255});
    // The panel is filled after the map is finished, which also covers labels that ran over its
    // right edge. At scale 2 the name is 14 pixels high and ends well above the first row at 44.
    canvas.Text(mapW + 12.f, 12, level->name(), {255, 255, 255, 255}, 2);
    float y = 44;
    for (const KindStyle& st : kStyles) {
        // See-through colours blend with the panel here, so their swatches can look slightly
        // different from the map.
        canvas.Fill(mapW + 12.f, y, mapW + 30.f, y + 14, st.colour);
        canvas.Outline(mapW + 12.f, y, mapW + 30.f, y + 14, {0, 0, 0, 255});
        canvas.Text(mapW + 38.f, y + 1, st.name, {220, 220, 230, 255}, 1.5f);
        y += 22;
    }
    if (!canvas.Save(out)) {
        std::fprintf(stderr, "sparksquad-levelmap: cannot write %s\n", out.c_str());
        return 1;
    }
    // The count covers everything in the shape list, including each single prize and the pallet
    // lanes, not just colliders. The length leaves out the margins.
    std::printf("%s: %zu objects, %.0f units long -> %s (%d x %d)\n", level->name().c_str(),
                shapes.size(), maxZ - minZ, out.c_str(), canvas.width(), canvas.height());
    return 0;
}
