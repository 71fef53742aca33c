/*
 * Checks a level template by walking its object tree, without running it. Check sorts the tree's
 * behaviours by kind into one TrackObjects, then hands it to a row of passes that append to a
 * shared issue list; a pass that finds a problem does not stop the next. The fill door pass is the
 * one that depends on order along the track, and sorts its groups by z for that. HasMoneySources
 * builds the same index to answer its own question, and Describe flattens an issue list into one
 * line of text.
 */
#include "game/bot/LevelValidator.h"

#include <fmt/format.h>
#include <algorithm>
#include <array>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/track/DoorController.h"
#include "game/track/ElectricFillDoorController.h"
#include "game/track/FillableDoorController.h"
#include "game/track/FillableElectric.h"
#include "game/track/FireworkAreaController.h"
#include "game/track/TrackObjectKind.h"

namespace game {

namespace {

using Kind = TrackObjectKind::Kind;

// The level's track behaviours by kind, each kind in tree order.
class TrackObjects {
public:
    explicit TrackObjects(const engine::GameObject& root) {
        // The kind itself is the index into the array, so a behaviour that is no track object
        // needs no special case: None has a slot of its own.
        for (const engine::Behaviour* b : root.GetComponentsInChildren<engine::Behaviour>(true))
            _byKind[static_cast<size_t>(TrackObjectKind::Classify(*b))].push_back(b);
    }
    // The behaviours of `kind`, as the class that makes it.
    template <class T>
    std::vector<const T*> Of(Kind kind) const {
        // The cast is unchecked. T must be the class that TrackObjectKind::Classify stands for
        // with this kind; a wrong pair still compiles and is undefined behaviour.
        std::vector<const T*> out;
        for (const engine::Behaviour* b : _byKind[static_cast<size_t>(kind)])
            out.push_back(static_cast<const T*>(b));
        return out;
    }
    bool Has(Kind kind) const { return !_byKind[static_cast<size_t>(kind)].empty(); }

private:
    // Sized from None, so None must stay the last enumerator: a kind added after it would index
    // past the end. The pointers are borrowed from the tree, which must outlive this object.
    std::array<std::vector<const engine::Behaviour*>, static_cast<size_t>(Kind::None) + 1> _byKind;
};

void CheckDoors(const TrackObjects& track, std::vector<LevelValidator::Issue>& out) {
    for (const DoorController* door : track.Of<DoorController>(Kind::Door)) {
        // The door type is looked up in the door's own table, and the message prints it as a
        // number because an unknown value has no name.
        if (!door->powerUpNames.contains(door->doorType)) {
            out.push_back(
                {door->gameObject()->name(),
                 fmt::format("doorType {} is not a door kind", static_cast<int>(door->doorType))});
        }
    }
}

// Batteries ride the pallet forward and are taken by the first group they reach, so a group is
// fed by the batteries between the group before it and itself.
void CheckFillDoors(const TrackObjects& track, std::vector<LevelValidator::Issue>& out) {
    std::vector<const ElectricFillDoorController*> groups =
        track.Of<ElectricFillDoorController>(Kind::FillDoorGroup);
    if (groups.empty()) return;
    // Tree order need not be track order, and previousZ below is right only when the groups come
    // in the order the pallet meets them.
    std::sort(groups.begin(), groups.end(), [](const auto* a, const auto* b) {
        return a->transform()->position().z < b->transform()->position().z;
    });
    // Reported once, against the nearest group, and the checks on the groups still go on.
    if (!track.Has(Kind::Pallet)) {
        out.push_back({groups.front()->gameObject()->name(),
                       "fill doors without a pallet: no battery can reach them"});
    }
    const auto batteries = track.Of<FillableElectric>(Kind::Battery);
    float previousZ = -std::numeric_limits<float>::infinity();
    for (const ElectricFillDoorController* g : groups) {
        const float z = g->transform()->position().z;
        float capacity = 0;
        for (const FillableElectric* b : batteries) {
            const float bz = b->transform()->position().z;
            // With groups at z 50 and 120 and batteries at 30, 80 and 90, the first group gets one
            // battery and the second gets two. A battery that starts above its maximum counts with
            // what it holds.
            if (bz > previousZ && bz < z) capacity += std::max(b->maxFilledValue, b->filledValue);
        }
        // Moved on before the early continues below, so a group with a problem still uses up its
        // batteries and the next group is not credited with them.
        previousZ = z;
        const size_t doors =
            g->gameObject()->GetComponentsInChildren<FillableDoorController>(true).size();
        const std::string name = g->gameObject()->name();
        if (doors == 0) {
            out.push_back({name, "fill door group without doors"});
            continue;
        }
        // Also guards min_element below, which reads one threshold per door from the start of the
        // list. Extra thresholds are accepted and ignored.
        if (g->doorValues.size() < doors) {
            out.push_back({name, fmt::format("doorValues has {} thresholds for {} doors",
                                             g->doorValues.size(), doors)});
            continue;
        }
        const float lowest =
            *std::min_element(g->doorValues.begin(), g->doorValues.begin() + doors);
        // One reachable door is enough: thresholds 40 and 80 pass with a capacity of 50, and also
        // with exactly 40, but are reported with 30.
        if (lowest > capacity) {
            out.push_back({name, fmt::format("lowest threshold {:g} V is out of reach: the "
                                             "batteries before it hold at most {:g}",
                                             lowest, capacity)});
        }
    }
}

void CheckEnd(const engine::GameObject& root, const TrackObjects& track,
              std::vector<LevelValidator::Issue>& out) {
    // Either ending will do, so the tree is searched for a tagged collider only when there is no
    // final scene.
    if (track.Has(Kind::FinalScene)) return;
    for (const engine::Collider* c : root.GetComponentsInChildren<engine::Collider>(true)) {
        if (c->gameObject()->tag() == "Finish") return;
    }
    out.push_back({root.name(), "no finish trigger (a collider tagged Finish) and no final scene"});
}

void CheckFireworks(const TrackObjects& track, std::vector<LevelValidator::Issue>& out) {
    for (const FireworkAreaController* f : track.Of<FireworkAreaController>(Kind::Fireworks)) {
        const std::string name = f->gameObject()->name();
        if (f->width <= 0 || f->height <= 0) {
            out.push_back({name, fmt::format("grid {} x {} is empty", f->width, f->height)});
            continue;
        }
        // Both sides are positive here, so the casts are exact, and widening before the product
        // keeps a large grid from overflowing int.
        const size_t cells = static_cast<size_t>(f->width) * static_cast<size_t>(f->height);
        if (f->fireworkSingleAreas.size() != cells) {
            out.push_back({name, fmt::format("fireworkSingleAreas has {} plates for a {} x {} grid",
                                             f->fireworkSingleAreas.size(), f->width, f->height)});
            continue;
        }
        for (size_t i = 0; i < cells; ++i) {
            if (!f->fireworkSingleAreas[i]) {
                out.push_back({name, fmt::format("fireworkSingleAreas[{}] is not set", i)});
                // One unset plate is enough to report; the loop ends there and the box collider is
                // still checked.
                break;
            }
        }
        if (!f->boxCollider) out.push_back({name, "boxCollider is not set"});
    }
}

}  // namespace

std::vector<LevelValidator::Issue> LevelValidator::Check(const engine::GameObject& levelRoot) {
    std::vector<Issue> out;
    const TrackObjects track(levelRoot);
    if (!track.Has(Kind::Squad))
        out.push_back({levelRoot.name(), "no squad (PlayerController) in the level"});
    CheckDoors(track, out);
    CheckFillDoors(track, out);
    CheckEnd(levelRoot, track, out);
    CheckFireworks(track, out);
    return out;
}

bool LevelValidator::HasMoneySources(const engine::GameObject& levelRoot) {
    const TrackObjects track(levelRoot);
    // The Door kind covers doors of all types, so the type has to be read here; for the kinds
    // below, being present is enough.
    for (const DoorController* d : track.Of<DoorController>(Kind::Door)) {
        if (d->doorType == DoorController::DoorType::Money) return true;
    }
    return track.Has(Kind::Stickman) || track.Has(Kind::Fireworks) || track.Has(Kind::FinalScene);
}

std::string LevelValidator::Describe(const std::vector<Issue>& issues) {
    std::string s;
    for (const Issue& i : issues) {
        // The separator goes between issues, not before the first. An empty list gives an empty
        // string.
        if (!s.empty()) s += "; ";
        s += i.object + ": " + i.message;
    }
    return s;
}

}  // namespace game
