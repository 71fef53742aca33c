#pragma once
// Money that the track pays (money doors, stickmen, prizes, firework plates): each payout flies
// as a coin to the money counter and is credited when it lands. A positive payout is first
// multiplied by the Income upgrade's value; a negative one (a red money door) is paid as it is.
#include <glm/vec3.hpp>

namespace game {

class TrackMoney {
public:
    // What a payout of `amount` brings with the current Income level (1 when there are no
    // upgrades, as in a squad on its own in a tool).
    static float Payout(float amount);
    // Sends Payout(amount) from `worldPosition` to the money counter.
    static void Pay(float amount, const glm::vec3& worldPosition);
};

}  // namespace game
