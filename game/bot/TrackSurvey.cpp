/*
 * Turns the track at one moment into a Situation: the squad's figures, a list of things with a
 * footprint and worths, and the firework fields. Survey refreshes the index and reads the squad
 * first, because the worth of some things depends on its damage, speed or weapon; without a squad
 * it returns early. One pass over the index then picks out what is live and gathers the batteries
 * and fill door groups, and a second sends each live behaviour through SurveyOne to the function
 * for its kind. Two passes are needed because batteries and groups are valued by each other.
 */
#include "game/bot/TrackSurvey.h"

#include <algorithm>
#include <utility>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "game/combat/BulletController.h"
#include "game/combat/ElectricBallWeaponController.h"
#include "game/combat/HealthSystem.h"
#include "game/combat/WeaponHandler.h"
#include "game/combat/WeaponWithBulletController.h"
#include "game/player/ElectricCharacterController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerLinearMovement.h"
#include "game/track/DoorController.h"
#include "game/track/ElectricFillDoorController.h"
#include "game/track/FillableDoorController.h"
#include "game/track/FillableElectric.h"
#include "game/track/FinalBreakableObjectController.h"
#include "game/track/FireworkAreaController.h"
#include "game/track/MoveObstacleWhenNearby.h"
#include "game/track/ObstacleBase.h"
#include "game/track/ObstacleWithGuns.h"
#include "game/track/ObstacleWithHealth.h"
#include "game/track/VoltageAreaController.h"
#include "game/track/VoltageClockController.h"
#include "game/track/WarzoneEnemyController.h"

