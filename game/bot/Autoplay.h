#pragma once
// The autoplay bot. It plays through the same input path as a player: taps go through the
// scripted pointer and the UI event system (start, the upgrade cards it can afford, continue or
// restart, tutorial buttons), and steering is a held pointer dragged sideways, which the game's
// InputHandler turns into the swerve delta with its own dead zone. What to steer to comes from
// AutoplayPilot's choice of lane on TrackSurvey's reading of the track ahead, every other frame.
//
// Each level played (won or lost) becomes a LevelResult, handed to the run report when there is
// one; with Options::levels set the bot stops after that many and reports finished().
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInputBackend.h"
#include "game/bot/AutoplayPilot.h"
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
    // Money still in flight lands within this after the level ends; the level's record waits.
    static constexpr float kSettleTime = 1.0f;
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

    struct LevelResult {
        int index = 0;   // the saved level index it was played at
        int number = 0;  // the level number shown to the player
        bool won = false;
        float seconds = 0;  // from the start tap to the end of the level (real time)
        // The same stretch on the wall clock: headless play runs far faster than real time.
        float wallSeconds = 0;
        float moneyEarned = 0;
        float voltagePeak = 0;
        bool timedOut = false;
        // How the level played, as the game told it: electric balls started, fill doors opened,
        // hits taken, and the longest stretch of game time in which the squad got no further
        // along the track than it had already been.
        int ballCount = 0;
        int fillDoorsOpened = 0;
        int hitsTaken = 0;
        float longestBlockedSeconds = 0;
    };

    // Installs the scripted pointer and the bot in the current world.
    static Autoplay& Install(Options options);
    static Autoplay& Install() { return Install(Options{}); }

    int taps() const { return _taps; }
    const std::vector<LevelResult>& levels() const { return _levels; }
    // The wanted number of levels has been played; the bot taps nothing more.
    bool finished() const { return _finished; }
    // Called once when finished() becomes true, and for every level played as its record closes.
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
    void CloseLevel(float now);
    // The squad's furthest z so far and how long it has not grown.
    void TrackProgress();

    Options _options;
    engine::ScriptedInputBackend* _script = nullptr;
    // State changes heard from the game since the last end of frame, handled there in order.
    engine::SubscriptionId _stateWatch;
    // The game's balance events, counted into the level being played.
    engine::SubscriptionId _ballWatch;
    engine::SubscriptionId _hitWatch;
    engine::SubscriptionId _fillDoorWatch;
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
    std::chrono::steady_clock::time_point _levelWallStart;
    engine::Handle<InputHandler> _input;
    float _tutorialSeen = -1;
    // Forward progress, to notice a squad held in place.
    float _progressZ = 0;
    float _progressSince = 0;
    float _unstickUntil = -1;
    float _unstickX = 0;

    // The level being played.
    bool _inLevel = false;
    bool _levelEnded = false;
    LevelResult _current;
    float _levelStart = 0;
    float _lastMoney = 0;
    float _furthestZ = 0;
    float _blockedFor = 0;
    bool _restarting = false;
    int _buysThisVisit = 0;
    std::vector<LevelResult> _levels;
    bool _finished = false;
};

}  // namespace game
