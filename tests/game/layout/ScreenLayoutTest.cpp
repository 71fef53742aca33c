// The game's own screens laid out at phone, tablet, landscape and desktop sizes, texts measured
// with the renderer's own layout and fonts. At every size:
//   - every visible image and every text's glyphs lie inside the view area (the screen, or the
//     centred column of a landscape screen);
//   - a text's glyphs stay inside its box across (no word wider than its box) and inside the
//     widget that holds it, if any (a label on its button, a price on its card);
//   - no two elements overlap unless the design means them to. Elements are texts (their
//     glyphs), widgets (buttons, cards, toggles, sliders: their touch rects) and visible images
//     (where their sprite's pixels show). Two elements may overlap when one holds the other,
//     when one of them is covered by a modal backdrop drawn after it (an image over the whole
//     view area that takes the pointer), when both are images of one panel, or when an image
//     and a text sit on the same widget (see DesignedTogether).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/gl/GlyphAtlas.h"
#include "engine/gl/TextLayout.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/ui/FinishSuccessPanel.h"
#include "game/ui/MenuPanel.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPanel.h"
#include "game/ui/UpgradeCardController.h"
#include "game/ui/UpgradesPanel.h"
#include "tests/game/common/GameTestFixture.h"

namespace {

using engine::Screen;
using game::GameManager;
using game::GameState;

struct Box {
    glm::vec2 min{1e30f}, max{-1e30f};
    void Add(glm::vec2 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    bool empty() const { return min.x > max.x; }
};

template <class Corners>
Box BoundsOf(const Corners& corners) {
    Box b;
    for (const glm::vec3& c : corners) b.Add(glm::vec2(c));
    return b;
}

// Whether `inner` lies inside `outer`, `slack` pixels allowed on each side.
bool Inside(const Box& inner, const Box& outer, float slack) {
    return inner.min.x >= outer.min.x - slack && inner.min.y >= outer.min.y - slack &&
           inner.max.x <= outer.max.x + slack && inner.max.y <= outer.max.y + slack;
}

// The boxes' common part when it is more than half a pixel both ways.
bool Intersect(const Box& a, const Box& b, Box& common) {
    common.min = glm::max(a.min, b.min);
    common.max = glm::min(a.max, b.max);
    return common.max.x - common.min.x > 0.5f && common.max.y - common.min.y > 0.5f;
}

std::string PathOf(const engine::Transform* t) {
    std::string path = t->gameObject()->name();
    for (const engine::Transform* p = t->parent(); p; p = p->parent())
        path = p->gameObject()->name() + "/" + path;
    return path;
}

std::string Describe(const Box& b) {
    std::ostringstream s;
    s << "(" << b.min.x << "," << b.min.y << ")-(" << b.max.x << "," << b.max.y << ")";
    return s.str();
}

// The panel a node is shown by: its nearest panel, itself included.
const game::UIPanel* PanelOf(engine::Transform* t) {
    for (; t; t = t->parent()) {
        if (auto* p = t->gameObject()->GetComponent<game::UIPanel>()) return p;
    }
    return nullptr;
}

// Where a simple image's sprite shows: its pixels above a fifth of full alpha.
class SpriteCoverage {
public:
    // False for images drawn some other way (sliced, tiled, filled, no sprite): they cover
    // their whole rect.
    static bool Applies(const engine::Image& image) {
        const engine::Sprite* s = image.activeSprite();
        return image.type == engine::Image::Type::Simple && s && s->texture.get() &&
               s->texture->width() > 0 && image.rectTransform();
    }

    // The rect the sprite draws in, in the image's local space (fitted to its aspect when
    // asked, as the renderer does).
    static engine::Rect DrawnRect(const engine::Image& image) {
        engine::RectTransform* rt = image.rectTransform();
        engine::Rect r = rt->rect();
        const glm::vec2 s = image.activeSprite()->size();
        if (image.preserveAspect && s.x > 0 && s.y > 0) {
            const float want = s.x / s.y, have = r.width / r.height;
            if (have > want) {
                const float w = r.height * want;
                r.x += (r.width - w) * rt->pivot().x;
                r.width = w;
            } else {
                const float h = r.width / want;
                r.y += (r.height - h) * rt->pivot().y;
                r.height = h;
            }
        }
        return r;
    }

