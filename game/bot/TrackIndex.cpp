/*
 * Keeps the level's surveyed behaviours between surveys, so that the world is walked again only
 * when it has to be. Refresh compares the world and the object table's made count with those of
 * its last walk and returns at once when both match. It must run before the entries or the bullet
 * are read.
 */
#include "game/bot/TrackIndex.h"

#include "engine/core/World.h"
#include "game/combat/BulletController.h"

namespace game {

using Kind = TrackObjectKind::Kind;

bool TrackIndex::Surveyed(Kind kind) {
    switch (kind) {
        case Kind::Door:
        case Kind::ArmedObstacle:
        case Kind::Stickman:
        case Kind::ObstacleWithHealth:
        case Kind::Obstacle:
        case Kind::VoltageArea:
        case Kind::VoltageClock:
        case Kind::Battery:
        case Kind::FillDoorGroup:
        case Kind::Prize:
        case Kind::WarzoneEnemy:
        case Kind::Fireworks:
            return true;
        default:
            return false;
    }
}

void TrackIndex::Refresh(engine::World& world) {
    // Destroying an object does not trigger a new walk, so entries can outlast their objects;
    // readers must check that a handle's object is alive.
    if (_world == &world && _madeCount == engine::ObjectTable::MadeCount()) return;
    _world = &world;
    _madeCount = engine::ObjectTable::MadeCount();
    ++_rebuilds;
    _entries.clear();
    _bullet = nullptr;
    // Sorted as a tree walk meets them, so the survey lists things in the order it always did.
    for (engine::Behaviour* b : world.FindObjectsOfType<engine::Behaviour>(true)) {
        if (!_bullet && dynamic_cast<BulletController*>(b)) _bullet = b;
        const Kind kind = TrackObjectKind::Classify(*b);
        if (Surveyed(kind)) _entries.push_back({kind, b});
    }
}

BulletController* TrackIndex::bullet() const {
    // Safe to cast unchecked because Refresh stores only what passed the dynamic_cast.
    return static_cast<BulletController*>(_bullet.get());
}

}  // namespace game