namespace game {

namespace {

using Thing = TrackSurvey::Thing;
using Kind = TrackSurvey::Thing::Kind;
using TrackKind = TrackObjectKind::Kind;
constexpr float KnockBackWorth = TrackSurvey::KnockBackWorth;
constexpr float VoltWorth = TrackSurvey::VoltWorth;
constexpr float MoneyWorth = TrackSurvey::MoneyWorth;
constexpr float ArmedThreat = TrackSurvey::ArmedThreat;

// A rocket's landing zone: the blast hurts within one unit of it, plus a margin.
constexpr float kRocketRadius = 1.1f;
constexpr float kRocketWindow = 1.5f;

// What the survey of one thing may look at besides the thing: the squad, the batteries and the
// fill door groups that take part.
struct Surroundings {
    // These refer to locals of Survey, so a Surroundings must not be kept beyond that call.
    const TrackSurvey::Squad& squad;
    const std::vector<FillableElectric*>& batteries;
    const std::vector<ElectricFillDoorController*>& groups;
};

// A thing that came from `b`'s object.
Thing From(const engine::Behaviour& b) {
    // Sets the source and nothing else: the caller fills in kind, footprint and worths, and what
    // it leaves out keeps the defaults of Thing.
    Thing t;
    t.source = b.gameObject();
    return t;
}

// A live, enabled collider's footprint; false when the thing takes no contacts now.
bool Footprint(const engine::Collider* c, Thing& t) {
    // Null is accepted, so callers can pass the result of GetComponent straight in. On false the
    // thing is left as it was. Height is dropped: the survey works on the ground plane.
    if (!c || !c->enabled() || !c->gameObject()->activeInHierarchy()) return false;
    const engine::Bounds b = c->bounds();
    t.minX = b.min().x;
    t.maxX = b.max().x;
    t.minZ = b.min().z;
    t.maxZ = b.max().z;
    return true;
}

// An obstacle that swings sideways moves with its mover while that is switched on.
void FollowMover(const engine::Behaviour& obstacle, Thing& t) {
    // Without a mover, or with one switched off, the thing keeps its default velocity. turnX is
    // the mover's sideways bound.
    if (auto* mover = obstacle.GetComponent<MoveObstacleWhenNearby>(); mover && mover->enabled()) {
        t.velocityXZ = {mover->movementDirection.x, mover->movementDirection.z};
        t.turnX = mover->boundX;
    }
}

// Worth of one point of a door's value, by kind: every power-up helps about as much; a speed
// door does nothing; money is spent on upgrades later.
float DoorPointWorth(DoorController::DoorType type) {
    switch (type) {
        case DoorController::DoorType::MovementSpeed:
            return 0.05f;
        case DoorController::DoorType::Money:
            return MoneyWorth;
        // Ten points on a power-up door are worth 10, on a speed door 0.5. Types without a case of
        // their own count as power-ups.
        default:
            return 1;
    }
}

void SurveySquad(const BulletController* bullet, TrackSurvey::Squad& q) {
    PlayerController* pc = PlayerController::Instance();
    // Leaves found unset, which Survey takes as the sign to stop.
    if (!pc) return;
    q.found = true;
    const glm::vec3 p = pc->transform()->position();
    q.positionXZ = {p.x, p.z};
    if (auto* cc = pc->GetComponent<engine::CharacterController>()) q.radius = cc->radius();
    if (PlayerLinearMovement* mv = pc->movement.get()) {
        q.boundX = mv->boundX;
        q.horizontalSpeed = mv->horizontalSpeed;
        // A movement that is switched off counts as standing still, whatever speed it is set to.
        q.forwardSpeed = mv->enabled() ? mv->GetForwardSpeed() : 0;
    }
    q.voltage = pc->totalVoltage();
    ElectricCharacterController* form = pc->currentCharacterController();
    WeaponHandler* handler = form ? form->weaponHandler.get() : nullptr;
    IWeapon* weapon = handler ? handler->currentActiveWeapon() : nullptr;
    if (auto* gun = dynamic_cast<WeaponWithBulletController*>(weapon)) {
        // The range below is bulletDistance times speed, so bulletDistance acts as a flight time:
        // 0.5 at the fallback speed of 100 reaches 50 units. The fallback serves a world in which
        // no bullet has been found.
        const float bulletSpeed = bullet ? bullet->bulletSpeed() : 100;
        q.damage = gun->damage;
        q.fireInterval = std::max(gun->fireRate, WeaponWithBulletController::MinFireRate);
        q.bulletRange = gun->bulletDistance * bulletSpeed;
        q.bullets = gun->numOfBullet();
        q.tripleBullet = gun->numOfBullet() >= 3;
    } else if (auto* ball = dynamic_cast<ElectricBallWeaponController*>(weapon)) {
        q.damage = ball->damage;
        // The floor keeps the interval above zero: a fireRate of 0 becomes 0.05, or 20 shots a
        // second. With neither weapon in hand, the damage and range fields keep their defaults.
        q.fireInterval = std::max(ball->fireRate, 0.05f);
        q.areaWeapon = true;
        q.areaRange = ball->damageRange;
    }
}

void SurveyDoor(const DoorController& door, const TrackSurvey::Squad& q, std::vector<Thing>& out) {
    Thing t = From(door);
    if (!Footprint(door.doorCollider(), t)) return;
    t.shootable = true;
    const float w = DoorPointWorth(door.doorType);
    if (door.doorType == DoorController::DoorType::TripleBullet) {
        // A flat worth, since the door's number does not matter here: a squad that already fires
        // three bullets gains next to nothing from it.
        t.touchBroken = q.tripleBullet ? 0.5f : 8;
    } else {
        // The "broken" figures are for the door without its lock. A power-up door at -4 that
        // changes by 2 per hit costs 4 to touch now, and is worth 2 after three hits.
        t.touchBroken = w * door.doorValue;
        t.perHitBroken = w * door.doorChangeValue;
        // Hits stop paying at the door's maximum: with 40 points left and 5 per hit, that is 8
        // hits. A door already past the maximum gives 0. The test also avoids dividing by zero
        // when hits change nothing.
        if (door.doorChangeValue > 0) {
            t.maxHitsBroken = std::max(
                0.f, (DoorController::MAX_DOOR_VALUE - door.doorValue) / door.doorChangeValue);
        }
    }
    // A locked door must first be shot down to zero health, and touching it before that costs a
    // knock-back and voltage. An unlocked one has health 0, so its "broken" worths hold from the
    // start.
    if (door.isLocked) {
        t.kind = Kind::LockedDoor;
        t.health = door.currentLockHealth();
        t.touchIntact = KnockBackWorth - DoorController::LockedDoorDamage * VoltWorth;
    } else {
        t.kind = Kind::Door;
        t.health = 0;
    }
    out.push_back(t);
}

// Obstacles with health: stickmen pay their death money, armed ones shoot back.
void SurveyObstacle(const ObstacleWithHealth& obstacle, TrackKind kind, std::vector<Thing>& out) {
    Thing t = From(obstacle);
    const HealthSystem* health = obstacle.GetComponent<HealthSystem>();
    // A dead obstacle may still be in the scene; it is left out because it can no longer hurt or
    // pay.
    if (!health || health->isDeath) return;
    if (!Footprint(obstacle.GetComponent<engine::Collider>(), t)) return;
    t.kind = Kind::Obstacle;
    t.shootable = true;
    t.health = health->currentHealth;
    t.touchIntact = KnockBackWorth - obstacle.collisionDamage * VoltWorth;
    // Stickmen are worth their money and the rest a token 1; an armed obstacle gets its own,
    // higher reward below.
    t.breakReward = kind == TrackKind::Stickman ? obstacle.deathMoney * MoneyWorth : 1;
    if (kind == TrackKind::ArmedObstacle) {
        // Each of its hits is a knock-back; every bullet that lands on it helps.
        const auto& armed = static_cast<const ObstacleWithGuns&>(obstacle);
        // Guns that are not active yet count for half the threat, so such an obstacle still weighs
        // in before it starts to fire. The cast above relies on the kind having been classified as
        // armed.
        t.threatPerSecond = armed.activateWeapons() ? ArmedThreat : ArmedThreat * 0.5f;
        t.perHitIntact = 2.5f;
        t.breakReward = 10;
    }
    t.vanishesWhenBroken = true;
    FollowMover(obstacle, t);
    out.push_back(t);
}

void SurveyRock(const ObstacleBase& rock, std::vector<Thing>& out) {
    // A plain obstacle has no health to read, so health and break reward keep their defaults. It
    // is still marked shootable, like the other obstacles.
    Thing t = From(rock);
    if (!Footprint(rock.GetComponent<engine::Collider>(), t)) return;
    t.kind = Kind::Obstacle;
    t.shootable = true;
    t.touchIntact = KnockBackWorth - rock.collisionDamage * VoltWorth;
    FollowMover(rock, t);
    out.push_back(t);
}

void SurveyVoltageArea(const VoltageAreaController& area, std::vector<Thing>& out) {
    Thing t = From(area);
    if (!Footprint(area.GetComponent<engine::Collider>(), t)) return;
    t.kind = Kind::VoltageArea;
    // Turns a gain per tick into a gain per second: 2 volts every 0.5 seconds is 4 volts a second.
    // The floor on the delay prevents a division by zero.
    t.perSecondInside = VoltWorth * area.increaseValue / std::max(area.increaseDelay, 0.05f);
    out.push_back(t);
}

void SurveyVoltageClock(const VoltageClockController& clock, std::vector<Thing>& out) {
    Thing t = From(clock);
    if (!Footprint(clock.GetComponent<engine::Collider>(), t)) return;
    t.kind = Kind::VoltageClock;
    t.shootable = true;
    // Pays for each hit and has no health to wear down, so neither health nor a break reward is
    // set.
    t.perHitIntact = VoltWorth * clock.increaseValue;
    out.push_back(t);
}

// Charge in a battery is worth voltage only when a fill door group lies ahead of it.
float ChargeWorth(float z, const std::vector<ElectricFillDoorController*>& groups) {
    for (const ElectricFillDoorController* g : groups) {
        // One group further along is enough, not necessarily the next. With groups at z 50 and
        // 120, a battery at 80 has the high worth and one at 130 the token 0.05. Only groups that
        // are live now are in the list.
        if (g->transform()->position().z > z) return VoltWorth * 3;
    }
    return 0.05f;
}

// A battery to fill with bullets, and the pick-up trigger that sends it to the pallet.
void SurveyBattery(const FillableElectric& battery, const Surroundings& around,
                   std::vector<Thing>& out) {
    // A battery that takes no more interaction counts as already sent; ProjectedCharge adds its
    // charge to the groups ahead of it.
    if (!battery.IsInteractable()) return;
    const float worth = ChargeWorth(battery.transform()->position().z, around.groups);
    Thing t = From(battery);
    if (Footprint(battery.GetComponent<engine::Collider>(), t)) {
        t.kind = Kind::Battery;
        t.shootable = true;
        // Health here is the room left in the battery: 12 filled out of 30 leaves 18. A full one
        // has 0, and the clamp keeps an overfilled one from going negative.
        t.health = std::max(0.f, battery.maxFilledValue - battery.filledValue);
        // Values a hit as if it added the squad's damage to the charge.
        t.perHitIntact = worth * around.squad.damage;
        out.push_back(t);
    }
    engine::GameObject* pickUp = battery.sendPaletTriggerObject.get();
    // The pick-up is a thing of its own, with the trigger's footprint but the battery as its
    // source. It can be listed even when the battery's own collider takes no contacts.
    Thing p = From(battery);
    if (pickUp && Footprint(pickUp->GetComponent<engine::Collider>(), p)) {
        p.kind = Kind::BatteryPickUp;
        // The extra 1 makes picking up an empty battery slightly better than passing it by.
        p.touchIntact = worth * battery.filledValue + 1;
        out.push_back(p);
    }
}

// The charge a fill door group will have once the batteries already sent to the pallet arrive.
float ProjectedCharge(const ElectricFillDoorController& group,
                      const std::vector<FillableElectric*>& batteries) {
    float total = group.totalElectric();
    const float groupZ = group.transform()->position().z;
    for (const FillableElectric* b : batteries) {
        // With 20 already in the group at z 60 and a sent battery holding 15 at z 40, the result
        // is 35. Once a battery is level with the group or past it, it no longer counts.
        if (!b->IsInteractable() && b->transform()->position().z < groupZ) total += b->filledValue;
    }
    return total;
}

// The doors of a group that are open, or will be with the charge on its way.
void SurveyFillDoors(const ElectricFillDoorController& group, const Surroundings& around,
                     std::vector<Thing>& out) {
    const float charge = ProjectedCharge(group, around.batteries);
    for (const auto& h : group.fillableDoors()) {
        FillableDoorController* d = h.get();
        if (!d || !d->gameObject()->activeInHierarchy()) continue;
        // With a projected charge of 35, a closed door that needs 30 is listed and one that needs
        // 50 is not. Open doors are listed whatever the charge.
        if (!d->isOpen() && charge < d->maxDoorValue()) continue;
        Thing fd;
        fd.source = d->gameObject();
        auto* c = d->GetComponent<engine::Collider>();
        if (!c) continue;
        // Read directly and not through Footprint, so a door whose collider is switched off is
        // still listed.
        const engine::Bounds bounds = c->bounds();
        fd.minX = bounds.min().x;
        fd.maxX = bounds.max().x;
        fd.minZ = bounds.min().z;
        fd.maxZ = bounds.max().z;
        fd.kind = Kind::FillDoor;
        fd.touchIntact = VoltWorth * d->maxDoorValue();
        out.push_back(fd);
    }
}

void SurveyPrize(const FinalBreakableObjectController& prize, std::vector<Thing>& out) {
    Thing t = From(prize);
    const HealthSystem* health = prize.GetComponent<HealthSystem>();
    if (!health || health->isDeath) return;
    if (!Footprint(prize.GetComponent<engine::Collider>(), t)) return;
    t.kind = Kind::Prize;
    t.shootable = true;
    t.health = health->currentHealth;
    // Shooting the prize down pays its money, while touching it costs 3, so the sign alone tells
    // the two outcomes apart.
    t.breakReward = MoneyWorth * prize.breakableObjectProperty().money;
    // Running into a standing prize ends the run: the prizes behind it are lost.
    t.touchIntact = -3;
    t.vanishesWhenBroken = true;
    out.push_back(t);
}

// The warzone's monster, and where its rocket is about to land.
void SurveyWarzoneEnemy(const WarzoneEnemyController& enemy, const TrackSurvey::Squad& q,
                        std::vector<Thing>& out) {
    // The monster keeps its distance ahead of the squad: shoot it down, never touch it.
    const HealthSystem* health = enemy.GetComponent<HealthSystem>();
    Thing m = From(enemy);
    if (health && !health->isDeath && Footprint(enemy.GetComponent<engine::Collider>(), m)) {
        m.kind = Kind::Obstacle;
        m.shootable = true;
        m.health = health->currentHealth;
        m.perHitIntact = 1.5f;
        m.breakReward = 10;
        m.vanishesWhenBroken = true;
        // Given the squad's own forward speed, so that the gap between them stays the same when
        // the thing is projected ahead.
        m.velocityXZ = {0, q.forwardSpeed};
        out.push_back(m);
    }
    engine::Transform* rocket = enemy.fireBullet.get();
    engine::Transform* aim = enemy.fireAim.get();
    // Separate from the monster above: a rocket whose object is active is listed even if the
    // monster is dead or takes no contacts.
    if (!rocket || !aim || !rocket->gameObject()->activeInHierarchy()) return;
    const glm::vec3 at = aim->position();
    Thing t = From(enemy);
    t.kind = Kind::Rocket;
    // Centred on the aim mark, not on the rocket, as a square 2.2 units wide.
    t.minX = at.x - kRocketRadius;
    t.maxX = at.x + kRocketRadius;
    t.minZ = at.z - kRocketRadius;
    t.maxZ = at.z + kRocketRadius;
    t.touchIntact = KnockBackWorth - enemy.attackDamage * VoltWorth;
    // The zone is a passing danger and counts for this long, where the other things set no such
    // limit.
    t.activeFor = kRocketWindow;
    out.push_back(t);
}

void SurveyFireworks(const FireworkAreaController& field,
                     std::vector<TrackSurvey::FireworkField>& out) {
    engine::BoxCollider* box = field.boxCollider.get();
    // An empty grid is left out here, which also keeps the size passed to resize from going
    // negative.
    if (!box || field.width <= 0 || field.height <= 0) return;
    const engine::Bounds bounds = box->bounds();
    TrackSurvey::FireworkField f;
    f.minX = bounds.min().x;
    f.minZ = bounds.min().z;
    f.sizeX = bounds.size().x;
    f.sizeZ = bounds.size().z;
    f.width = field.width;
    f.height = field.height;
    f.fired.resize(static_cast<size_t>(f.width * f.height));
    for (int z = 0; z < f.height; ++z) {
        // Stored row by row along x: in a field 4 wide, the plate at x 1, z 2 is entry 9. Whoever
        // reads fired must index it the same way.
        for (int x = 0; x < f.width; ++x) f.fired[x + z * f.width] = field.HasFired(x, z);
    }
    f.perPlate = 5 * MoneyWorth;
    out.push_back(std::move(f));
}

void SurveyOne(TrackKind kind, const engine::Behaviour& b, const Surroundings& around,
               TrackSurvey::Situation& s) {
    // The casts are unchecked and rely on the kind that TrackObjectKind::Classify gave. The cases
    // must match TrackIndex::Surveyed: a kind added there but not here would be dropped by the
    // default without notice.
    switch (kind) {
        case TrackKind::Door:
            return SurveyDoor(static_cast<const DoorController&>(b), around.squad, s.things);
        case TrackKind::ArmedObstacle:
        case TrackKind::Stickman:
        case TrackKind::ObstacleWithHealth:
            return SurveyObstacle(static_cast<const ObstacleWithHealth&>(b), kind, s.things);
        case TrackKind::Obstacle:
            return SurveyRock(static_cast<const ObstacleBase&>(b), s.things);
        case TrackKind::VoltageArea:
            return SurveyVoltageArea(static_cast<const VoltageAreaController&>(b), s.things);
        case TrackKind::VoltageClock:
            return SurveyVoltageClock(static_cast<const VoltageClockController&>(b), s.things);
        case TrackKind::Battery:
            return SurveyBattery(static_cast<const FillableElectric&>(b), around, s.things);
        case TrackKind::FillDoorGroup:
            return SurveyFillDoors(static_cast<const ElectricFillDoorController&>(b), around,
                                   s.things);
        case TrackKind::Prize:
            return SurveyPrize(static_cast<const FinalBreakableObjectController&>(b), s.things);
        case TrackKind::WarzoneEnemy:
            return SurveyWarzoneEnemy(static_cast<const WarzoneEnemyController&>(b), around.squad,
                                      s.things);
        case TrackKind::Fireworks:
            return SurveyFireworks(static_cast<const FireworkAreaController&>(b), s.fireworks);
        default:  // the index holds only the kinds above
            return;
    }
}

}  // namespace

TrackSurvey::Situation TrackSurvey::Survey(engine::World& world, TrackIndex& index) {
    Situation s;
    // Must come before the bullet and the entries are read, or both could belong to an earlier
    // level.
    index.Refresh(world);
    SurveySquad(index.bullet(), s.squad);
    if (!s.squad.found) return s;

    // What takes part now: alive, and on an object that is active.
    std::vector<std::pair<TrackKind, engine::Behaviour*>> live;
    live.reserve(index.entries().size());
    std::vector<FillableElectric*> batteries;
    std::vector<ElectricFillDoorController*> groups;
    for (const TrackIndex::Entry& e : index.entries()) {
        engine::Behaviour* b = e.behaviour.get();
        // The index is not rebuilt when objects are destroyed or switched off, so each entry is
        // checked again on each survey.
        if (!engine::IsAlive(b) || !engine::IsAlive(b->gameObject()) ||
            !b->gameObject()->activeInHierarchy())
            continue;
        live.emplace_back(e.kind, b);
        if (e.kind == TrackKind::Battery) batteries.push_back(static_cast<FillableElectric*>(b));
        if (e.kind == TrackKind::FillDoorGroup)
            groups.push_back(static_cast<ElectricFillDoorController*>(b));
    }
    const Surroundings around{s.squad, batteries, groups};
    // Runs after both lists are complete, so a battery can be valued by a group that comes later
    // in the tree. Things come out in tree order, not by distance.
    for (const auto& [kind, b] : live) SurveyOne(kind, *b, around, s);
    return s;
}

}  // namespace game
