#include "game/bot/AutoplayPilot.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <utility>

namespace game {

namespace {

using Thing = TrackSurvey::Thing;

constexpr float kBulletRadius = 0.15f;
constexpr float kFanAngleDegrees = 20;  // the triple shot's side bullets
constexpr float kDiscountPerSecond = 0.85f;

// Runs the horizon forward for one lane after another. What can matter is worked out once for
// all lanes, since the squad's forward path is the same in each: the things within reach, the
// ones that move, the ones bullets stop at, and the ones the squad can run into before the
// horizon ends. Every bullet stops at the first standing thing in its way.
class LaneSim {
public:
    explicit LaneSim(const TrackSurvey::Situation& s) : _s(s), _q(s.squad) {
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
            const TrackSurvey::FireworkField& field = s.fireworks[f];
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
            const TrackSurvey::FireworkField& field = _s.fireworks[f];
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

    const TrackSurvey::Situation& _s;
    const TrackSurvey::Squad& _q;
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
