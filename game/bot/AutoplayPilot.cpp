#include "game/bot/AutoplayPilot.h"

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
using TrackKind = TrackObjectKind::Kind;

constexpr float kBulletRadius = 0.15f;
constexpr float kFanAngleDegrees = 20;  // the triple shot's side bullets
constexpr float kDiscountPerSecond = 0.85f;
// A rocket's landing zone: the blast hurts within one unit of it, plus a margin.
constexpr float kRocketRadius = 1.1f;
constexpr float kRocketWindow = 1.5f;

// A live, enabled collider's footprint; false when the thing takes no contacts now.
bool Footprint(const engine::Collider* c, Thing& t) {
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

void SurveySquad(const BulletController* bullet, AutoplayPilot::Squad& q) {
    PlayerController* pc = PlayerController::Instance();
    if (!pc) return;
    q.found = true;
    const glm::vec3 p = pc->transform()->position();
    q.positionXZ = {p.x, p.z};
    if (auto* cc = pc->GetComponent<engine::CharacterController>()) q.radius = cc->radius();
    if (PlayerLinearMovement* mv = pc->movement.get()) {
        q.boundX = mv->boundX;
        q.horizontalSpeed = mv->horizontalSpeed;
        q.forwardSpeed = mv->enabled() ? mv->GetForwardSpeed() : 0;
    }
    q.voltage = pc->totalVoltage();
    ElectricCharacterController* form = pc->currentCharacterController();
    WeaponHandler* handler = form ? form->weaponHandler.get() : nullptr;
    IWeapon* weapon = handler ? handler->currentActiveWeapon() : nullptr;
    if (auto* gun = dynamic_cast<WeaponWithBulletController*>(weapon)) {
        const float bulletSpeed = bullet ? bullet->bulletSpeed() : 100;
        q.damage = gun->damage;
        q.fireInterval = std::max(gun->fireRate, WeaponWithBulletController::MinFireRate);
        q.bulletRange = gun->bulletDistance * bulletSpeed;
        q.bullets = gun->numOfBullet();
        q.tripleBullet = gun->numOfBullet() >= 3;
    } else if (auto* ball = dynamic_cast<ElectricBallWeaponController*>(weapon)) {
        q.damage = ball->damage;
        q.fireInterval = std::max(ball->fireRate, 0.05f);
        q.areaWeapon = true;
        q.areaRange = ball->damageRange;
    }
}

// The kinds of track object the survey turns into things; the squad it finds on its own.
bool Surveyed(TrackKind kind) {
    switch (kind) {
        case TrackKind::Door:
        case TrackKind::ArmedObstacle:
        case TrackKind::Stickman:
        case TrackKind::ObstacleWithHealth:
        case TrackKind::Obstacle:
        case TrackKind::VoltageArea:
        case TrackKind::VoltageClock:
        case TrackKind::Battery:
        case TrackKind::FillDoorGroup:
        case TrackKind::Prize:
        case TrackKind::WarzoneEnemy:
        case TrackKind::Fireworks:
            return true;
        default:
            return false;
    }
}

// The charge a fill door group will have once the batteries already sent to the pallet arrive.
float ProjectedCharge(const ElectricFillDoorController& group,
                      const std::vector<FillableElectric*>& batteries) {
    float total = group.totalElectric();
    const float groupZ = group.transform()->position().z;
    for (const FillableElectric* b : batteries) {
        if (!b->IsInteractable() && b->transform()->position().z < groupZ) total += b->filledValue;
    }
    return total;
}

}  // namespace

void AutoplayPilot::TrackIndex::Refresh(engine::World& world) {
    if (_world == &world && _madeCount == engine::ObjectTable::MadeCount()) return;
    _world = &world;
    _madeCount = engine::ObjectTable::MadeCount();
    ++_rebuilds;
    _entries.clear();
    _bullet = nullptr;
    // Sorted as a tree walk meets them, so the survey lists things in the order it always did.
    for (engine::Behaviour* b : world.FindObjectsOfType<engine::Behaviour>(true)) {
        if (!_bullet && dynamic_cast<BulletController*>(b)) _bullet = b;
        const TrackKind kind = TrackObjectKind::Classify(*b);
        if (Surveyed(kind)) _entries.push_back({kind, b});
    }
}

