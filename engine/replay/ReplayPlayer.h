#pragma once
// Plays a replay in this world: the loop asks NextFrame() for each frame's time and steps the
// world with it; in that frame's phase 1 the player puts the recorded screen in place and
// samples the recorded input (it is the input backend meanwhile), and in its render phase the
// recorded actions run (through onAction). Like the recorder it must be the world's first
// system.
//
//   auto& player = world.GetSystem<ReplayPlayer>();      // before any other system
//   player.Begin(replay);
//   while (player.HasNextFrame()) world.Step(player.NextFrame());
#include <functional>
#include <memory>

#include "engine/core/World.h"
#include "engine/replay/Replay.h"

namespace engine {

class ReplayPlayer : public WorldSystem {
public:
    ~ReplayPlayer() override;

    // Plays `replay` from its first frame: installs the player's input backend and the screen.
    void Begin(std::shared_ptr<const Replay> replay);
    bool HasNextFrame() const;
    // The next frame's time; the next World::Step plays that frame.
    float NextFrame();
    size_t framesPlayed() const { return _next; }
    size_t frameCount() const { return _replay ? _replay->frames.size() : 0; }

    // Runs a recorded action (a debug console button) in its frame's render phase.
    std::function<void(const ReplayAction&)> onAction;

    void OnInput() override;
    void OnRender() override;

    // The recorded events of the frame being played, for the backend (once per frame).
    void TakeEvents(std::vector<InputEvent>& out);

private:
    const ReplayFrame* Playing() const;
    void ApplyScreen() const;

    std::shared_ptr<const Replay> _replay;
    size_t _next = 0;         // frames handed out by NextFrame
    size_t _eventsTaken = 0;  // the frame whose events went to Input (1-based, 0 none)
    size_t _screenIndex = 0;  // 0: the header's; else screens[_screenIndex - 1]
    class Backend;
    Backend* _backend = nullptr;  // owned by Input while installed
};

}  // namespace engine