    // Whether the sprite shows at a screen point.
    static bool ShowsAt(const engine::Image& image, glm::vec2 screen) {
        const glm::vec4 local =
            glm::inverse(image.transform()->localToWorldMatrix()) * glm::vec4(screen, 0, 1);
        const engine::Rect r = DrawnRect(image);
        const float fx = (local.x - r.x) / r.width, fy = (local.y - r.y) / r.height;
        if (fx < 0 || fx >= 1 || fy < 0 || fy >= 1) return false;
        const engine::Sprite* s = image.activeSprite();
        const glm::vec4 px = s->pixelRect();  // x, y from the top, width, height
        // fy counts from the bottom, texture rows from the top.
        const int x =
            std::min(static_cast<int>(px.x + fx * px.z), static_cast<int>(px.x + px.z) - 1);
        const int y =
            std::min(static_cast<int>(px.y + (1 - fy) * px.w), static_cast<int>(px.y + px.w) - 1);
        return s->texture->GetPixel(x, y).a > 0.2f;
    }

    // The screen box of the shown pixels; empty when none show.
    static Box ShownBox(const engine::Image& image) {
        const engine::Sprite* s = image.activeSprite();
        const engine::Texture* t = s->texture.get();
        const glm::vec4 px = s->pixelRect();
        glm::ivec2 lo{1 << 30}, hi{-1};
        for (int y = static_cast<int>(px.y); y < static_cast<int>(px.y + px.w); ++y) {
            for (int x = static_cast<int>(px.x); x < static_cast<int>(px.x + px.z); ++x) {
                if (t->GetPixel(x, y).a <= 0.2f) continue;
                lo = glm::min(lo, glm::ivec2(x, y));
                hi = glm::max(hi, glm::ivec2(x, y));
            }
        }
        if (hi.x < 0) return {};
        const engine::Rect r = DrawnRect(image);
        const float fx0 = (lo.x - px.x) / px.z, fx1 = (hi.x + 1 - px.x) / px.z;
        const float fy0 = 1 - (hi.y + 1 - px.y) / px.w, fy1 = 1 - (lo.y - px.y) / px.w;
        const glm::mat4& m = image.transform()->localToWorldMatrix();
        Box b;
        for (const glm::vec2 f :
             {glm::vec2(fx0, fy0), glm::vec2(fx1, fy0), glm::vec2(fx0, fy1), glm::vec2(fx1, fy1)})
            b.Add(glm::vec2(m * glm::vec4(r.x + f.x * r.width, r.y + f.y * r.height, 0, 1)));
        return b;
    }
};

struct Size {
    int w, h;
    float ratio;
};

// CSS sizes of phones and tablets at ratios 1 to 4 (as pixels), landscape pages and windows,
// and the desktop window's default.
std::vector<Size> Sizes() {
    std::vector<Size> out;
    const glm::ivec2 css[] = {{320, 568}, {375, 667},  {390, 844},
                              {414, 896}, {768, 1024}, {1024, 1366}};
    for (const glm::ivec2 c : css) {
        for (int r = 1; r <= 4; ++r) out.push_back({c.x * r, c.y * r, static_cast<float>(r)});
    }
    for (const Size s :
         {Size{844, 390, 1}, Size{1280, 720, 1}, Size{1920, 1080, 1}, Size{720, 1280, 1}})
        out.push_back(s);
    return out;
}

struct Element {
    enum class Kind { Text, Widget, Image };
    Kind kind;
    engine::Transform* node;
    Box box;
    size_t order;                          // draw order: later covers earlier
    const engine::Image* image = nullptr;  // images whose sprite decides where they show

    bool ShowsAt(glm::vec2 p) const {
        if (image) return SpriteCoverage::ShowsAt(*image, p);
        return p.x >= box.min.x && p.x <= box.max.x && p.y >= box.min.y && p.y <= box.max.y;
    }
};

// Whether two elements show in one place: their boxes meet, and, where an image's sprite
// decides, some point of the common part shows both (sampled on a grid of at most 64 x 64).
bool Overlap(const Element& a, const Element& b) {
    Box common;
    if (!Intersect(a.box, b.box, common)) return false;
    if (!a.image && !b.image) return true;
    const glm::vec2 size = common.max - common.min;
    const int nx = std::clamp(static_cast<int>(size.x), 1, 64);
    const int ny = std::clamp(static_cast<int>(size.y), 1, 64);
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            const glm::vec2 p = common.min + size * glm::vec2((i + 0.5f) / nx, (j + 0.5f) / ny);
            if (a.ShowsAt(p) && b.ShowsAt(p)) return true;
        }
    }
    return false;
}

