/*
 * Measures frames and level loads and reports them as JSON. BeginFrame notes the allocation count
 * and the clock, EndFrame takes the differences and passes them to RecordFrame, which feeds the
 * distributions; Step wraps a world step in that pair. BeginFrame must come first, as EndFrame
 * measures from whatever start was last noted. Level loads keep only their maximum.
 */
#include "engine/app/FrameStats.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/app/AllocationCounter.h"
#include "engine/core/World.h"

namespace engine {

namespace {
double MsSince(FrameStats::Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(FrameStats::Clock::now() - start).count();
}

Json OrNull(const std::optional<double>& v) {
    return v ? Json(*v) : Json(nullptr);
}
}  // namespace

void FrameStats::BeginFrame() {
    _frameAllocStart = AllocationCounter::Count();
    _frameStart = Clock::now();
}

void FrameStats::EndFrame(double renderMs) {
    const double ms = MsSince(_frameStart);
    std::optional<int64_t> allocations;
    // Left empty without the counting allocator, as a 0 would read as a real result. Taken before
    // RecordFrame, so storage the distributions grow there is not charged to this frame.
    if (AllocationCounter::Installed()) allocations = AllocationCounter::Count() - _frameAllocStart;
    // renderMs is part of the elapsed time: 12 ms with 5 of rendering records 7. The floor at 0
    // covers a renderMs larger than the measured time.
    RecordFrame(std::max(0.0, ms - renderMs), allocations, renderMs);
}

void FrameStats::Step(World& world, float dt) {
    BeginFrame();
    world.Step(dt);
    EndFrame();
}

void FrameStats::RecordFrame(double simMs, std::optional<int64_t> allocations, double renderMs) {
    _sim.Add(simMs);
    _segment.Add(simMs);
    if (renderMs > 0) _render.Add(renderMs);
    // Frames without a count do not use up the warm-up. With _warmUpFrames at 3, the fourth
    // counted frame is the first one kept.
    if (allocations) {
        // The first frames (loading, first Starts, pools filling) are left out.
        if (++_allocationFrames > _warmUpFrames)
            _allocations.Add(static_cast<double>(*allocations));
    }
}

FrameStats::LoadTimer::~LoadTimer() {
    _stats.RecordLevelLoad(MsSince(_start));
}

void FrameStats::RecordLevelLoad(double ms) {
    _loadMsMax = std::max(_loadMsMax.value_or(ms), ms);
}

std::optional<double> FrameStats::RenderMsMedian() const {
    return _render.Median();
}

std::optional<double> FrameStats::AllocationsPerFrameSteady() const {
    return _allocations.Median();
}

std::optional<double> FrameStats::LevelLoadMsMax() const {
    return _loadMsMax;
}

double FrameStats::RssPeakMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports kilobytes
}

double FrameStats::RssMB() {
    // /proc/self/statm: total and resident size in pages.
    long long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        // Both numbers must parse, or the result is 0 MB, as it is when the file cannot be opened.
        if (std::fscanf(f, "%lld %lld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

Json FrameStats::ToJson() const {
    Json frame = {{"count", frameCount()},
                  {"simMsMedian", OrNull(SimMsMedian())},
                  {"simMsP99", OrNull(SimMsP99())},
                  {"allocationsPerFrameSteady", OrNull(AllocationsPerFrameSteady())}};
    // The key is absent, not null, when no frame had a renderMs above 0.
    if (_render.count() > 0) frame["renderMsMedian"] = OrNull(RenderMsMedian());
    return {
        {"frame", frame}, {"rssPeakMB", RssPeakMB()}, {"levelLoadMsMax", OrNull(LevelLoadMsMax())}};
}

}  // namespace engine