BulletController* AutoplayPilot::TrackIndex::bullet() const {
    return static_cast<BulletController*>(_bullet.get());
}

AutoplayPilot::Situation AutoplayPilot::Survey(engine::World& world, TrackIndex& index) {
    Situation s;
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
        if (!engine::IsAlive(b) || !engine::IsAlive(b->gameObject()) ||
            !b->gameObject()->activeInHierarchy())
            continue;
        live.emplace_back(e.kind, b);
        if (e.kind == TrackKind::Battery) batteries.push_back(static_cast<FillableElectric*>(b));
        if (e.kind == TrackKind::FillDoorGroup)
            groups.push_back(static_cast<ElectricFillDoorController*>(b));
    }
    // Charge in a battery is worth voltage only when a fill door group lies ahead of it.
    auto chargeWorth = [&](float z) {
        for (const ElectricFillDoorController* g : groups) {
            if (g->transform()->position().z > z) return VoltWorth * 3;
        }
        return 0.05f;
    };

    const Squad& q = s.squad;
    for (const auto& [kind, b] : live) {
        Thing t;
        t.source = b->gameObject();
        switch (kind) {
            case TrackKind::Door: {
                auto* door = static_cast<DoorController*>(b);
                if (!Footprint(door->doorCollider(), t)) continue;
                t.shootable = true;
                const float w = DoorPointWorth(door->doorType);
                if (door->doorType == DoorController::DoorType::TripleBullet) {
                    t.touchBroken = q.tripleBullet ? 0.5f : 8;
                } else {
                    t.touchBroken = w * door->doorValue;
                    t.perHitBroken = w * door->doorChangeValue;
                    if (door->doorChangeValue > 0) {
                        t.maxHitsBroken =
                            std::max(0.f, (DoorController::MAX_DOOR_VALUE - door->doorValue) /
                                              door->doorChangeValue);
                    }
                }
                if (door->isLocked) {
                    t.kind = Kind::LockedDoor;
                    t.health = door->currentLockHealth();
                    t.touchIntact = KnockBackWorth - DoorController::LockedDoorDamage * VoltWorth;
                } else {
                    t.kind = Kind::Door;
                    t.health = 0;
                }
                s.things.push_back(t);
                break;
            }
            case TrackKind::ArmedObstacle:
            case TrackKind::Stickman:
            case TrackKind::ObstacleWithHealth: {
                auto* obstacle = static_cast<ObstacleWithHealth*>(b);
                const HealthSystem* health = obstacle->GetComponent<HealthSystem>();
                if (!health || health->isDeath) continue;
                if (!Footprint(obstacle->GetComponent<engine::Collider>(), t)) continue;
                t.kind = Kind::Obstacle;
                t.shootable = true;
                t.health = health->currentHealth;
                t.touchIntact = KnockBackWorth - obstacle->collisionDamage * VoltWorth;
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
                    t.turnX = mover->boundX;
                }
                s.things.push_back(t);
                break;
            }
            case TrackKind::Obstacle: {
                auto* rock = static_cast<ObstacleBase*>(b);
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
                break;
            }
            case TrackKind::VoltageArea: {
                auto* area = static_cast<VoltageAreaController*>(b);
                if (!Footprint(area->GetComponent<engine::Collider>(), t)) continue;
                t.kind = Kind::VoltageArea;
                t.perSecondInside =
                    VoltWorth * area->increaseValue / std::max(area->increaseDelay, 0.05f);
                s.things.push_back(t);
                break;
            }
            case TrackKind::VoltageClock: {
                auto* clock = static_cast<VoltageClockController*>(b);
                if (!Footprint(clock->GetComponent<engine::Collider>(), t)) continue;
                t.kind = Kind::VoltageClock;
                t.shootable = true;
                t.perHitIntact = VoltWorth * clock->increaseValue;
                s.things.push_back(t);
                break;
            }
            case TrackKind::Battery: {
                auto* battery = static_cast<FillableElectric*>(b);
                if (!battery->IsInteractable()) continue;
                const float z = battery->transform()->position().z;
                const float worth = chargeWorth(z);
                if (Footprint(battery->GetComponent<engine::Collider>(), t)) {
                    t.kind = Kind::Battery;
                    t.shootable = true;
                    t.health = std::max(0.f, battery->maxFilledValue - battery->filledValue);
                    t.perHitIntact = worth * q.damage;
                    s.things.push_back(t);
                }
                engine::GameObject* pickUp = battery->sendPaletTriggerObject.get();
                Thing p;
                p.source = t.source;
                if (pickUp && Footprint(pickUp->GetComponent<engine::Collider>(), p)) {
                    p.kind = Kind::BatteryPickUp;
                    p.touchIntact = worth * battery->filledValue + 1;
                    s.things.push_back(p);
                }
                break;
            }
            case TrackKind::FillDoorGroup: {
                auto* group = static_cast<ElectricFillDoorController*>(b);
                const float charge = ProjectedCharge(*group, batteries);
                for (const auto& h : group->fillableDoors()) {
                    FillableDoorController* d = h.get();
                    if (!d || !d->gameObject()->activeInHierarchy()) continue;
                    if (!d->isOpen() && charge < d->maxDoorValue()) continue;
                    Thing fd;
                    fd.source = d->gameObject();
                    auto* c = d->GetComponent<engine::Collider>();
                    if (!c) continue;
                    const engine::Bounds bounds = c->bounds();
                    fd.minX = bounds.min().x;
                    fd.maxX = bounds.max().x;
                    fd.minZ = bounds.min().z;
                    fd.maxZ = bounds.max().z;
                    fd.kind = Kind::FillDoor;
                    fd.touchIntact = VoltWorth * d->maxDoorValue();
                    s.things.push_back(fd);
                }
                break;
            }
            case TrackKind::Prize: {
                auto* prize = static_cast<FinalBreakableObjectController*>(b);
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
                break;
            }
            case TrackKind::WarzoneEnemy: {
                auto* enemy = static_cast<WarzoneEnemyController*>(b);
                // The monster keeps its distance ahead of the squad: shoot it down, never touch it.
                const HealthSystem* health = enemy->GetComponent<HealthSystem>();
                Thing m;
                m.source = t.source;
                if (health && !health->isDeath &&
                    Footprint(enemy->GetComponent<engine::Collider>(), m)) {
                    m.kind = Kind::Obstacle;
                    m.shootable = true;
                    m.health = health->currentHealth;
                    m.perHitIntact = 1.5f;
                    m.breakReward = 10;
                    m.vanishesWhenBroken = true;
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
                break;
            }
            case TrackKind::Fireworks: {
                auto* field = static_cast<FireworkAreaController*>(b);
                engine::BoxCollider* box = field->boxCollider.get();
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
                    for (int x = 0; x < f.width; ++x)
                        f.fired[x + z * f.width] = field->HasFired(x, z);
                }
                f.perPlate = 5 * MoneyWorth;
                s.fireworks.push_back(std::move(f));
                break;
            }
            default:  // the index holds only the kinds above
                break;
        }
    }
    return s;
}

