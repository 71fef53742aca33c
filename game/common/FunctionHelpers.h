#pragma once
// Number and money texts, shared waits, data-asset copies and a particle loop switch.
//
// Number texts follow the game's fixed patterns: a float is first taken to 7 significant digits
// (what a 32-bit float holds), then rounded half away from zero at the last decimal shown;
// optional decimals drop trailing zeros. The decimal separator is always '.'.
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class FunctionHelpers {
public:
    // The money text of the whole game (counter, prices, voltage label): AbbreviateNumber.
    static std::string ToMoney(float value);
    // Below 1000 the number with at most one decimal; above, the quotient by the largest key
    // reached with its letter: 1.2K, 14K (half to even from 10 on), 2.5M, 1q, 2Q.
    static std::string AbbreviateNumber(float number);

    // "#0.#" / "0.#" (maxDecimals 1) and "0.##" (maxDecimals 2).
    static std::string FormatNumber(float value, int maxDecimals);
    // "F0": a whole number, halves away from zero.
    static std::string FormatWhole(float value);

    // One wait object per duration (scaled seconds), shared by every routine that asks for it.
    static const engine::WaitSeconds& GetWait(float time);

    // An independent copy of a data asset under the source's name, sharing its references to
    // other assets. A missing source logs an error and gives a new asset with default values.
    template <class T>
    static T* Clone(const T* asset) {
        engine::World& world = engine::World::Current();
        if (!engine::IsAlive(asset)) {
            engine::Log::Error("{} asset is missing: a default {} object is returned instead",
                               T::StaticType().name, T::StaticType().name);
            return static_cast<T*>(world.CreateAsset(T::StaticType()));
        }
        return static_cast<T*>(world.CloneAsset(asset));
    }

    static void SetParticleLoop(engine::ParticleSystem* particleSystem, bool isLoop);

    static constexpr float abbrevationKeys[6] = {1000.f, 1000000.f, 1000000000.f,
                                                 1e12f,  1e15f,     1e18f};
    static constexpr char abbrevationValues[6] = {'K', 'M', 'B', 'T', 'q', 'Q'};
};

}  // namespace game