bool Holds(const engine::Transform* holder, const engine::Transform* t) {
    return t == holder || t->IsChildOf(holder);
}

// Images of one panel overlap each other by design (a fill over its bar, a glow behind an
// icon), and so do an image and a text on the same widget (a label on its button's face, a
// card's title over its art). Texts and widgets are never excused this way: two labels of one
// card must not meet.
bool DesignedTogether(const Element& x, const Element& y, const std::vector<Element>& all) {
    const bool xImage = x.kind == Element::Kind::Image, yImage = y.kind == Element::Kind::Image;
    if (!xImage && !yImage) return false;
    if (PanelOf(x.node) != PanelOf(y.node)) return false;
    if (xImage && yImage) return true;
    return std::any_of(all.begin(), all.end(), [&](const Element& w) {
        return w.kind == Element::Kind::Widget && Holds(w.node, x.node) && Holds(w.node, y.node);
    });
}

class ScreenLayoutTest : public gametest::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        const engine::ProjectSettings settings = engine::AssetDatabase::Get().LoadProjectSettings();
        Screen::SetMaxAspect(settings.display.maxAspect);
        atlas = std::make_unique<engine::GlyphAtlas>();
        // Long texts: a far level, a big purse, well-upgraded cards.
        engine::PlayerPrefs::SetInt("Level", 98);
        engine::PlayerPrefs::SetFloat("Money", 888e6f);
        for (const char* key : {"AttackSpeedUpgrade", "StartVoltageUpgrade",
                                "AttackDistanceUpgrade", "IncomeUpgrade"})
            engine::PlayerPrefs::SetInt(key, 38);
    }

    void TearDown() override {
        atlas.reset();
        GameFixture::TearDown();
    }

    // The screens, reached the way a player reaches them.
    void AtLoading() {
        world->LoadSceneNow(1);
        Step();
        StepSeconds(0.5f);
        ASSERT_EQ(GameManager::gameState, GameState::Loading);
    }
    void AtMenu() {
        AtLoading();
        StepSeconds(1.5f);
        ASSERT_EQ(GameManager::gameState, GameState::Menu);
        StepSeconds(0.4f);  // the loading panel's fade out
    }
    void InGame() {
        AtMenu();
        GameManager::StartGame();
        StepSeconds(0.4f);
        ASSERT_EQ(GameManager::gameState, GameState::InGame);
    }
    void Ended(bool win) {
        InGame();
        GameManager::EndGame(win);
        StepSeconds(1.f);
        ASSERT_EQ(GameManager::gameState,
                  win ? GameState::FinishSuccess : GameState::FinishFailure);
    }
    void SettingsOpenInGame() {
        InGame();
        auto* settings = GameManager::Instance()->uiManager->GetPanel<game::SettingsPanel>();
        ASSERT_NE(settings, nullptr);
        settings->settingsButton->onClick.Invoke();
        StepSeconds(0.4f);
        ASSERT_EQ(GameManager::gameState, GameState::Paused);
    }

    // What a label inks (its glyphs' inked parts and inline sprites), in screen pixels; empty
    // when it draws nothing.
    Box GlyphBox(const engine::Text& text) {
        Box b;
        if (!engine::TextLayout::LayoutLabel(*atlas, text, true, _items, _quads)) return b;
        const glm::mat4& m = text.transform()->localToWorldMatrix();
        for (const auto& q : _quads) {
            b.Add(glm::vec2(m * glm::vec4(q.inkMin, 0, 1)));
            b.Add(glm::vec2(m * glm::vec4(q.inkMax, 0, 1)));
        }
        return b;
    }

    // Lays the current screen out at `size` and returns what is wrong with it.
    std::vector<std::string> Faults(const Size& size) {
        Screen::SetSize(size.w, size.h);
        Screen::SetPixelRatio(size.ratio);
        engine::UiSystem::UpdateLayouts();
        const glm::ivec4 a = Screen::viewArea();
        const Box area{{a.x, a.y}, {a.x + a.z, a.y + a.w}};
        std::vector<std::string> faults;
        std::vector<engine::UiDrawItem> items;
        engine::UiDrawList::Build(items);

        // All of a screen's text must fit the glyph atlas at once: an atlas that clears while
        // a frame's text is laid out draws stale glyphs. A clear between sizes is fine.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const uint32_t epoch = atlas->epoch();
            for (const engine::UiDrawItem& item : items) {
                if (item.kind == engine::UiDrawItem::Kind::Text && !item.worldSpace)
                    GlyphBox(*item.text);
            }
            if (atlas->epoch() == epoch) break;
            if (attempt == 1) faults.push_back("the glyph atlas cannot hold this screen's text");
        }

        std::vector<Element> elements;
        std::vector<size_t> coverOrders;  // full-area backdrops that take the pointer
        for (size_t i = 0; i < items.size(); ++i) {
            const engine::UiDrawItem& item = items[i];
            if (item.worldSpace || item.kind == engine::UiDrawItem::Kind::Particle) continue;
            if (item.kind == engine::UiDrawItem::Kind::Text) {
                const Box glyphs = GlyphBox(*item.text);
                if (glyphs.empty()) continue;
                engine::Transform* node = item.text->transform();
                const Box own = BoundsOf(item.corners);
                if (!Inside(glyphs, area, 0.5f))
                    faults.push_back("text " + PathOf(node) +
                                     " leaves the view area: " + Describe(glyphs));
                if (glyphs.min.x < own.min.x - 1 || glyphs.max.x > own.max.x + 1)
                    faults.push_back("text " + PathOf(node) + " \"" + item.text->text() +
                                     "\" is wider than its box: " + Describe(glyphs) + " in " +
                                     Describe(own));
                elements.push_back({Element::Kind::Text, node, glyphs, i});
                continue;
            }
            const Box box = BoundsOf(item.corners);
            engine::Transform* node = item.image->transform();
            if (!Inside(box, area, 0.5f))
                faults.push_back("image " + PathOf(node) +
                                 " leaves the view area: " + Describe(box));
            if (Inside(area, box, 0.5f) && item.image->raycastTarget) {
                coverOrders.push_back(i);
                continue;
            }
            if (!SpriteCoverage::Applies(*item.image)) {
                elements.push_back({Element::Kind::Image, node, box, i});
                continue;
            }
            const Box shown = SpriteCoverage::ShownBox(*item.image);
            if (!shown.empty())
                elements.push_back({Element::Kind::Image, node, shown, i, item.image});
        }
        for (engine::Selectable* s : engine::Selectable::AllSelectables()) {
            // A widget is on screen when something of its own is drawn.
            engine::Transform* node = s->transform();
            size_t order = items.size();
            for (size_t i = 0; i < items.size() && order == items.size(); ++i) {
                const engine::Component* g =
                    items[i].image ? static_cast<const engine::Component*>(items[i].image)
                                   : items[i].text;
                if (g && (g->transform() == node || g->transform()->IsChildOf(node))) order = i;
            }
            auto* rt = s->GetComponent<engine::RectTransform>();
            if (order == items.size() || !rt) continue;
            const Box box = BoundsOf(rt->GetWorldCorners());
            if (Inside(area, box, 0.5f)) continue;  // a backdrop that closes its popup
            elements.push_back({Element::Kind::Widget, node, box, order});
        }

        // A text held by a widget stays on it.
        for (const Element& t : elements) {
            if (t.kind != Element::Kind::Text) continue;
            for (const Element& w : elements) {
                if (w.kind == Element::Kind::Widget && t.node->IsChildOf(w.node) &&
                    !Inside(t.box, w.box, 1.f))
                    faults.push_back("text " + PathOf(t.node) + " leaves its widget: " +
                                     Describe(t.box) + " on " + Describe(w.box));
            }
        }

        auto covered = [&](const Element& e) {
            return std::any_of(coverOrders.begin(), coverOrders.end(),
                               [&](size_t c) { return c > e.order; });
        };
        auto related = [](const Element& x, const Element& y) {
            return x.node == y.node || x.node->IsChildOf(y.node) || y.node->IsChildOf(x.node);
        };
        for (size_t i = 0; i < elements.size(); ++i) {
            const Element& x = elements[i];
            if (covered(x)) continue;
            for (size_t j = i + 1; j < elements.size(); ++j) {
                const Element& y = elements[j];
                if (covered(y) || related(x, y)) continue;
                if (DesignedTogether(x, y, elements)) continue;
                if (!Overlap(x, y)) continue;
                faults.push_back(PathOf(x.node) + " " + Describe(x.box) + " overlaps " +
                                 PathOf(y.node) + " " + Describe(y.box));
            }
        }
        // Several graphics on one node report the same fault once.
        std::vector<std::string> unique;
        for (const std::string& f : faults) {
            if (std::find(unique.begin(), unique.end(), f) == unique.end()) unique.push_back(f);
        }
        return unique;
    }

    // Runs the table of sizes on the current screen; one failure per size, listing its faults.
    void CheckEverySize(const char* screen) {
        ASSERT_FALSE(HasFatalFailure());
        for (const Size& size : Sizes()) {
            const std::vector<std::string> faults = Faults(size);
            std::string joined;
            for (size_t i = 0; i < faults.size() && i < 12; ++i) joined += "\n  " + faults[i];
            EXPECT_TRUE(faults.empty())
                << screen << " at " << size.w << "x" << size.h << " (ratio " << size.ratio
                << "): " << faults.size() << " faults" << joined;
        }
    }

    std::unique_ptr<engine::GlyphAtlas> atlas;
    std::vector<engine::TextLayout::Item> _items;
    std::vector<engine::TextLayout::Quad> _quads;
};