namespace {

// Runs the horizon forward for one lane after another. What can matter is worked out once for
// all lanes, since the squad's forward path is the same in each: the things within reach, the
// ones that move, the ones bullets stop at, and the ones the squad can run into before the
// horizon ends. Every bullet stops at the first standing thing in its way.
class LaneSim {
public:
    explicit LaneSim(const AutoplayPilot::Situation& s) : _s(s), _q(s.squad) {
        using P = AutoplayPilot;
        const float z0 = _q.positionXZ.y;
        const float reachZ =
            z0 + _q.forwardSpeed * P::Horizon + (_q.areaWeapon ? _q.areaRange : _q.bulletRange) + 1;
        for (const Thing& t : s.things) {
            if (t.maxZ + _q.radius < z0 - 0.5f || t.minZ > reachZ) continue;
            _things.push_back(&t);
        }
        _steps = static_cast<int>(P::Horizon / P::SimStep + 0.5f);
        // Where the squad is after the first and the last step, with a unit to spare.
        const float firstZ = z0 + _q.forwardSpeed * P::SimStep - 1;
        const float lastZ = z0 + _q.forwardSpeed * P::SimStep * static_cast<float>(_steps) + 1;
        for (size_t k = 0; k < _things.size(); ++k) {
            const Thing& t = *_things[k];
            const bool moves = t.velocityXZ != glm::vec2(0, 0);
            if (moves) _movers.push_back(k);
            if (t.shootable) {
                _shootable.push_back(k);
                (moves ? _movingTargets : _standingTargets).push_back(k);
            }
            if (t.threatPerSecond != 0) _threats.push_back(k);
            if (moves || (t.minZ - _q.radius <= lastZ && t.maxZ + _q.radius >= firstZ))
                _touchable.push_back(k);
        }
        for (size_t f = 0; f < s.fireworks.size(); ++f) {
            const AutoplayPilot::FireworkField& field = s.fireworks[f];
            if (field.minZ <= lastZ && field.minZ + field.sizeZ >= firstZ) _fields.push_back(f);
        }
        // Nearest first, so a bullet's first standing thing ends its search.
        std::sort(_standingTargets.begin(), _standingTargets.end(), [&](size_t a, size_t b) {
            const float za = _things[a]->minZ, zb = _things[b]->minZ;
            return za != zb ? za < zb : a < b;
        });
        _state.resize(_things.size());
        _flags.resize(_things.size());
        for (const Thing* t : _things) _startBox.push_back({t->minX, t->maxX, t->minZ, t->maxZ});
        if (_q.bullets >= 3) {
            const float tanA = std::tan(glm::radians(kFanAngleDegrees));
            _fan[0] = -tanA;
            _fan[1] = 0;
            _fan[2] = tanA;
            _fanSize = 3;
        }
    }

