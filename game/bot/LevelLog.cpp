/*
 * Keeps one record per level, from the start tap until its money has settled. Watchers queue state
 * changes and count balls, hits and fill doors as they happen; the end of each frame then works
 * through the queue, adds up income and follows the squad. A finish fixes the result and the
 * times, but the record stays open for kSettleTime unless the game moves on sooner. Closing stores
 * it, passes it to the run report if there is one, and calls onClosed.
 */
#include "game/bot/LevelLog.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/bot/RunReport.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameWatch.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerStats.h"
#include "game/player/PlayerController.h"

namespace game {

LevelLog& LevelLog::Get() {
    LevelLog& log = engine::World::Current().GetSystem<LevelLog>();
    // Subscribes on the first call only, so later calls do not count events twice.
    if (!log._stateWatch) {
        log._stateWatch = GameWatch::StateChanged.Add(
            nullptr,
            [l = &log](GameState from, GameState to) { l->_stateChanges.emplace_back(from, to); });
        log._ballWatch = GameWatch::BallStarted.Add(nullptr, [l = &log] {
            if (l->playing()) ++l->_current.ballCount;
        });
        log._hitWatch = GameWatch::HitTaken.Add(nullptr, [l = &log](float) {
            if (l->playing()) ++l->_current.hitsTaken;
        });
        log._fillDoorWatch = GameWatch::FillDoorOpened.Add(nullptr, [l = &log] {
            if (l->playing()) ++l->_current.fillDoorsOpened;
        });
    }
    return log;
}

LevelLog* LevelLog::Find() {
    engine::World* w = engine::World::FindCurrent();
    return w ? w->FindSystem<LevelLog>() : nullptr;
}

// The watchers hold a raw pointer to this log, so they must be removed before it goes.
LevelLog::~LevelLog() {
    GameWatch::StateChanged.Remove(_stateWatch);
    GameWatch::BallStarted.Remove(_ballWatch);
    GameWatch::HitTaken.Remove(_hitWatch);
    GameWatch::FillDoorOpened.Remove(_fillDoorWatch);
}

namespace {
float WallSecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

void LevelLog::OnEndOfFrame() {
    // Handled here rather than as they happen, so that the squad and the level are read as the
    // frame left them.
    const float now = engine::Time::unscaledTime();
    // A state change queued while this loop runs, say from onClosed, is still handled here; the
    // index and the copied pair stay valid if the vector grows.
    for (size_t i = 0; i < _stateChanges.size(); ++i) {
        const auto [from, to] = _stateChanges[i];
        OnStateChanged(from, to, now);
    }
    _stateChanges.clear();
    // Money counts from the start tap until the record closes; spending is not income.
    if (_open) {
        const float money = PlayerStats::Money();
        // Following the balance down as well keeps spending out: 100, 80, 95 earns 15, not 0.
        if (money > _lastMoney) _current.moneyEarned += money - _lastMoney;
        _lastMoney = money;
    }
    if (playing() && GameManager::gameState == GameState::InGame) Follow();
    // Comes after the money count, so the closing frame's income is still in the record.
    if (_open && _ended && now - _endedAt >= kSettleTime) Close();
}

void LevelLog::OnStateChanged(GameState from, GameState to, float now) {
    // Entering InGame from another state than Menu does not start a new record.
    if (to == GameState::InGame && from == GameState::Menu) {
        if (_open) Close();
        Open(now);
        return;
    }
    if (playing() && (to == GameState::FinishSuccess || to == GameState::FinishFailure)) {
        End(to == GameState::FinishSuccess, now);
        return;
    }
    // The game moved on (continue, restart, a reload) before the record would have closed.
    if (_open && (to == GameState::Loading || to == GameState::Menu)) {
        // A level left before its finish counts as lost, with its time up to now.
        if (!_ended) End(false, now);
        Close();
    }
}

void LevelLog::Open(float now) {
    _open = true;
    _ended = false;
    _current = Record{};
    _current.index = LevelManager::LevelIndex();
    _current.number = LevelManager::GameLevelIndex();
    _levelStart = now;
    _wallStart = std::chrono::steady_clock::now();
    _lastMoney = PlayerStats::Money();
    _blockedFor = 0;
    // Far behind the track, so without a squad at the start the first position seen counts as
    // progress.
    _furthestZ = -1e9f;
    if (PlayerController* squad = PlayerController::Instance()) {
        _current.voltagePeak = squad->totalVoltage();
        _furthestZ = squad->transform()->position().z;
    }
    if (RunReport* report = engine::World::Current().FindSystem<RunReport>()) report->BeginLevel();
}

void LevelLog::End(bool won, float now) {
    _current.won = won;
    _current.seconds = now - _levelStart;
    _current.wallSeconds = WallSecondsSince(_wallStart);
    _ended = true;
    _endedAt = now;
}

void LevelLog::TimeOut(float now) {
    if (!playing()) return;
    End(false, now);
    // Set before Close(), which copies the record; a timed-out level does not wait for money to
    // settle.
    _current.timedOut = true;
    Close();
}

void LevelLog::Close() {
    if (!_open) return;
    // Cleared first, so a Close() reached again from the callback below returns at once.
    _open = false;
    _levels.push_back(_current);
    if (RunReport* report = engine::World::Current().FindSystem<RunReport>()) {
        report->AddLevel({.index = _current.index,
                          .number = _current.number,
                          .result = _current.won ? "win" : "fail",
                          .seconds = _current.seconds,
                          .wallSeconds = _current.wallSeconds,
                          .moneyEarned = _current.moneyEarned,
                          .voltagePeak = _current.voltagePeak,
                          .ballCount = _current.ballCount,
                          .fillDoorsOpened = _current.fillDoorsOpened,
                          .hitsTaken = _current.hitsTaken,
                          .longestBlockedSeconds = _current.longestBlockedSeconds,
                          .simMsMedian = {},  // the report fills in the frame figures
                          .simMsP99 = {}});
    }
    if (onClosed) onClosed(_levels.back());
}

void LevelLog::Follow() {
    PlayerController* squad = PlayerController::Instance();
    if (!squad) return;
    _current.voltagePeak = std::max(_current.voltagePeak, squad->totalVoltage());
    const float z = squad->transform()->position().z;
    // Only a new furthest point ends a block: with z at 10, 12, 11, 12 in frames of 0.1 s, the
    // last two add up to 0.2 s blocked, since regaining lost ground is not progress.
    if (z > _furthestZ) {
        _furthestZ = z;
        _blockedFor = 0;
        return;
    }
    // Game time: a paused game (a tutorial caption) holds the squad but does not block it.
    _blockedFor += engine::Time::deltaTime();
    _current.longestBlockedSeconds = std::max(_current.longestBlockedSeconds, _blockedFor);
}

}  // namespace game
