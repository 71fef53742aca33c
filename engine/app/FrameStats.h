#pragma once
// Frame figures for the performance report: simulation time per frame (median and 99th
// percentile), heap allocations per frame once play is steady, peak memory, and the longest
// level load. The game's --report writer merges ToJson() into its report.
//
// Simulation time is the whole World::Step without drawing. A headless run draws nothing, so
// timing Step is enough there; a windowed run passes the time its render phase took to
// EndFrame, which takes it out of the frame and keeps it as render time.
//
// Allocations are counted only when the program links engine_alloc_counter (see
// AllocationCounter.h); otherwise the allocation figure is null in the report.
//
// Memory stays bounded however long the run: the figures of the whole run are kept as
// distributions (exact for short runs, within 0.5 % past that: Distribution.h), and per-frame
// values are kept only for the current segment (one level of a bot run, from BeginSegment on).
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/app/Distribution.h"
#include "engine/core/Serialization.h"

namespace engine {

class World;

class FrameStats {
public:
    using Clock = std::chrono::steady_clock;

    // Frames at the start whose allocations are left out of the steady figure (loading, first
    // Starts, pools filling).
    explicit FrameStats(int warmUpFrames = 60) : _warmUpFrames(warmUpFrames) {}

    // Brackets one frame of game work.
    void BeginFrame();
    void EndFrame(double renderMs = 0);
    // world.Step(dt), timed.
    void Step(World& world, float dt);
    // One frame's figures as measured elsewhere (allocations empty when not counted).
    void RecordFrame(double simMs, std::optional<int64_t> allocations, double renderMs = 0);

    // Times a level load from construction to destruction: `auto t = stats.TimeLevelLoad();`
    class LoadTimer {
    public:
        explicit LoadTimer(FrameStats& stats) : _stats(stats), _start(Clock::now()) {}
        ~LoadTimer();
        LoadTimer(const LoadTimer&) = delete;
        LoadTimer& operator=(const LoadTimer&) = delete;

    private:
        FrameStats& _stats;
        Clock::time_point _start;
    };
    LoadTimer TimeLevelLoad() { return LoadTimer(*this); }
    void RecordLevelLoad(double ms);

    int frameCount() const { return static_cast<int>(_sim.count()); }
    // Over every frame of the run.
    std::optional<double> SimMsMedian() const { return _sim.Median(); }
    std::optional<double> SimMsP99() const { return _sim.Percentile(99); }
    // Over the frames since the last BeginSegment (one level of a run).
    void BeginSegment() { _segment.Clear(); }
    std::optional<double> SegmentSimMsMedian() const { return _segment.Median(); }
    std::optional<double> SegmentSimMsP99() const { return _segment.Percentile(99); }
    std::optional<double> RenderMsMedian() const;
    // Median allocations per frame over the frames after the warm-up; empty when nothing was
    // counted (no counter linked, or no frame past the warm-up).
    std::optional<double> AllocationsPerFrameSteady() const;
    std::optional<double> LevelLoadMsMax() const;
    // Peak resident memory of the process so far, and the resident memory now.
    static double RssPeakMB();
    static double RssMB();

    // {"frame": {"count", "simMsMedian", "simMsP99", "allocationsPerFrameSteady"
    //  [, "renderMsMedian"]}, "rssPeakMB", "levelLoadMsMax"}; missing figures are null.
    Json ToJson() const;

    // Median of the values (the mean of the middle two for an even count); empty for none.
    static std::optional<double> Median(std::vector<double> values) {
        return Distribution::MedianOf(std::move(values));
    }
    // Nearest-rank percentile, p in (0, 100]: the smallest value that p % of the values do not
    // exceed. Empty for none.
    static std::optional<double> Percentile(std::vector<double> values, double p) {
        return Distribution::PercentileOf(std::move(values), p);
    }

private:
    int _warmUpFrames;
    int _allocationFrames = 0;  // frames whose allocations were counted
    Distribution _sim;
    Distribution _segment;
    Distribution _render;
    Distribution _allocations;  // per frame after the warm-up, for the frames that were counted
    std::optional<double> _loadMsMax;
    Clock::time_point _frameStart;
    int64_t _frameAllocStart = 0;
};

}  // namespace engine