    float Score(float targetX) {
        using P = AutoplayPilot;
        // Needless steering costs a little, so equal lanes keep the squad where it is.
        const float steering = -0.05f * std::abs(targetX - _q.positionXZ.x);
        if (_things.empty() && _fields.empty()) return steering;  // nothing to win or lose
        for (size_t k = 0; k < _things.size(); ++k)
            _state[k] = State{.velocity = _things[k]->velocityXZ};
        _box = _startBox;
        std::fill(_flags.begin(), _flags.end(), uint8_t{0});
        _firedNow.clear();
        _passedTargets = 0;
        const float shotsPerStep = P::SimStep / _q.fireInterval;
        const float stepDiscount = std::pow(kDiscountPerSecond, P::SimStep);
        _x = _q.positionXZ.x;
        _z = _q.positionXZ.y;
        _score = 0;
        _discount = 1;

        for (int i = 1; i <= _steps; ++i) {
            const float t = i * P::SimStep;
            _discount *= stepDiscount;
            // The squad: sideways toward the target (after a frame of reaction), forward.
            if (t > P::SimStep) {
                const float maxStep = P::PlannedSideSpeed * P::SimStep;
                _x += std::clamp(targetX - _x, -maxStep, maxStep);
            }
            _x = std::clamp(_x, -_q.boundX, _q.boundX);
            _z += _q.forwardSpeed * P::SimStep;
            MoveObstacles();
            Shoot(shotsPerStep);
            // Guns still standing ahead keep hitting the squad.
            for (const size_t k : _threats) {
                const Thing& th = *_things[k];
                if ((_flags[k] & Gone) || _z > th.maxZ) continue;
                _score += _discount * th.threatPerSecond * P::SimStep;
            }
            Touch(t);
            FirePlates();
        }
        return _score + steering;
    }

private:
    struct State {
        float damage = 0;
        float hitsBroken = 0;
        glm::vec2 offset{0, 0};
        glm::vec2 velocity{0, 0};
    };
    struct Box {
        float minX, maxX, minZ, maxZ;
    };
    // Per thing, in arrays of their own: the loops of every step read only these.
    enum : uint8_t { Gone = 1, Touched = 2 };

