#pragma once
// The bot's judgement on the track: given what TrackSurvey read, ChooseLane() tries every
// sideways position the squad could steer to, runs the next few seconds forward for each
// (where the squad would be, which things its bullets would hit first and how far that gets
// them, what it would run into) and keeps the position worth the most.
#include <glm/vec2.hpp>
#include <vector>

#include "game/bot/TrackSurvey.h"

namespace game {

class AutoplayPilot {
public:
    using Situation = TrackSurvey::Situation;

    struct Choice {
        float targetX = 0;
        float score = 0;
        // Every lane tried: (x, score).
        std::vector<glm::vec2> lanes;
    };

    // How far ahead in time lanes are tried, and the step of that look-ahead.
    static constexpr float Horizon = 3.5f;
    static constexpr float SimStep = 0.05f;
    // Sideways speed the bot plans with (units per second); the steering holds it.
    static constexpr float PlannedSideSpeed = 7;

    // The best lane; `previousX` (the last target) gets a small bonus so the bot does not
    // dither between two equal lanes.
    static Choice ChooseLane(const Situation& s, float previousX);
    // Worth of steering to `targetX` over the horizon.
    static float ScoreLane(const Situation& s, float targetX);
};

}  // namespace game
