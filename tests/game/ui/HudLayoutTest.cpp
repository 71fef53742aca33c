// The HUD and the camera together: on a phone-sized and on the default portrait screen, the next
// pair of doors must be readable — clear of every HUD element — from 40 units ahead until the
// squad reaches it. Measured on the project's own level, with the squad running straight on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "game/common/CameraManager.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerController.h"
#include "game/track/DoorController.h"
#include "game/ui/InGamePanel.h"
#include "game/ui/MenuPanel.h"
#include "game/ui/MoneyPanel.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/UIManager.h"
#include "tests/game/common/GameTestFixture.h"

namespace {

using game::GameManager;
using game::GameState;

// Reduces what is drawn to flat screen boxes and looks for overlaps between them. Hud takes its
// boxes from the UI draw list, while DoorBox projects the bounds of a door's renderers through the
// camera. One test plays the level frame by frame and records the HUD elements that cover the next
// doors. The other compares the menu's title with the voltage label. Both run once per screen
// size, which must be set before the scene loads.
struct Box {
    // Starts inside out, so the first Add sets both ends. A box that nothing was added to overlaps
    // no other, as its min lies far beyond any screen coordinate.
    glm::vec2 min{1e9f}, max{-1e9f};
    void Add(glm::vec2 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    // The comparisons are strict, so boxes that only share an edge do not overlap: 0..10 and
    // 10..20 fail at 10 < 10.
    bool Overlaps(const Box& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

class HudLayoutTest : public gametest::GameFixture, public testing::WithParamInterface<glm::ivec2> {
protected:
    // Screen boxes of what the HUD draws now (the in-game panel, the money counter, the
    // settings button), each named by its object.
    std::vector<std::pair<std::string, Box>> Hud() const {
        game::UIManager* ui = GameManager::Instance()->uiManager.get();
        const engine::Component* panels[] = {ui->GetPanel<game::InGamePanel>(),
                                             ui->GetPanel<game::MoneyPanel>(),
                                             ui->GetPanel<game::SettingsPanel>()};
        std::vector<engine::UiDrawItem> items;
        engine::UiDrawList::Build(items);
        std::vector<std::pair<std::string, Box>> out;
        for (const auto& item : items) {
            // An item carries an image or a text. The casts bring both to their common base, and
            // an item with neither gives null and is skipped.
            const engine::Graphic* g = item.image ? static_cast<const engine::Graphic*>(item.image)
                                                  : static_cast<const engine::Graphic*>(item.text);
            // Corners of world-space items are not screen coordinates, so they cannot be compared
            // with the door boxes.
            if (!g || item.worldSpace) continue;
            const bool hud = std::any_of(std::begin(panels), std::end(panels), [&](auto* p) {
                // A panel that was not found is null and matches nothing.
                return p && g->transform()->IsChildOf(p->transform());
            });
            if (!hud) continue;
            Box b;
            for (const glm::vec3& c : item.corners) b.Add(glm::vec2(c));
            out.emplace_back(g->gameObject()->name(), b);
        }
        return out;
    }
    // The screen box of everything drawn for a door (frame, lamp, icon, texts' rest boxes).
    static bool DoorBox(const game::DoorController* door, const engine::Camera& camera, Box& out) {
        for (const engine::Renderer* r :
             door->gameObject()->GetComponentsInChildren<engine::Renderer>()) {
            glm::vec3 lo, hi;
            r->GetWorldBounds(lo, hi);
            for (int i = 0; i < 8; ++i) {
                // The bits of i pick the corner: bit 0 for x, bit 1 for y, bit 2 for z. With i = 5
                // that is hi.x, lo.y, hi.z.
                const glm::vec3 p((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y,
                                  (i & 4) ? hi.z : lo.z);
                const glm::vec3 s = camera.WorldToScreenPoint(p);
                // One corner behind the camera is enough to give up on the door. The box may be
                // half filled by then, so the caller must drop it.
                if (s.z <= 0) return false;  // behind the camera: passed
                out.Add(glm::vec2(s));
            }
        }
        return true;
    }
};

TEST_P(HudLayoutTest, TheNextDoorPairIsClearOfTheHudFromFortyUnitsAhead) {
    const glm::ivec2 size = GetParam();
    engine::Screen::SetSize(size.x, size.y);
    // Stored before the scene loads, since tutorial triggers look at their group's progress when
    // they start and stay off for a completed one.
    for (const char* group : {"SteerGroup", "ShootDoorsGroup"})
        engine::PlayerPrefs::SetInt(group, 100);
    world->LoadSceneNow(1);
    for (int i = 0; i < 600 && GameManager::gameState != GameState::Menu; ++i) Step();
    ASSERT_EQ(GameManager::gameState, GameState::Menu);
    GameManager::StartGame();
    game::PlayerController* squad = game::PlayerController::Instance();
    ASSERT_NE(squad, nullptr);
    int pairsSeen = 0;
    // Far behind the track, so that the first pair found counts as new.
    float lastPairZ = -1e9f;
    std::vector<std::string> faults;
    // Ends after 5400 frames at the latest, or as soon as the run is won or lost.
    for (int frame = 0; frame < 90 * 60 && GameManager::gameState == GameState::InGame; ++frame) {
        Step();
        const engine::Camera* camera = game::CameraManager::MainCamera();
        ASSERT_NE(camera, nullptr);
        const float z = squad->transform()->position().z;
        // The next pair: the nearest doors standing ahead of the squad.
        float next = 1e9f;
        const auto doors = world->FindObjectsOfType<game::DoorController>();
        for (const auto* d : doors) {
            const float dz = d->transform()->position().z;
            // Despite its name dz is a position on the track, not a distance. Doors less than half
            // a unit ahead count as reached.
            if (dz > z + 0.5f) next = std::min(next, dz);
        }
        // Also skips frames with no door ahead, where next is still 1e9.
        if (next > z + 40.f) continue;
        // An exact comparison is enough, because next is copied from a door's position and not
        // calculated.
        if (next != lastPairZ) {
            ++pairsSeen;
            lastPairZ = next;
        }
        const auto hud = Hud();
        for (const auto* d : doors) {
            // Doors within half a unit of the nearest one belong to the same pair.
            if (std::abs(d->transform()->position().z - next) > 0.5f) continue;
            Box door;
            if (!DoorBox(d, *camera, door)) continue;
            for (const auto& [name, box] : hud) {
                if (!door.Overlaps(box)) continue;
                faults.push_back("door at z " + std::to_string(static_cast<int>(next)) + ", " +
                                 std::to_string(static_cast<int>(next - z)) + " ahead, under " +
                                 name);
            }
        }
    }
    // Without this the test would pass on a run that met no doors at all.
    EXPECT_GE(pairsSeen, 3) << "the level's doors were reached";
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(faults.empty()) << faults.size() << " frames, first: " << faults.front();
}

TEST_P(HudLayoutTest, TheMenuLogoLeavesTheSquadsVoltageLabelClear) {
    const glm::ivec2 size = GetParam();
    engine::Screen::SetSize(size.x, size.y);
    world->LoadSceneNow(1);
    for (int i = 0; i < 600 && GameManager::gameState != GameState::Menu; ++i) Step();
    ASSERT_EQ(GameManager::gameState, GameState::Menu);
    Step(30);
    const engine::TextLabel* label = game::PlayerController::Instance()->totalVoltageText.get();
    ASSERT_NE(label, nullptr);
    const engine::Camera* camera = game::CameraManager::MainCamera();
    // The label's box: a line of fontSize high, three characters wide ("12 V" reads wider).
    const glm::vec3 at = label->transform()->position();
    const float h = label->fontSize();
    Box text;
    // Two opposite corners are enough for a flat label: 1.2 heights to either side and half a
    // height up and down.
    for (const glm::vec3 d : {glm::vec3(-1.2f * h, -0.5f * h, 0), glm::vec3(1.2f * h, 0.5f * h, 0)})
        text.Add(glm::vec2(camera->WorldToScreenPoint(at + d)));
    auto* menu = GameManager::Instance()->uiManager->GetPanel<game::MenuPanel>();
    engine::Transform* title = menu->transform()->Find("Title");
    ASSERT_NE(title, nullptr);
    Box logo;
    for (const glm::vec3& c :
         title->gameObject()->GetComponent<engine::RectTransform>()->GetWorldCorners())
        logo.Add(glm::vec2(c));
    EXPECT_FALSE(logo.Overlaps(text)) << "logo " << logo.min.y << ".." << logo.max.y << ", label "
                                      << text.min.y << ".." << text.max.y;
}

INSTANTIATE_TEST_SUITE_P(Screens, HudLayoutTest,
                         testing::Values(glm::ivec2(390, 844), glm::ivec2(720, 1280)),
                         [](const auto& info) {
                             // The size becomes part of the test's name, such as 390x844. Test
                             // names take only letters, digits and underscores, hence the x.
                             return std::to_string(info.param.x) + "x" +
                                    std::to_string(info.param.y);
                         });

}  // namespace
