// The authored levels as templates, before they are played: what their layout promises a
// player who has not yet learnt to steer or to pick a door.
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/physics/CharacterController.h"
#include "engine/render/MeshRenderer.h"
#include "game/flow/LevelManager.h"
#include "game/track/DoorController.h"
#include "game/track/MoveObstacleWhenNearby.h"
#include "tests/game/track/TrackFixture.h"

namespace {

using game::DoorController;

class LevelDataTest : public tracktest::TrackFixture {
protected:
    static std::vector<const engine::GameObject*> Levels() {
        std::vector<const engine::GameObject*> out;
        for (const auto& data : game::LevelManager::Instance()->levelDataArray) {
            out.push_back(data->LevelTemplate.get());
            EXPECT_NE(out.back(), nullptr);
        }
        return out;
    }
    static float SquadRadius() {
        return engine::AssetDatabase::Get()
            .LoadTemplate("templates/player/Squad.json")
            ->GetComponent<engine::CharacterController>()
            ->radius();
    }
};

// A player who never steers runs level 1 from start to finish without meeting anything that
// hurts: no obstacle, stickman or locked door stands in the lane the squad starts in, and
// nothing there moves into it.
TEST_F(LevelDataTest, LevelOnesStartingLaneIsClear) {
    const engine::GameObject* level = Levels().front();
    ASSERT_NE(level, nullptr);
    const auto* start = level->GetComponentInChildren<game::PlayerController>(true);
    ASSERT_NE(start, nullptr);
    const float x = start->transform()->position().x;
    const float reach = SquadRadius() + 0.1f;  // a little room for the capsule's margin
    EXPECT_TRUE(level->GetComponentsInChildren<game::MoveObstacleWhenNearby>(true).empty());
    const int obstacle = engine::Layers::NameToLayer("Obstacle");
    int blocks = 0;
    for (const engine::Collider* c : level->GetComponentsInChildren<engine::Collider>(true)) {
        const auto* door = c->GetComponent<DoorController>();
        if (c->gameObject()->layer() != obstacle && !(door && door->isLocked)) continue;
        ++blocks;
        const engine::Bounds b = c->bounds();
        EXPECT_TRUE(b.max().x < x - reach || b.min().x > x + reach)
            << c->gameObject()->name() << " spans x " << b.min().x << " to " << b.max().x;
    }
    EXPECT_GT(blocks, 0);  // there is something to steer around, just not in the starting lane
}

// A pass takes at most one door: in every authored level the triggers of a pair stand at least
// the squad's width apart, and each trigger spans exactly its drawn frame.
TEST_F(LevelDataTest, ThePairsOfEveryLevelLeaveTheSquadRoomBetweenTriggersThatMatchTheirFrames) {
    const float squadWidth = 2 * SquadRadius();
    ASSERT_GT(squadWidth, 0.f);
    auto span = [](const DoorController* d) {
        const engine::Bounds b = d->GetComponent<engine::Collider>()->bounds();
        return glm::vec2(b.min().x, b.max().x);
    };
    int pairs = 0;
    for (const engine::GameObject* level : Levels()) {
        SCOPED_TRACE(level->name());
        std::map<int, std::vector<DoorController*>> rows;  // by z in tenths
        for (DoorController* d : level->GetComponentsInChildren<DoorController>(true)) {
            glm::vec3 lo, hi;
            d->gameObject()
                ->transform()
                ->Find("Frame")
                ->gameObject()
                ->GetComponent<engine::MeshRenderer>()
                ->GetWorldBounds(lo, hi);
            EXPECT_NEAR(span(d).x, lo.x, 0.01f) << d->gameObject()->name();
            EXPECT_NEAR(span(d).y, hi.x, 0.01f) << d->gameObject()->name();
            rows[static_cast<int>(std::lround(d->transform()->position().z * 10))].push_back(d);
        }
        for (auto& [z, row] : rows) {
            std::sort(row.begin(), row.end(),
                      [&](auto* a, auto* b) { return span(a).x < span(b).x; });
            for (size_t i = 1; i < row.size(); ++i) {
                EXPECT_GE(span(row[i]).x - span(row[i - 1]).y, squadWidth) << "z " << z / 10.f;
                ++pairs;
            }
        }
    }
    EXPECT_GT(pairs, 12);
}

}  // namespace
