#pragma once
// The levels a run plays, whoever plays them (a player, the bot, a replay of either): one
// record per level from the start tap to its end, told by the game's watch events and read off
// the squad and the money at each end of frame. A record stays open a moment after its level
// ends, for the money still in flight; it closes then, or at once when the game moves on
// sooner (a quick continue, a restart, a new level). A level left without a result (restarted
// from the settings) closes as lost.
//
// Each record goes to the run report when there is one, and to onClosed.
#include <chrono>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/World.h"
#include "game/flow/GameState.h"

namespace game {

class LevelLog : public engine::WorldSystem {
public:
    // Money still in flight lands within this after the level ends (unscaled seconds).
    static constexpr float kSettleTime = 1.0f;

    struct Record {
        int index = 0;   // the saved level index it was played at
        int number = 0;  // the level number shown to the player
        bool won = false;
        float seconds = 0;  // from the start tap to the end of the level (unscaled time)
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

    // This world's log, made (and watching) on first use.
    static LevelLog& Get();
    static LevelLog* Find();
    ~LevelLog() override;

    const std::vector<Record>& levels() const { return _levels; }
    // A level's record is open: from the start tap until it closes.
    bool open() const { return _open; }
    // The level is being played: its record is open and it has not ended.
    bool playing() const { return _open && !_ended; }
    // When the open level started (unscaled time).
    float levelStart() const { return _levelStart; }
    // Gives up on the level being played as lost on time (the bot does, after a long while):
    // its record closes now.
    void TimeOut(float now);

    std::function<void(const Record&)> onClosed;

    void OnEndOfFrame() override;

private:
    void OnStateChanged(GameState from, GameState to, float now);
    void Open(float now);
    void End(bool won, float now);
    void Close();
    void Follow();

    engine::SubscriptionId _stateWatch, _ballWatch, _hitWatch, _fillDoorWatch;
    std::vector<std::pair<GameState, GameState>> _stateChanges;
    std::vector<Record> _levels;
    bool _open = false;
    bool _ended = false;
    Record _current;
    float _levelStart = 0;
    float _endedAt = 0;
    std::chrono::steady_clock::time_point _wallStart;
    float _lastMoney = 0;
    float _furthestZ = 0;
    float _blockedFor = 0;
};

}  // namespace game