TEST_F(ScreenLayoutTest, Loading) {
    AtLoading();
    CheckEverySize("loading");
}

TEST_F(ScreenLayoutTest, Menu) {
    AtMenu();
    CheckEverySize("menu");
}

TEST_F(ScreenLayoutTest, InGameHud) {
    InGame();
    CheckEverySize("in-game HUD");
}

// A long label must not run into its neighbours: LEVEL 100 and LEVEL 1000 beside the money.
TEST_F(ScreenLayoutTest, InGameHudOnLevelsWithThreeAndFourDigits) {
    for (const int index : {99, 999}) {
        SCOPED_TRACE(index + 1);
        game::LevelManager::SetLevelIndex(index);
        InGame();
        CheckEverySize("in-game HUD");
    }
}

// A card's title is one line that keeps off the card's rim ("Attack Distance" wrapped onto two
// and its first line sat on the frame), on the menu's and the success screen's cards.
TEST_F(ScreenLayoutTest, CardTitlesAreOneLineInsideTheCardsRim) {
    Ended(true);
    game::UIManager* ui = GameManager::Instance()->uiManager.get();
    std::vector<game::UpgradeCardController*> cards;
    for (game::UpgradesPanel* panel :
         {ui->GetPanel<game::MenuPanel>()->upgradesPanel.get(),
          ui->GetPanel<game::FinishSuccessPanel>()->upgradesPanel.get()})
        for (const auto& card : panel->upgradeButtons()) cards.push_back(card.get());
    ASSERT_EQ(cards.size(), 4u);
    for (const Size& size : Sizes()) {
        Screen::SetSize(size.w, size.h);
        Screen::SetPixelRatio(size.ratio);
        engine::UiSystem::UpdateLayouts();
        for (game::UpgradeCardController* card : cards) {
            const engine::Text& title = *card->titleText;
            SCOPED_TRACE(title.text() + " at " + std::to_string(size.w) + "x" +
                         std::to_string(size.h));
            auto* rt = card->GetComponent<engine::RectTransform>();
            const Box frame = BoundsOf(rt->GetWorldCorners());
            const float scale = (frame.max.x - frame.min.x) / rt->sizeDelta().x;
            const float rim = 14 * scale;
            const Box inner{frame.min + glm::vec2(rim), frame.max - glm::vec2(rim)};
            const Box glyphs = GlyphBox(title);
            ASSERT_FALSE(glyphs.empty());
            EXPECT_TRUE(Inside(glyphs, inner, 0.5f))
                << Describe(glyphs) << " in " << Describe(inner);
            EXPECT_LT(glyphs.max.y - glyphs.min.y, 1.4f * title.fontSize * scale) << "one line";
        }
    }
}

TEST_F(ScreenLayoutTest, SettingsPopup) {
    SettingsOpenInGame();
    CheckEverySize("settings popup");
}

TEST_F(ScreenLayoutTest, Success) {
    Ended(true);
    CheckEverySize("success");
}

TEST_F(ScreenLayoutTest, Failure) {
    Ended(false);
    CheckEverySize("failure");
}

// The project's own setting gives landscape screens their bars, and leaves tall phones and
// tablets their whole width.
TEST_F(ScreenLayoutTest, LandscapeScreensCentreAPortraitColumn) {
    EXPECT_EQ(Screen::ViewAreaOf(1920, 1080, Screen::maxAspect()), glm::ivec4(555, 0, 810, 1080));
    EXPECT_EQ(Screen::ViewAreaOf(1170, 2532, Screen::maxAspect()), glm::ivec4(0, 0, 1170, 2532));
    EXPECT_EQ(Screen::ViewAreaOf(768, 1024, Screen::maxAspect()), glm::ivec4(0, 0, 768, 1024));
}

}  // namespace
