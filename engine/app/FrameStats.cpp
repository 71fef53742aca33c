#include "engine/app/FrameStats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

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
    if (AllocationCounter::Installed()) allocations = AllocationCounter::Count() - _frameAllocStart;
    RecordFrame(std::max(0.0, ms - renderMs), allocations, renderMs);
}

void FrameStats::Step(World& world, float dt) {
    BeginFrame();
    world.Step(dt);
    EndFrame();
}

void FrameStats::RecordFrame(double simMs, std::optional<int64_t> allocations, double renderMs) {
    // Reserved ahead, so the figures' own storage rarely allocates inside the frames it counts.
    if (_simMs.size() == _simMs.capacity()) {
        const size_t more = std::max<size_t>(4096, _simMs.capacity());
        _simMs.reserve(_simMs.capacity() + more);
        _renderMs.reserve(_simMs.capacity());
        _allocations.reserve(_simMs.capacity());
    }
    _simMs.push_back(simMs);
    if (renderMs > 0) _renderMs.push_back(renderMs);
    if (allocations) _allocations.push_back(static_cast<double>(*allocations));
}

FrameStats::LoadTimer::~LoadTimer() {
    _stats.RecordLevelLoad(MsSince(_start));
}

void FrameStats::RecordLevelLoad(double ms) {
    _loadMs.push_back(ms);
}

namespace {
std::vector<double> From(const std::vector<double>& v, int fromFrame) {
    const size_t from = std::min(v.size(), static_cast<size_t>(std::max(fromFrame, 0)));
    return {v.begin() + static_cast<std::ptrdiff_t>(from), v.end()};
}
}  // namespace

std::optional<double> FrameStats::SimMsMedian(int fromFrame) const {
    return Median(From(_simMs, fromFrame));
}
std::optional<double> FrameStats::SimMsP99(int fromFrame) const {
    return Percentile(From(_simMs, fromFrame), 99);
}
std::optional<double> FrameStats::RenderMsMedian() const {
    return Median(_renderMs);
}

std::optional<double> FrameStats::AllocationsPerFrameSteady() const {
    const size_t skip = static_cast<size_t>(std::max(0, _warmUpFrames));
    if (_allocations.size() <= skip) return std::nullopt;
    return Median(std::vector<double>(_allocations.begin() + static_cast<std::ptrdiff_t>(skip),
                                      _allocations.end()));
}

std::optional<double> FrameStats::LevelLoadMsMax() const {
    if (_loadMs.empty()) return std::nullopt;
    return *std::max_element(_loadMs.begin(), _loadMs.end());
}

double FrameStats::RssPeakMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports kilobytes
}

Json FrameStats::ToJson() const {
    Json frame = {{"count", frameCount()},
                  {"simMsMedian", OrNull(SimMsMedian())},
                  {"simMsP99", OrNull(SimMsP99())},
                  {"allocationsPerFrameSteady", OrNull(AllocationsPerFrameSteady())}};
    if (!_renderMs.empty()) frame["renderMsMedian"] = OrNull(RenderMsMedian());
    return {
        {"frame", frame}, {"rssPeakMB", RssPeakMB()}, {"levelLoadMsMax", OrNull(LevelLoadMsMax())}};
}

std::optional<double> FrameStats::Median(std::vector<double> values) {
    if (values.empty()) return std::nullopt;
    const size_t mid = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid),
                     values.end());
    const double upper = values[mid];
    if (values.size() % 2 == 1) return upper;
    const double lower =
        *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid));
    return (lower + upper) / 2;
}

std::optional<double> FrameStats::Percentile(std::vector<double> values, double p) {
    if (!(p > 0 && p <= 100)) throw std::out_of_range("p");
    if (values.empty()) return std::nullopt;
    // p * n first: 0.99 * 100 is a hair above 99 in binary and would round up a whole rank.
    const size_t rank =
        static_cast<size_t>(std::ceil(p * static_cast<double>(values.size()) / 100));
    const size_t index = std::min(values.size(), std::max<size_t>(rank, 1)) - 1;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index),
                     values.end());
    return values[index];
}

}  // namespace engine
