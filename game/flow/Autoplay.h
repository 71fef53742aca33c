#pragma once
// The autoplay bot, first form: taps the start button once the menu is up, and continue on the
// success screen, through the scripted pointer and the UI event system like a player would.
#include "engine/core/World.h"
#include "engine/input/ScriptedInputBackend.h"

namespace engine {
class Button;
}

namespace game {

class Autoplay : public engine::WorldSystem {
public:
    // How long a screen is shown before the bot taps (real seconds).
    static constexpr float kReactionTime = 0.5f;

    // Installs the scripted pointer and the bot in the current world.
    static Autoplay& Install();

    int taps() const { return _taps; }

    void OnEndOfFrame() override;

private:
    void TapButton(engine::Button* button);

    engine::ScriptedInputBackend* _script = nullptr;
    int _watchedState = -1;
    float _stateSince = 0;
    float _lastTap = -1000;
    int _taps = 0;
};

}  // namespace game
