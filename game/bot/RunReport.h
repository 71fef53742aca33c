#pragma once
// What a run did, for the --report file: every game-state change and every publisher notice
// with its time (seconds of unscaled time since start), the levels played (the LevelLog's
// records, whoever played them), and the money at the end. Per-frame figures are kept as
// per-level summaries and whole-run distributions (FrameStats), so a run of thousands of
// levels stays small.
//   {"stateChanges": [{"t": 4.0, "from": "Loading", "to": "Menu"}],
//    "sdk": [{"t": 9.1, "kind": "levelStarted", "level": 1}],
//    "levels": [{"index": 0, "number": 1, "result": "win", "seconds": 41.2, "wallSeconds": 0.1,
//                "moneyEarned": 130, "voltagePeak": 85, "ballCount": 2, "fillDoorsOpened": 1,
//                "hitsTaken": 3, "longestBlockedSeconds": 1.6, "simMsMedian": 0.04,
//                "simMsP99": 0.2}],
//    "rssMBByLevel": [36.1, 36.2],   (resident memory at the end of each level, in MB)
//    "money": 100,
//    "frame": {"count", "simMsMedian", "simMsP99", "allocationsPerFrameSteady", "renderMsMedian"},
//    "rssPeakMB": 80, "levelLoadMsMax": 3.1}
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/FrameStats.h"
#include "engine/core/Event.h"
#include "engine/core/World.h"
#include "game/flow/GameState.h"

namespace game {

class RunReport : public engine::WorldSystem {
public:
    ~RunReport() override;

    struct StateChange {
        float t;
        GameState from;
        GameState to;
    };
    struct SdkNotice {
        float t;
        std::string kind;
        int level;
    };
    // One level played.
    struct LevelEntry {
        int index;
        int number;
        std::string result;  // "win" or "fail"
        float seconds;
        float wallSeconds;
        float moneyEarned;
        float voltagePeak;
        // Balance: electric balls started, fill doors opened, hits taken, and the longest
        // stretch of game time without forward progress.
        int ballCount;
        int fillDoorsOpened;
        int hitsTaken;
        float longestBlockedSeconds;
        // Over the level's own frames, filled in by AddLevel.
        std::optional<double> simMsMedian;
        std::optional<double> simMsP99;
    };

    // Starts recording in the current world (and the world's LevelLog with it).
    static RunReport& Begin();

    const std::vector<StateChange>& stateChanges() const { return _stateChanges; }
    const std::vector<SdkNotice>& sdk() const { return _sdk; }
    const std::vector<LevelEntry>& levels() const { return _levels; }
    // The resident memory at the end of each level of levels(). Kept beside the levels, not in
    // them: it depends on the machine, and two runs that played the same compare equal.
    const std::vector<float>& rssMBByLevel() const { return _rssMBByLevel; }
    // A level starts: its frames are the ones from here to AddLevel.
    void BeginLevel() { _frameStats.BeginSegment(); }
    void AddLevel(LevelEntry entry);
    // Frame timing, allocations, memory and level loads (the run's loop feeds it).
    engine::FrameStats& frameStats() { return _frameStats; }
    void SetRenderMsMedian(float ms) { _renderMsMedian = ms; }

    std::string ToJson() const;
    // What the run came to: the parts of the report that a replay of the run reaches again
    // exactly (the levels without their wall-clock and timing figures, the state changes, the
    // publisher notices, the money), the parts compare_report compares.
    nlohmann::json Outcome() const;
    // The parts ("levels", "money", "stateChanges", "sdk") in which two outcomes differ.
    static std::vector<std::string> OutcomeDifferences(const nlohmann::json& recorded,
                                                       const nlohmann::json& replayed);
    // Writes ToJson() to the file; false with the reason when it cannot be written.
    bool Write(const std::string& path, std::string* error = nullptr) const;

    void OnEndOfFrame() override { CollectNotices(); }

private:
    void CollectNotices();
    nlohmann::json Report() const;

    std::vector<StateChange> _stateChanges;
    std::vector<SdkNotice> _sdk;
    std::vector<LevelEntry> _levels;
    std::vector<float> _rssMBByLevel;
    engine::FrameStats _frameStats;
    std::optional<float> _renderMsMedian;
    size_t _noticesSeen = 0;
    // Subscriptions to the game's watch events, removed with the report.
    engine::SubscriptionId _stateWatch;
    engine::SubscriptionId _loadWatch;
};

}  // namespace game
