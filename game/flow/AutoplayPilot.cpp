/*
 * Picks the side position the squad should steer to by simulating a short stretch of the run for a
 * row of candidate lanes. Survey reduces the world to a Situation of flat footprints, worths and
 * firework cells. ScoreLane plays that copy forward in fixed steps for one target, and ChooseLane
 * compares the scores and keeps the best. Scoring reads only the Situation and local state, so
 * trying a lane changes nothing in the game. A new survey is needed whenever the world has moved
 * on.
 */
#include "game/flow/AutoplayPilot.h"

#include <algorithm>
#include <cmath>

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
#include "game/track/StickmanObstacle.h"
#include "game/track/VoltageAreaController.h"
#include "game/track/VoltageClockController.h"
#include "game/track/WarzoneEnemyController.h"

namespace game {

namespace {

using Thing = AutoplayPilot::Thing;
using Kind = AutoplayPilot::Thing::Kind;

constexpr float kBulletRadius = 0.15f;
constexpr float kFanAngleDegrees = 20;  // the triple shot's side bullets
// A gain t seconds ahead counts 0.85 to the power t of its worth, so one that is two seconds away
// counts about 0.72 and near gains outweigh equal far ones.
constexpr float kDiscountPerSecond = 0.85f;
// A rocket's landing zone: the blast hurts within one unit of it, plus a margin.
constexpr float kRocketRadius = 1.1f;
// Seconds from the start of the simulation in which the landing zone can be touched; Survey stores
// it as activeFor.
constexpr float kRocketWindow = 1.5f;

// A live, enabled collider's footprint; false when the thing takes no contacts now.
bool Footprint(const engine::Collider* c, Thing& t) {
    // Refuses before writing to t, so the bounds of a refused thing stay at their defaults.
    if (!c || !c->enabled() || !c->gameObject()->activeInHierarchy()) return false;
    const engine::Bounds b = c->bounds();
    t.minX = b.min().x;
    t.maxX = b.max().x;
    t.minZ = b.min().z;
    t.maxZ = b.max().z;
    return true;
}

// Worth of one point of a door's value, by kind: every power-up helps about as much; a speed
// door does nothing; money is spent on upgrades later.
float DoorPointWorth(DoorController::DoorType type) {
    switch (type) {
        case DoorController::DoorType::MovementSpeed:
            return 0.05f;
        case DoorController::DoorType::Money:
            return AutoplayPilot::MoneyWorth;
        default:
            return 1;
    }
}

// With no player, found is not set and the other fields keep their defaults. The movement, form,
// handler and weapon may each be absent too, and then the fields they would supply keep their
// defaults.
void SurveySquad(engine::World& world, AutoplayPilot::Squad& q) {
    PlayerController* pc = PlayerController::Instance();
    if (!pc) return;
    q.found = true;
    const glm::vec3 p = pc->transform()->position();
    q.positionXZ = {p.x, p.z};
    if (auto* cc = pc->GetComponent<engine::CharacterController>()) q.radius = cc->radius();
    if (PlayerLinearMovement* mv = pc->movement.get()) {
        q.boundX = mv->boundX;
        q.horizontalSpeed = mv->horizontalSpeed;
        // Disabled movement counts as standing still, so the simulated squad gains no z.
        q.forwardSpeed = mv->enabled() ? mv->GetForwardSpeed() : 0;
    }
    q.voltage = pc->totalVoltage();
    ElectricCharacterController* form = pc->currentCharacterController();
    WeaponHandler* handler = form ? form->weaponHandler.get() : nullptr;
    IWeapon* weapon = handler ? handler->currentActiveWeapon() : nullptr;
    if (auto* gun = dynamic_cast<WeaponWithBulletController*>(weapon)) {
        // Fallback speed for when no bullet object is found. The range scales with it, so a
        // bulletDistance of 0.3 then gives 30 units.
        float bulletSpeed = 100;
        if (auto* bullet = world.FindObjectOfType<BulletController>(true))
            bulletSpeed = bullet->bulletSpeed();
        q.damage = gun->damage;
        q.fireInterval = std::max(gun->fireRate, WeaponWithBulletController::MinFireRate);
        q.bulletRange = gun->bulletDistance * bulletSpeed;
        q.bullets = gun->numOfBullet();
        q.tripleBullet = gun->numOfBullet() >= 3;
    } else if (auto* ball = dynamic_cast<ElectricBallWeaponController*>(weapon)) {
        q.damage = ball->damage;
        // ScoreLane divides by this interval, so the floor keeps a fireRate of 0 from producing
        // infinitely many shots per step.
        q.fireInterval = std::max(ball->fireRate, 0.05f);
        q.areaWeapon = true;
        q.areaRange = ball->damageRange;
    }
}

// The charge a fill door group will have once the batteries already sent to the pallet arrive.
float ProjectedCharge(const ElectricFillDoorController& group,
                      const std::vector<FillableElectric*>& batteries) {
    float total = group.totalElectric();
    const float groupZ = group.transform()->position().z;
    // Counts batteries that are no longer interactable and lie before the group in z. A group at z
    // 100 holding 20, with such a battery at z 60 holding 15, projects to 35.
    for (const FillableElectric* b : batteries) {
        if (!b->IsInteractable() && b->transform()->position().z < groupZ) total += b->filledValue;
    }
    return total;
}

}  // namespace

// Without a player the result has found unset and holds no things. The behaviour list is walked
// twice because pricing a battery needs the groups and pricing a group needs the batteries,
// whichever comes first in the list.
AutoplayPilot::Situation AutoplayPilot::Survey(engine::World& world) {
    Situation s;
    SurveySquad(world, s.squad);
    if (!s.squad.found) return s;

    std::vector<engine::Behaviour*> all = world.FindObjectsOfType<engine::Behaviour>();
    std::vector<FillableElectric*> batteries;
    std::vector<ElectricFillDoorController*> groups;
    for (engine::Behaviour* b : all) {
        if (auto* f = dynamic_cast<FillableElectric*>(b)) batteries.push_back(f);
        if (auto* g = dynamic_cast<ElectricFillDoorController*>(b)) groups.push_back(g);
    }
    // Charge in a battery is worth voltage only when a fill door group lies ahead of it.
    auto chargeWorth = [&](float z) {
        // Ahead means a greater z, the direction in which the squad runs. One such group is
        // enough; with none, a point of charge is worth only 0.05.
        for (const ElectricFillDoorController* g : groups) {
            if (g->transform()->position().z > z) return VoltWorth * 3;
        }
        return 0.05f;
    };

    const Squad& q = s.squad;
    for (engine::Behaviour* b : all) {
        Thing t;
        t.name = b->gameObject()->name();
        // The first cast that matches decides, and a continue inside its branch drops the
        // behaviour for good. So something that is both an ObstacleWithHealth and an ObstacleBase
        // is judged by its health, and once dead it doesn't fall through to the plain obstacle
        // case.
        if (auto* door = dynamic_cast<DoorController*>(b)) {
            if (!Footprint(door->doorCollider(), t)) continue;
            t.shootable = true;
            const float w = DoorPointWorth(door->doorType);
            if (door->doorType == DoorController::DoorType::TripleBullet) {
                // A flat worth, since this door's value isn't a quantity to add up: 8 for gaining
                // the triple shot, 0.5 when the gun already fires three or more.
                t.touchBroken = q.tripleBullet ? 0.5f : 8;
            } else {
                t.touchBroken = w * door->doorValue;
                t.perHitBroken = w * door->doorChangeValue;
                if (door->doorChangeValue > 0) {
                    // Hits that can still raise the value before the cap. If the cap were 100, a
                    // door at 40 gaining 5 per hit would count 12 more hits, and a door already
                    // past the cap none.
                    t.maxHitsBroken =
                        std::max(0.f, (DoorController::MAX_DOOR_VALUE - door->doorValue) /
                                          door->doorChangeValue);
                }
            }
            if (door->isLocked) {
                // The lock serves as health: until simulated shots have used it up, a touch pays
                // touchIntact, and only later hits raise the door's value.
                t.kind = Kind::LockedDoor;
                t.health = door->currentLockHealth();
                t.touchIntact = KnockBackWorth - DoorController::LockedDoorDamage * VoltWorth;
            } else {
                t.kind = Kind::Door;
                // Zero health makes ScoreLane treat the door as broken from the start, so every
                // shot counts toward its value and a touch pays touchBroken.
                t.health = 0;
            }
            s.things.push_back(t);
        } else if (auto* obstacle = dynamic_cast<ObstacleWithHealth*>(b)) {
            const HealthSystem* health = obstacle->GetComponent<HealthSystem>();
            if (!health || health->isDeath) continue;
            if (!Footprint(obstacle->GetComponent<engine::Collider>(), t)) continue;
            t.kind = Kind::Obstacle;
            t.shootable = true;
            t.health = health->currentHealth;
            t.touchIntact = KnockBackWorth - obstacle->collisionDamage * VoltWorth;
            // Stickmen are priced by their deathMoney and others get a flat 1, which the armed
            // case below replaces with 10.
            const bool pays = dynamic_cast<StickmanObstacle*>(obstacle) != nullptr;
            t.breakReward = pays ? obstacle->deathMoney * MoneyWorth : 1;
            if (auto* armed = dynamic_cast<ObstacleWithGuns*>(obstacle)) {
                // Each of its hits is a knock-back; every bullet that lands on it helps.
                t.threatPerSecond = armed->activateWeapons() ? ArmedThreat : ArmedThreat * 0.5f;
                t.perHitIntact = 2.5f;
                t.breakReward = 10;
            }
            t.vanishesWhenBroken = true;
            if (auto* mover = obstacle->GetComponent<MoveObstacleWhenNearby>();
                mover && mover->enabled()) {
                t.velocityXZ = {mover->movementDirection.x, mover->movementDirection.z};
                // The side bound at which ScoreLane reverses the movement. A disabled mover is
                // skipped, so the obstacle keeps the default velocity.
                t.turnX = mover->boundX;
            }
            s.things.push_back(t);
        } else if (auto* rock = dynamic_cast<ObstacleBase*>(b)) {
            if (!Footprint(rock->GetComponent<engine::Collider>(), t)) continue;
            t.kind = Kind::Obstacle;
            t.shootable = true;
            t.touchIntact = KnockBackWorth - rock->collisionDamage * VoltWorth;
            if (auto* mover = rock->GetComponent<MoveObstacleWhenNearby>();
                mover && mover->enabled()) {
                t.velocityXZ = {mover->movementDirection.x, mover->movementDirection.z};
                t.turnX = mover->boundX;
            }
            s.things.push_back(t);
        } else if (auto* area = dynamic_cast<VoltageAreaController*>(b)) {
            if (!Footprint(area->GetComponent<engine::Collider>(), t)) continue;
            t.kind = Kind::VoltageArea;
            // Two volts every 0.5 seconds come to four volts' worth per second. The floor on the
            // delay avoids a division by zero.
            t.perSecondInside =
                VoltWorth * area->increaseValue / std::max(area->increaseDelay, 0.05f);
            s.things.push_back(t);
        } else if (auto* clock = dynamic_cast<VoltageClockController*>(b)) {
            if (!Footprint(clock->GetComponent<engine::Collider>(), t)) continue;
            t.kind = Kind::VoltageClock;
            t.shootable = true;
            t.perHitIntact = VoltWorth * clock->increaseValue;
            s.things.push_back(t);
        } else if (auto* battery = dynamic_cast<FillableElectric*>(b)) {
            // A battery that is no longer interactable isn't a target any more; its charge enters
            // through ProjectedCharge instead.
            if (!battery->IsInteractable()) continue;
            const float z = battery->transform()->position().z;
            const float worth = chargeWorth(z);
            if (Footprint(battery->GetComponent<engine::Collider>(), t)) {
                t.kind = Kind::Battery;
                t.shootable = true;
                // The room left in the battery acts as its health, so shots earn only until it is
                // full. With a maximum of 50, 20 filled and a damage of 10, that is three hits,
                // each worth 10 points of charge.
                t.health = std::max(0.f, battery->maxFilledValue - battery->filledValue);
                t.perHitIntact = worth * q.damage;
                s.things.push_back(t);
            }
            engine::GameObject* pickUp = battery->sendPaletTriggerObject.get();
            // The pick-up has a collider of its own, so it is a second Thing and can be listed
            // even when the battery's own footprint is refused.
            Thing p;
            p.name = t.name + " pick-up";
            if (pickUp && Footprint(pickUp->GetComponent<engine::Collider>(), p)) {
                p.kind = Kind::BatteryPickUp;
                // The extra 1 gives even an empty battery's pick-up a small worth.
                p.touchIntact = worth * battery->filledValue + 1;
                s.things.push_back(p);
            }
        } else if (auto* group = dynamic_cast<ElectricFillDoorController*>(b)) {
            const float charge = ProjectedCharge(*group, batteries);
            for (const auto& h : group->fillableDoors()) {
                FillableDoorController* d = h.get();
                if (!d || !d->gameObject()->activeInHierarchy()) continue;
                // Leaves out closed doors that the projected charge can't open, so no lane earns
                // points for them.
                if (!d->isOpen() && charge < d->maxDoorValue()) continue;
                Thing fd;
                fd.name = d->gameObject()->name();
                auto* c = d->GetComponent<engine::Collider>();
                if (!c) continue;
                // Read without Footprint, so a door whose collider is disabled is still listed.
                const engine::Bounds bounds = c->bounds();
                fd.minX = bounds.min().x;
                fd.maxX = bounds.max().x;
                fd.minZ = bounds.min().z;
                fd.maxZ = bounds.max().z;
                fd.kind = Kind::FillDoor;
                fd.touchIntact = VoltWorth * d->maxDoorValue();
                s.things.push_back(fd);
            }
        } else if (auto* prize = dynamic_cast<FinalBreakableObjectController*>(b)) {
            const HealthSystem* health = prize->GetComponent<HealthSystem>();
            if (!health || health->isDeath) continue;
            if (!Footprint(prize->GetComponent<engine::Collider>(), t)) continue;
            t.kind = Kind::Prize;
            t.shootable = true;
            t.health = health->currentHealth;
            t.breakReward = MoneyWorth * prize->breakableObjectProperty().money;
            // Running into a standing prize ends the run: the prizes behind it are lost.
            t.touchIntact = -3;
            t.vanishesWhenBroken = true;
            s.things.push_back(t);
        } else if (auto* enemy = dynamic_cast<WarzoneEnemyController*>(b)) {
            // The monster keeps its distance ahead of the squad: shoot it down, never touch it.
            const HealthSystem* health = enemy->GetComponent<HealthSystem>();
            // One enemy can add two things, its body in m and the rocket's landing zone in t.
            // Separate objects keep the body's health and rewards out of the zone, and the zone is
            // listed even when the body isn't.
            Thing m;
            m.name = t.name;
            if (health && !health->isDeath &&
                Footprint(enemy->GetComponent<engine::Collider>(), m)) {
                m.kind = Kind::Obstacle;
                m.shootable = true;
                m.health = health->currentHealth;
                m.perHitIntact = 1.5f;
                m.breakReward = 10;
                m.vanishesWhenBroken = true;
                // Moving at the squad's own forward speed keeps the gap in z constant throughout
                // the simulation.
                m.velocityXZ = {0, q.forwardSpeed};
                s.things.push_back(m);
            }
            engine::Transform* rocket = enemy->fireBullet.get();
            engine::Transform* aim = enemy->fireAim.get();
            if (!rocket || !aim || !rocket->gameObject()->activeInHierarchy()) continue;
            const glm::vec3 at = aim->position();
            t.kind = Kind::Rocket;
            t.minX = at.x - kRocketRadius;
            t.maxX = at.x + kRocketRadius;
            t.minZ = at.z - kRocketRadius;
            t.maxZ = at.z + kRocketRadius;
            t.touchIntact = KnockBackWorth - enemy->attackDamage * VoltWorth;
            t.activeFor = kRocketWindow;
            s.things.push_back(t);
        } else if (auto* field = dynamic_cast<FireworkAreaController*>(b)) {
            engine::BoxCollider* box = field->boxCollider.get();
            // ScoreLane divides by both counts and clamps to count - 1, so a field without plates
            // must not get through.
            if (!box || field->width <= 0 || field->height <= 0) continue;
            const engine::Bounds bounds = box->bounds();
            FireworkField f;
            f.minX = bounds.min().x;
            f.minZ = bounds.min().z;
            f.sizeX = bounds.size().x;
            f.sizeZ = bounds.size().z;
            f.width = field->width;
            f.height = field->height;
            f.fired.resize(static_cast<size_t>(f.width * f.height));
            for (int z = 0; z < f.height; ++z) {
                // Plates are stored row by row: in a field four plates wide, plate x 1, z 2 is at
                // index 9. ScoreLane looks them up with the same formula.
                for (int x = 0; x < f.width; ++x) f.fired[x + z * f.width] = field->HasFired(x, z);
            }
            f.perPlate = 5 * MoneyWorth;
            s.fireworks.push_back(std::move(f));
        }
    }
    return s;
}

// Sums the discounted worth of everything that happens while the squad steers to targetX. The
// order within a step matters: squad, moving obstacles, shots, gun threat, contacts, plates. An
// obstacle shot down in a step is therefore gone before contacts are tested, and the squad passes
// through its place unharmed.
float AutoplayPilot::ScoreLane(const Situation& s, float targetX) {
    const Squad& q = s.squad;
    // Holds what the simulation changes about a thing, so the Situation stays as surveyed for the
    // next lane. offset is added to the surveyed footprint; touched and gone both exclude the
    // thing from later shots and contacts.
    struct State {
        float damage = 0;
        float hitsBroken = 0;
        bool touched = false;
        bool gone = false;
        glm::vec2 offset{0, 0};
        glm::vec2 velocity{0, 0};
    };
    // Only what the squad can reach or shoot within the horizon.
    const float reachZ = q.positionXZ.y + q.forwardSpeed * Horizon +
                         (q.areaWeapon ? q.areaRange : q.bulletRange) + 1;
    std::vector<const Thing*> things;
    for (const Thing& t : s.things) {
        // Drops what lies more than half a unit behind the squad's rear edge or beyond its reach.
        // The test uses surveyed positions, before any movement.
        if (t.maxZ + q.radius < q.positionXZ.y - 0.5f || t.minZ > reachZ) continue;
        things.push_back(&t);
    }
    std::vector<State> st(things.size());
    for (size_t k = 0; k < things.size(); ++k) st[k].velocity = things[k]->velocityXZ;
    std::vector<std::vector<bool>> fired;
    for (const FireworkField& f : s.fireworks) fired.push_back(f.fired);

    std::vector<float> fan = {0};
    // The entries are slopes, sideways units per unit ahead, not angles. The tangent of 20 degrees
    // is about 0.364, so a side bullet is 3.64 units off at a distance of 10. More than three
    // bullets are still modelled as three.
    if (q.bullets >= 3) {
        const float tanA = std::tan(glm::radians(kFanAngleDegrees));
        fan = {-tanA, 0, tanA};
    }
    // Usually a fraction rather than a whole shot: a step of 0.1 with an interval of 0.25 would
    // fire 0.4 shots, so damage and rewards build up evenly.
    const float shotsPerStep = SimStep / q.fireInterval;
    float x = q.positionXZ.x;
    float z = q.positionXZ.y;
    float score = 0;
    float discount = 1;
    const float stepDiscount = std::pow(kDiscountPerSecond, SimStep);
    // Adding 0.5 before the cast rounds to the nearest whole number, so a quotient of 29.999 gives
    // 30 steps, not 29.
    const int steps = static_cast<int>(Horizon / SimStep + 0.5f);

    auto box = [&](size_t k, float& minX, float& maxX, float& minZ, float& maxZ) {
        const Thing& t = *things[k];
        minX = t.minX + st[k].offset.x;
        maxX = t.maxX + st[k].offset.x;
        minZ = t.minZ + st[k].offset.y;
        maxZ = t.maxZ + st[k].offset.y;
    };
    // Pays perHitIntact while the thing stands and breakReward once, in the step that reaches its
    // health. With health 30, damage 10 and 0.4 shots per step, it breaks on the eighth step at
    // 32. The surplus isn't carried over to hitsBroken.
    auto hit = [&](size_t k, float shots) {
        const Thing& t = *things[k];
        State& h = st[k];
        if (h.damage < t.health) {
            score += discount * t.perHitIntact * shots;
            h.damage += q.damage * shots;
            if (h.damage >= t.health) {
                score += discount * t.breakReward;
                if (t.vanishesWhenBroken) h.gone = true;
            }
        } else {
            h.hitsBroken += shots;
        }
    };

    for (int i = 1; i <= steps; ++i) {
        const float t = i * SimStep;
        discount *= stepDiscount;
        // The squad: sideways toward the target (after a frame of reaction), forward at its speed.
        if (t > SimStep) {
            const float maxStep = PlannedSideSpeed * SimStep;
            // Limits the sideways move to maxStep but lands exactly on the target once it is
            // nearer than that, so x doesn't swing around it.
            x += std::clamp(targetX - x, -maxStep, maxStep);
        }
        x = std::clamp(x, -q.boundX, q.boundX);
        z += q.forwardSpeed * SimStep;
        // Moving obstacles turn at their side bounds.
        for (size_t k = 0; k < things.size(); ++k) {
            const Thing& th = *things[k];
            State& m = st[k];
            if (m.velocity == glm::vec2(0, 0)) continue;
            m.offset += m.velocity * SimStep;
            // The centre is compared with the bound, not the edge, so a thing one unit wide with a
            // turnX of 3 reaches out to about 3.5.
            const float cx = (th.minX + th.maxX) * 0.5f + m.offset.x;
            if (cx <= -th.turnX) m.velocity.x = -m.velocity.x;
            if (cx >= th.turnX) m.velocity.x = -m.velocity.x;
        }
        // Shots: each bullet stops at the first standing thing in its way.
        if (q.areaWeapon) {
            for (size_t k = 0; k < things.size(); ++k) {
                if (!things[k]->shootable || st[k].gone || st[k].touched) continue;
                float minX, maxX, minZ, maxZ;
                box(k, minX, maxX, minZ, maxZ);
                // Distance from the squad's centre to the box along x, zero while within its span.
                // With x at 5 and a box from 1 to 3, the three values are -4, 0 and 2, giving 2.
                // The next line does the same for z.
                const float dx = std::max({minX - x, 0.f, x - maxX});
                const float dz = std::max({minZ - z, 0.f, z - maxZ});
                // Everything in range is hit in the same step, with no thing shielding another,
                // unlike the bullets below.
                if (dx * dx + dz * dz <= q.areaRange * q.areaRange) hit(k, shotsPerStep);
            }
        } else {
            for (const float tanA : fan) {
                int best = -1;
                float bestZ = 0;
                for (size_t k = 0; k < things.size(); ++k) {
                    if (!things[k]->shootable || st[k].gone || st[k].touched) continue;
                    float minX, maxX, minZ, maxZ;
                    box(k, minX, maxX, minZ, maxZ);
                    const float ahead = minZ - z;
                    // Measured to the near edge, so a thing the squad has drawn level with can no
                    // longer be shot.
                    if (ahead <= 0 || ahead > q.bulletRange) continue;
                    const float bx = x + tanA * ahead;
                    if (bx < minX - kBulletRadius || bx > maxX + kBulletRadius) continue;
                    // The nearest near edge wins, and on a tie the thing listed first. The others
                    // get nothing from this bullet, which is how a front obstacle shields what
                    // stands behind it.
                    if (best < 0 || minZ < bestZ) {
                        best = static_cast<int>(k);
                        bestZ = minZ;
                    }
                }
                if (best >= 0) hit(static_cast<size_t>(best), shotsPerStep);
            }
        }
        // Guns still standing ahead keep hitting the squad.
        for (size_t k = 0; k < things.size(); ++k) {
            const Thing& th = *things[k];
            // Applies in whatever lane the squad is; only destroying the thing or passing its far
            // edge ends it. That makes lanes which shoot it down early score differently from
            // those that leave it standing.
            if (th.threatPerSecond == 0 || st[k].gone || z > th.maxZ) continue;
            score += discount * th.threatPerSecond * SimStep;
        }
        // Contacts.
        for (size_t k = 0; k < things.size(); ++k) {
            const Thing& th = *things[k];
            State& c = st[k];
            if (c.touched || c.gone || t > th.activeFor) continue;
            float minX, maxX, minZ, maxZ;
            box(k, minX, maxX, minZ, maxZ);
            // The box is grown by the radius on each side, so the squad counts as a square rather
            // than a circle at the corners.
            if (x < minX - q.radius || x > maxX + q.radius || z < minZ - q.radius ||
                z > maxZ + q.radius)
                continue;
            // Areas pay for time spent inside. They aren't marked as touched, so they pay again in
            // each step the squad remains there.
            if (th.perSecondInside > 0) {
                score += discount * th.perSecondInside * SimStep;
                continue;
            }
            // Any other thing pays for contact once per lane, and from then on it no longer takes
            // or blocks shots.
            c.touched = true;
            if (c.damage < th.health) {
                score += discount * th.touchIntact;
            } else {
                // Hits after the break count only up to the cap. A touchBroken of 10 with 4.5
                // hits, a cap of 3 and 2 per hit gives 10 + 3 * 2 = 16.
                score += discount * (th.touchBroken +
                                     std::min(c.hitsBroken, th.maxHitsBroken) * th.perHitBroken);
            }
        }
        // Firework plates fire once, the first time the squad stands on them.
        for (size_t f = 0; f < s.fireworks.size(); ++f) {
            const FireworkField& field = s.fireworks[f];
            if (x < field.minX || x > field.minX + field.sizeX || z < field.minZ ||
                z > field.minZ + field.sizeZ)
                continue;
            // Divides the offset into the field by the width of one plate. For a field from x 2, 8
            // units wide with 4 plates, x 5 gives plate 1. The far edge, x 10, would give 4, and
            // the clamp brings it back to 3.
            const int cx = std::clamp(
                static_cast<int>(std::floor((x - field.minX) / (field.sizeX / field.width))), 0,
                field.width - 1);
            const int cz = std::clamp(
                static_cast<int>(std::floor((z - field.minZ) / (field.sizeZ / field.height))), 0,
                field.height - 1);
            const size_t cell = static_cast<size_t>(cx + cz * field.width);
            // fired is this lane's own copy, begun from the plates already fired in the game, so
            // those pay nothing and each other plate pays once per lane.
            if (!fired[f][cell]) {
                fired[f][cell] = true;
                score += discount * field.perPlate;
            }
        }
    }
    // Needless steering costs a little, so equal lanes keep the squad where it is.
    return score - 0.05f * std::abs(targetX - q.positionXZ.x);
}

// Returns the surveyed x and an empty lane list when no squad was found. Otherwise each lane's
// score is kept in the result beside the winner.
AutoplayPilot::Choice AutoplayPilot::ChooseLane(const Situation& s, float previousX) {
    Choice c;
    c.targetX = s.squad.positionXZ.x;
    if (!s.squad.found) return c;
    const float bound = std::max(s.squad.boundX, 0.f);
    const int lanes = 16;
    bool first = true;
    for (int i = 0; i <= lanes; ++i) {
        // Both ends are included, which makes 17 lanes: with a bound of 4 they run from -4 to 4 in
        // steps of 0.5. A bound of 0 puts them all at 0.
        const float x = -bound + 2 * bound * i / lanes;
        float score = ScoreLane(s, x);
        // Favours the lane nearest the previous target, so another one must be better by more than
        // 0.3 to replace it. The limit is half the lane spacing: with a bound of 4 it is 0.25, so
        // a previousX of 1.1 favours lane 1. The small addition absorbs rounding.
        if (std::abs(x - previousX) < bound / lanes + 1e-3f) score += 0.3f;
        c.lanes.push_back({x, score});
        // The first lane is taken whatever its score, as all scores can be negative. After that
        // only a strictly higher one wins, so a tie goes to the lane with the smaller x.
        if (first || score > c.score) {
            c.score = score;
            c.targetX = x;
            first = false;
        }
    }
    return c;
}

}  // namespace game