    const Box& BoxOf(size_t k) const { return _box[k]; }
    bool Targetable(size_t k) const { return _flags[k] == 0; }
    // Whether the bullet along `tanA` would meet a thing with box `b`.
    bool Meets(const Box& b, float tanA) const {
        const float ahead = b.minZ - _z;
        if (ahead <= 0 || ahead > _q.bulletRange) return false;
        const float bx = _x + tanA * ahead;
        return bx >= b.minX - kBulletRadius && bx <= b.maxX + kBulletRadius;
    }
    // The nearest thing the bullet along `tanA` meets, -1 when none; of two as near, the one
    // listed first.
    int FirstMet(float tanA) const {
        int best = -1;
        float bestZ = 0;
        for (size_t i = _passedTargets; i < _standingTargets.size(); ++i) {
            const size_t k = _standingTargets[i];
            const Box& b = BoxOf(k);
            if (b.minZ - _z > _q.bulletRange) break;
            if (!Targetable(k) || !Meets(b, tanA)) continue;
            best = static_cast<int>(k);
            bestZ = b.minZ;
            break;
        }
        for (const size_t k : _movingTargets) {
            if (!Targetable(k)) continue;
            const Box& b = BoxOf(k);
            if (!Meets(b, tanA)) continue;
            if (best < 0 || b.minZ < bestZ || (b.minZ == bestZ && static_cast<int>(k) < best)) {
                best = static_cast<int>(k);
                bestZ = b.minZ;
            }
        }
        return best;
    }

    void Hit(size_t k, float shots) {
        const Thing& t = *_things[k];
        State& h = _state[k];
        if (h.damage < t.health) {
            _score += _discount * t.perHitIntact * shots;
            h.damage += _q.damage * shots;
            if (h.damage >= t.health) {
                _score += _discount * t.breakReward;
                if (t.vanishesWhenBroken) _flags[k] |= Gone;
            }
        } else {
            h.hitsBroken += shots;
        }
    }

    // Moving obstacles turn at their side bounds.
    void MoveObstacles() {
        for (const size_t k : _movers) {
            const Thing& th = *_things[k];
            State& m = _state[k];
            m.offset += m.velocity * AutoplayPilot::SimStep;
            _box[k] = Box{th.minX + m.offset.x, th.maxX + m.offset.x, th.minZ + m.offset.y,
                          th.maxZ + m.offset.y};
            const float cx = (th.minX + th.maxX) * 0.5f + m.offset.x;
            if (cx <= -th.turnX) m.velocity.x = -m.velocity.x;
            if (cx >= th.turnX) m.velocity.x = -m.velocity.x;
        }
    }

    void Shoot(float shots) {
        if (_q.areaWeapon) {
            // The ball strikes everything around it.
            for (const size_t k : _shootable) {
                if (!Targetable(k)) continue;
                const Box& b = BoxOf(k);
                const float dx = std::max({b.minX - _x, 0.f, _x - b.maxX});
                const float dz = std::max({b.minZ - _z, 0.f, _z - b.maxZ});
                if (dx * dx + dz * dz <= _q.areaRange * _q.areaRange) Hit(k, shots);
            }
            return;
        }
        // Standing things the squad has reached the front of are out of its bullets' way.
        while (_passedTargets < _standingTargets.size() &&
               _things[_standingTargets[_passedTargets]]->minZ - _z <= 0)
            ++_passedTargets;
        for (int f = 0; f < _fanSize; ++f) {
            // An earlier bullet of this volley may have broken what this one would meet: it
            // flies on to the next.
            const int target = FirstMet(_fan[f]);
            if (target >= 0) Hit(static_cast<size_t>(target), shots);
        }
    }

