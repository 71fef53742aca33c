#pragma once
// The autoplay bot. It plays through the same input path as a player: taps go through the
// scripted pointer and the UI event system (start, the upgrade cards it can afford, continue or
// restart, tutorial buttons), and steering is a held pointer dragged sideways, which the game's
// InputHandler turns into the swerve delta with its own dead zone. What to steer to comes from
// AutoplayPilot's choice of lane on TrackSurvey's reading of the track ahead, every other frame.
//
// The levels it plays are in the world's LevelLog (which hands each to the run report); with
// Options::levels set the bot stops after that many and reports finished().
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInputBackend.h"
#include "game/bot/AutoplayPilot.h"
#include "game/bot/LevelLog.h"
#include "game/flow/GameState.h"

namespace engine {
class Button;
}

namespace game {

class InputHandler;
class UpgradesPanel;

class Autoplay : public engine::WorldSystem {
public:
    // How long a screen is shown before the bot taps, and the least time between two taps
    // (real seconds).
    static constexpr float kReactionTime = 0.5f;
    static constexpr float kTapInterval = 0.4f;
    // Money still in flight lands within this after the level ends; the bot waits for it.
    static constexpr float kSettleTime = LevelLog::kSettleTime;
    // Cards bought on one screen at most: a save with vast money (or a card that will not
    // sell) must not keep the bot buying instead of playing.
    static constexpr int kMaxBuysPerVisit = 3;

    struct Options {
        // Stop after this many levels played; 0 plays on forever.
        int levels = 0;
        // A level still running after this many seconds counts as lost and is restarted.
        float maxLevelSeconds = 300;
        // One line per level played on stdout.
        bool printLines = false;
    };

    using LevelResult = LevelLog::Record;

    // Installs the scripted pointer and the bot in the current world.
    static Autoplay& Install(Options options);
    static Autoplay& Install() { return Install(Options{}); }

    int taps() const { return _taps; }
    // The levels played so far (the world's LevelLog).
    const std::vector<LevelResult>& levels() const;
    // The wanted number of levels has been played; the bot taps nothing more.
    bool finished() const { return _finished; }
    // Called once when finished() becomes true, and for every level played as its record closes
    // (Options::printLines prints it then).
    std::function<void()> onFinished;
    std::function<void(const LevelResult&)> onLevel;
    // Where the bot is steering the squad to (world x), and the pilot's last look at the track.
    float targetX() const { return _targetX; }
    const AutoplayPilot::Situation& situation() const { return _situation; }

    // "Level 3: win in 41.2 s, money +130, voltage peak 85, balls 2, fill doors 1, hits 3,
    // blocked 1.6 s"
    static std::string Describe(const LevelResult& r);

    ~Autoplay() override;
    void OnEndOfFrame() override;

private:
    void OnStateChanged(GameState from, GameState to, float now);
    bool ReadyToTap(float now) const;
    // Presses and releases at the button's centre; false when it cannot be tapped now.
    bool TapButton(engine::Button* button, float now);
    bool BuyCard(UpgradesPanel* panel, float now);
    bool TapTutorialButton(float now);
    void Drive(float now);
    void Steer(float targetX);
    void ReleasePointer();
    void OnLevelClosed(const LevelResult& record);
    // Done with the level whose screen is up: with the wanted number played, finished (true).
    bool LevelDone();

    Options _options;
    engine::ScriptedInputBackend* _script = nullptr;
    // State changes heard from the game since the last end of frame, handled there in order.
    engine::SubscriptionId _stateWatch;
    std::vector<std::pair<GameState, GameState>> _stateChanges;
    float _stateSince = 0;
    float _lastTap = -1000;
    int _taps = 0;

    // The pointer held for steering.
    bool _pressed = false;
    glm::vec2 _pointer{0, 0};
    int _frame = 0;
    float _targetX = 0;
    AutoplayPilot::Situation _situation;
    TrackIndex _track;
    engine::Handle<InputHandler> _input;
    float _tutorialSeen = -1;
    // Forward progress, to notice a squad held in place.
    float _progressZ = 0;
    float _progressSince = 0;
    float _unstickUntil = -1;
    float _unstickX = 0;

    LevelLog* _log = nullptr;
    bool _restarting = false;
    int _buysThisVisit = 0;
    bool _finished = false;
};

}  // namespace game
