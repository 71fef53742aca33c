#include "game/bot/LevelValidator.h"

#include <fmt/format.h>
#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/player/PlayerController.h"
#include "game/track/DoorController.h"
#include "game/track/ElectricFillDoorController.h"
#include "game/track/FillableDoorController.h"
#include "game/track/FillableElectric.h"
#include "game/track/FinalSceneController.h"
#include "game/track/FireworkAreaController.h"
#include "game/track/PaletController.h"
#include "game/track/StickmanObstacle.h"

namespace game {

namespace {

template <class T>
std::vector<T*> All(const engine::GameObject& root) {
    return root.GetComponentsInChildren<T>(true);
}

void CheckDoors(const engine::GameObject& root, std::vector<LevelValidator::Issue>& out) {
    for (const DoorController* door : All<DoorController>(root)) {
        if (!door->powerUpNames.contains(door->doorType)) {
            out.push_back(
                {door->gameObject()->name(),
                 fmt::format("doorType {} is not a door kind", static_cast<int>(door->doorType))});
        }
    }
}

// Batteries ride the pallet forward and are taken by the first group they reach, so a group is
// fed by the batteries between the group before it and itself.
void CheckFillDoors(const engine::GameObject& root, std::vector<LevelValidator::Issue>& out) {
    std::vector<const ElectricFillDoorController*> groups;
    for (const auto* g : All<ElectricFillDoorController>(root)) groups.push_back(g);
    if (groups.empty()) return;
    std::sort(groups.begin(), groups.end(), [](const auto* a, const auto* b) {
        return a->transform()->position().z < b->transform()->position().z;
    });
    if (All<PaletController>(root).empty()) {
        out.push_back({groups.front()->gameObject()->name(),
                       "fill doors without a pallet: no battery can reach them"});
    }
    const auto batteries = All<FillableElectric>(root);
    float previousZ = -std::numeric_limits<float>::infinity();
    for (const ElectricFillDoorController* g : groups) {
        const float z = g->transform()->position().z;
        float capacity = 0;
        for (const FillableElectric* b : batteries) {
            const float bz = b->transform()->position().z;
            if (bz > previousZ && bz < z) capacity += std::max(b->maxFilledValue, b->filledValue);
        }
        previousZ = z;
        const size_t doors =
            g->gameObject()->GetComponentsInChildren<FillableDoorController>(true).size();
        const std::string name = g->gameObject()->name();
        if (doors == 0) {
            out.push_back({name, "fill door group without doors"});
            continue;
        }
        if (g->doorValues.size() < doors) {
            out.push_back({name, fmt::format("doorValues has {} thresholds for {} doors",
                                             g->doorValues.size(), doors)});
            continue;
        }
        const float lowest =
            *std::min_element(g->doorValues.begin(), g->doorValues.begin() + doors);
        if (lowest > capacity) {
            out.push_back({name, fmt::format("lowest threshold {:g} V is out of reach: the "
                                             "batteries before it hold at most {:g}",
                                             lowest, capacity)});
        }
    }
}

void CheckEnd(const engine::GameObject& root, std::vector<LevelValidator::Issue>& out) {
    if (!All<FinalSceneController>(root).empty()) return;
    for (const engine::Collider* c : All<engine::Collider>(root)) {
        if (c->gameObject()->tag() == "Finish") return;
    }
    out.push_back({root.name(), "no finish trigger (a collider tagged Finish) and no final scene"});
}

void CheckFireworks(const engine::GameObject& root, std::vector<LevelValidator::Issue>& out) {
    for (const FireworkAreaController* f : All<FireworkAreaController>(root)) {
        const std::string name = f->gameObject()->name();
        if (f->width <= 0 || f->height <= 0) {
            out.push_back({name, fmt::format("grid {} x {} is empty", f->width, f->height)});
            continue;
        }
        const size_t cells = static_cast<size_t>(f->width) * static_cast<size_t>(f->height);
        if (f->fireworkSingleAreas.size() != cells) {
            out.push_back({name, fmt::format("fireworkSingleAreas has {} plates for a {} x {} grid",
                                             f->fireworkSingleAreas.size(), f->width, f->height)});
            continue;
        }
        for (size_t i = 0; i < cells; ++i) {
            if (!f->fireworkSingleAreas[i]) {
                out.push_back({name, fmt::format("fireworkSingleAreas[{}] is not set", i)});
                break;
            }
        }
        if (!f->boxCollider) out.push_back({name, "boxCollider is not set"});
    }
}

}  // namespace

std::vector<LevelValidator::Issue> LevelValidator::Check(const engine::GameObject& levelRoot) {
    std::vector<Issue> out;
    if (All<PlayerController>(levelRoot).empty())
        out.push_back({levelRoot.name(), "no squad (PlayerController) in the level"});
    CheckDoors(levelRoot, out);
    CheckFillDoors(levelRoot, out);
    CheckEnd(levelRoot, out);
    CheckFireworks(levelRoot, out);
    return out;
}

bool LevelValidator::HasMoneySources(const engine::GameObject& levelRoot) {
    for (const DoorController* d : All<DoorController>(levelRoot)) {
        if (d->doorType == DoorController::DoorType::Money) return true;
    }
    return !All<StickmanObstacle>(levelRoot).empty() ||
           !All<FireworkAreaController>(levelRoot).empty() ||
           !All<FinalSceneController>(levelRoot).empty();
}

std::string LevelValidator::Describe(const std::vector<Issue>& issues) {
    std::string s;
    for (const Issue& i : issues) {
        if (!s.empty()) s += "; ";
        s += i.object + ": " + i.message;
    }
    return s;
}

}  // namespace game
