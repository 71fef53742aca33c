#pragma once
// The track's objects of the kinds the bot's survey reads, found once rather than on every
// survey. Walking every behaviour of the level cost the bot more than the whole game's frame,
// while the objects themselves change only when a level is built or something is spawned; so
// the walk is redone only once objects have been made since the last one. Inactive objects are
// kept too (they may wake up ahead of the squad); the survey skips them while inactive.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "game/track/TrackObjectKind.h"

namespace engine {
class Behaviour;
class World;
}  // namespace engine

namespace game {

class BulletController;

class TrackIndex {
public:
    // One behaviour of a surveyed kind; entries are in tree order.
    struct Entry {
        TrackObjectKind::Kind kind;
        engine::Handle<engine::Behaviour> behaviour;
    };
    // Walks the world again when it is not the one indexed or objects have been made.
    void Refresh(engine::World& world);
    const std::vector<Entry>& entries() const { return _entries; }
    // The first bullet found (pooled ones included): its speed sets the gun's reach.
    BulletController* bullet() const;
    int rebuilds() const { return _rebuilds; }

    // The kinds the survey turns into things (the squad it finds on its own).
    static bool Surveyed(TrackObjectKind::Kind kind);

private:
    const engine::World* _world = nullptr;
    uint64_t _madeCount = 0;
    std::vector<Entry> _entries;
    engine::Handle<engine::Behaviour> _bullet;
    int _rebuilds = 0;
};

}  // namespace game