    void Touch(float t) {
        const float r = _q.radius;
        for (const size_t k : _touchable) {
            if (_flags[k] != 0) continue;
            const Box& b = BoxOf(k);
            if (_x < b.minX - r || _x > b.maxX + r || _z < b.minZ - r || _z > b.maxZ + r) continue;
            const Thing& th = *_things[k];
            if (t > th.activeFor) continue;
            State& c = _state[k];
            if (th.perSecondInside > 0) {
                _score += _discount * th.perSecondInside * AutoplayPilot::SimStep;
                continue;
            }
            _flags[k] |= Touched;
            if (c.damage < th.health) {
                _score += _discount * th.touchIntact;
            } else {
                _score += _discount * (th.touchBroken +
                                       std::min(c.hitsBroken, th.maxHitsBroken) * th.perHitBroken);
            }
        }
    }

    // Firework plates fire once, the first time the squad stands on them.
    void FirePlates() {
        for (const size_t f : _fields) {
            const AutoplayPilot::FireworkField& field = _s.fireworks[f];
            if (_x < field.minX || _x > field.minX + field.sizeX || _z < field.minZ ||
                _z > field.minZ + field.sizeZ)
                continue;
            const int cx = std::clamp(
                static_cast<int>(std::floor((_x - field.minX) / (field.sizeX / field.width))), 0,
                field.width - 1);
            const int cz = std::clamp(
                static_cast<int>(std::floor((_z - field.minZ) / (field.sizeZ / field.height))), 0,
                field.height - 1);
            const size_t cell = static_cast<size_t>(cx + cz * field.width);
            const std::pair<size_t, size_t> plate{f, cell};
            if (field.fired[cell] ||
                std::find(_firedNow.begin(), _firedNow.end(), plate) != _firedNow.end())
                continue;
            _firedNow.push_back(plate);
            _score += _discount * field.perPlate;
        }
    }

    const AutoplayPilot::Situation& _s;
    const AutoplayPilot::Squad& _q;
    std::vector<const Thing*> _things;
    std::vector<size_t> _movers, _shootable, _threats, _touchable;
    std::vector<size_t> _fields;  // firework fields the squad can stand on before the horizon
    // Things bullets stop at, apart: standing ones nearest first, moving ones as listed.
    std::vector<size_t> _standingTargets, _movingTargets;
    size_t _passedTargets = 0;  // standing targets the squad has reached in this lane
    std::vector<State> _state;
    std::vector<Box> _startBox, _box;                  // where each thing is at the start / now
    std::vector<uint8_t> _flags;                       // Gone, Touched
    std::vector<std::pair<size_t, size_t>> _firedNow;  // (field, cell) fired in this lane
    float _fan[3] = {0, 0, 0};
    int _fanSize = 1;
    int _steps = 0;
    float _x = 0, _z = 0, _score = 0, _discount = 1;
};

}  // namespace

float AutoplayPilot::ScoreLane(const Situation& s, float targetX) {
    return LaneSim(s).Score(targetX);
}

AutoplayPilot::Choice AutoplayPilot::ChooseLane(const Situation& s, float previousX) {
    Choice c;
    c.targetX = s.squad.positionXZ.x;
    if (!s.squad.found) return c;
    const float bound = std::max(s.squad.boundX, 0.f);
    const int lanes = 16;
    LaneSim sim(s);
    bool first = true;
    for (int i = 0; i <= lanes; ++i) {
        const float x = -bound + 2 * bound * i / lanes;
        float score = sim.Score(x);
        if (std::abs(x - previousX) < bound / lanes + 1e-3f) score += 0.3f;
        c.lanes.push_back({x, score});
        if (first || score > c.score) {
            c.score = score;
            c.targetX = x;
            first = false;
        }
    }
    return c;
}

}  // namespace game
