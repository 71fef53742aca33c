/*
 * Gathers what happens in a run and turns it into JSON. State changes and level load times arrive
 * through GameWatch subscriptions, publisher notices are polled at the end of each frame, and
 * finished levels are handed in through AddLevel. Report builds the whole document; ToJson and
 * Write put it out as text, while Outcome cuts it down to the parts a replay can be compared on.
 * Begin has to come first, since it makes the subscriptions, and BeginLevel has to come before
 * AddLevel, which takes its timing figures from the frames between the two.
 */
#include "game/bot/RunReport.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/platform/PublisherSdk.h"
#include "game/bot/LevelLog.h"
#include "game/flow/GameWatch.h"
#include "game/flow/PlayerStats.h"

namespace game {

RunReport& RunReport::Begin() {
    RunReport& report = engine::World::Current().GetSystem<RunReport>();
    // Notices already in the list are from before the recording and are skipped. Calling Begin
    // again moves this mark up too.
    report._noticesSeen = engine::PublisherSdk::Notices().size();
    // A second Begin in the same world finds the subscriptions in place; adding them again would
    // record each change twice.
    if (!report._stateWatch) {
        // The callbacks hold a bare pointer to the report, which is why the destructor must remove
        // both.
        report._stateWatch =
            GameWatch::StateChanged.Add(nullptr, [r = &report](GameState from, GameState to) {
                r->_stateChanges.push_back({engine::Time::unscaledTime(), from, to});
            });
        report._loadWatch = GameWatch::LevelLoaded.Add(
            nullptr, [r = &report](double ms) { r->_frameStats.RecordLevelLoad(ms); });
    }
    // The log starts watching when it is first asked for, so it is made here, before a level
    // starts.
    LevelLog::Get();
    return report;
}

RunReport::~RunReport() {
    GameWatch::StateChanged.Remove(_stateWatch);
    GameWatch::LevelLoaded.Remove(_loadWatch);
}

void RunReport::CollectNotices() {
    const auto& notices = engine::PublisherSdk::Notices();
    // The mark passes notices of other kinds as well, so they are not looked at again. The time
    // stored is that of the frame that collects the notice.
    for (; _noticesSeen < notices.size(); ++_noticesSeen) {
        const auto& n = notices[_noticesSeen];
        using Kind = engine::PublisherSdk::Notice::Kind;
        if (n.kind != Kind::LevelStarted && n.kind != Kind::LevelCompleted) continue;
        _sdk.push_back({engine::Time::unscaledTime(),
                        n.kind == Kind::LevelStarted ? "levelStarted" : "levelCompleted", n.level});
    }
}

namespace {
nlohmann::json OrNull(const std::optional<double>& v) {
    // An absent figure becomes null rather than a missing key, so level entries share one set of
    // keys.
    return v ? nlohmann::json(*v) : nlohmann::json(nullptr);
}
}  // namespace

std::string RunReport::ToJson() const {
    return Report().dump(2);
}

nlohmann::json RunReport::Report() const {
    nlohmann::json j;
    j["stateChanges"] = nlohmann::json::array();
    for (const auto& c : _stateChanges) {
        j["stateChanges"].push_back(
            {{"t", c.t}, {"from", GameStateName(c.from)}, {"to", GameStateName(c.to)}});
    }
    j["sdk"] = nlohmann::json::array();
    for (const auto& n : _sdk)
        j["sdk"].push_back({{"t", n.t}, {"kind", n.kind}, {"level", n.level}});
    j["levels"] = nlohmann::json::array();
    for (const auto& l : _levels) {
        j["levels"].push_back({{"index", l.index},
                               {"number", l.number},
                               {"result", l.result},
                               {"seconds", l.seconds},
                               {"wallSeconds", l.wallSeconds},
                               {"moneyEarned", l.moneyEarned},
                               {"voltagePeak", l.voltagePeak},
                               {"ballCount", l.ballCount},
                               {"fillDoorsOpened", l.fillDoorsOpened},
                               {"hitsTaken", l.hitsTaken},
                               {"longestBlockedSeconds", l.longestBlockedSeconds},
                               {"simMsMedian", OrNull(l.simMsMedian)},
                               {"simMsP99", OrNull(l.simMsP99)}});
    }
    j["rssMBByLevel"] = _rssMBByLevel;
    // Read at the moment of the call, unlike the recorded lists, so the report should be made when
    // the run is over.
    j["money"] = PlayerStats::Money();
    const nlohmann::json frame = _frameStats.ToJson();
    // The frame figures are merged into the top level, and a key of the same name set above would
    // be replaced.
    for (auto it = frame.begin(); it != frame.end(); ++it) j[it.key()] = it.value();
    // Has to follow the merge, which would replace a "frame" object set earlier and lose this
    // value.
    if (_renderMsMedian) j["frame"]["renderMsMedian"] = *_renderMsMedian;
    return j;
}

nlohmann::json RunReport::Outcome() const {
    const nlohmann::json report = Report();
    nlohmann::json levels = nlohmann::json::array();
    // Taken by value because the timing keys are erased from the copy; the report itself is const.
    // Two runs that differ only in wall time, say 0.1 and 0.3 seconds, then compare equal.
    for (nlohmann::json level : report["levels"]) {
        for (const char* timing : {"wallSeconds", "simMsMedian", "simMsP99"}) level.erase(timing);
        levels.push_back(level);
    }
    return {{"levels", levels},
            {"money", report["money"]},
            {"stateChanges", report["stateChanges"]},
            {"sdk", report["sdk"]}};
}

std::vector<std::string> RunReport::OutcomeDifferences(const nlohmann::json& recorded,
                                                       const nlohmann::json& replayed) {
    std::vector<std::string> parts;
    for (const char* part : {"levels", "money", "stateChanges", "sdk"}) {
        const auto a = recorded.find(part);
        const auto b = replayed.find(part);
        const bool bothThere = a != recorded.end() && b != replayed.end();
        // A part missing from either side, or from both, counts as different, and the test comes
        // first because an end iterator must not be read. Values are compared exactly, without a
        // tolerance.
        if (!bothThere || *a != *b) parts.emplace_back(part);
    }
    return parts;
}

void RunReport::AddLevel(LevelEntry entry) {
    // Figures the caller supplies are kept; the gaps are filled from the current segment.
    if (!entry.simMsMedian) entry.simMsMedian = _frameStats.SegmentSimMsMedian();
    if (!entry.simMsP99) entry.simMsP99 = _frameStats.SegmentSimMsP99();
    // Pushed together with the level, so both lists share the same indexes.
    _rssMBByLevel.push_back(static_cast<float>(engine::FrameStats::RssMB()));
    _levels.push_back(std::move(entry));
}

bool RunReport::Write(const std::string& path, std::string* error) const {
    // Flushed and closed before it counts as written: a full disk shows only there.
    errno = 0;
    // Truncates an existing report. If opening fails, the steps below are skipped and the error
    // branch is reached.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << ToJson() << '\n';
    if (out) out.flush();
    if (out.is_open()) out.close();
    if (!out) {
        if (error)
            *error = "cannot write the report file " + path +
                     (errno != 0 ? std::string(" (") + std::strerror(errno) + ")" : std::string());
        return false;
    }
    return true;
}

}  // namespace game
