// This test program links engine_alloc_counter, so its own allocations are counted.
#include "engine/app/FrameStats.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

#include "engine/app/AllocationCounter.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "tests/support/WorldFixture.h"

namespace engine {
namespace {

// Frame times with the figures expected from them. An even count takes the mean of the middle two
// as its median; p99 is the value at rank ceil(0.99 * n) in sorted order, never a blend of two
// values.
struct OrderCase {
    const char* name;
    std::vector<double> values;
    double median;
    double p99;
};

// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const OrderCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<double> Range(int from, int to) {
    std::vector<double> v;
    for (int i = to; i >= from; --i) v.push_back(i);  // unsorted on purpose
    return v;
}

// By rank, 1 to 1000 gives the 990th value, and four values give ceil(3.96) = 4, the largest.
const OrderCase kOrderCases[] = {
    {"One", {7}, 7, 7},
    {"Odd", {5, 1, 3}, 3, 5},
    {"EvenAveragesTheMiddleTwo", {4, 1, 3, 2}, 2.5, 4},
    {"OneToHundred", Range(1, 100), 50.5, 99},
    {"OneToThousand", Range(1, 1000), 500.5, 990},
    {"OneSpikeInAHundredIsTheP99",
     [] {
         // Rank 99 of 100 is the last of the 0.2 values, so one spike does not show.
         std::vector<double> v(99, 0.2);
         v.push_back(40);
         return v;
     }(),
     0.2, 0.2},
    {"TwoSpikesInAHundredReachTheP99",
     [] {
         // Now the sorted list ends in 30, 40 and rank 99 is the 30.
         std::vector<double> v(98, 0.2);
         v.push_back(40);
         v.push_back(30);
         return v;
     }(),
     0.2, 30},
};

class FrameStatsOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(FrameStatsOrderTest, MedianAndP99OfKnownFrames) {
    FrameStats stats;
    for (double ms : GetParam().values) stats.RecordFrame(ms, std::nullopt);
    EXPECT_EQ(stats.frameCount(), static_cast<int>(GetParam().values.size()));
    EXPECT_DOUBLE_EQ(stats.SimMsMedian().value(), GetParam().median);
    EXPECT_DOUBLE_EQ(stats.SimMsP99().value(), GetParam().p99);
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique.
INSTANTIATE_TEST_SUITE_P(Frames, FrameStatsOrderTest, ::testing::ValuesIn(kOrderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An empty list has no figure, which is not an error. The percentile must be above 0 and at most
// 100; a tiny one such as 0.1 rounds up to rank 1, the smallest value.
TEST(FrameStatsTest, PercentileEdges) {
    EXPECT_EQ(FrameStats::Percentile({}, 99), std::nullopt);
    EXPECT_EQ(FrameStats::Median({}), std::nullopt);
    EXPECT_DOUBLE_EQ(FrameStats::Percentile({3, 9, 1}, 100).value(), 9);
    EXPECT_DOUBLE_EQ(FrameStats::Percentile({3, 9, 1}, 0.1).value(), 1);
    EXPECT_THROW(FrameStats::Percentile({1}, 0), std::out_of_range);
    EXPECT_THROW(FrameStats::Percentile({1}, 101), std::out_of_range);
}

// The steady figure is a median over the frames after the first three. That is why the odd 2 and 1
// leave it at 0, where a mean would give 3/7.
TEST(FrameStatsTest, SteadyAllocationsLeaveOutTheWarmUp) {
    FrameStats stats(3);
    for (int64_t a : {5000, 800, 120}) stats.RecordFrame(1, a);  // loading, first Starts
    EXPECT_EQ(stats.AllocationsPerFrameSteady(), std::nullopt);
    for (int64_t a : {0, 0, 2, 0, 0, 1, 0})
        stats.RecordFrame(1, a);  // a label changes now and then
    EXPECT_DOUBLE_EQ(stats.AllocationsPerFrameSteady().value(), 0);
    // Ten more frames make 17 steady ones: five zeros, a 1, a 2 and ten 3s, so the ninth in order
    // is a 3.
    for (int i = 0; i < 10; ++i) stats.RecordFrame(1, 3);  // then every frame allocates
    EXPECT_DOUBLE_EQ(stats.AllocationsPerFrameSteady().value(), 3);
}

// Figures without data are null, but the render time is left out altogether when no frame supplied
// one. In the second half no frame is warm-up, so the allocations 0 and 2 give a median of 1, the
// render times 4 and 6 give 5, and level loads report their maximum.
TEST(FrameStatsTest, ReportHasEveryFigureAndNullForTheUnmeasured) {
    FrameStats empty;
    const Json none = empty.ToJson();
    EXPECT_EQ(none["frame"]["count"], 0);
    EXPECT_TRUE(none["frame"]["simMsMedian"].is_null());
    EXPECT_TRUE(none["frame"]["simMsP99"].is_null());
    EXPECT_TRUE(none["frame"]["allocationsPerFrameSteady"].is_null());
    EXPECT_FALSE(none["frame"].contains("renderMsMedian"));
    EXPECT_TRUE(none["levelLoadMsMax"].is_null());
    EXPECT_GT(none["rssPeakMB"].get<double>(), 1);  // a running test program takes megabytes

    FrameStats stats(0);
    stats.RecordFrame(0.25, 0, 4);
    stats.RecordFrame(0.75, 2, 6);
    for (double ms : {3.0, 9.5, 4.0}) stats.RecordLevelLoad(ms);
    const Json j = stats.ToJson();
    EXPECT_EQ(j["frame"]["count"], 2);
    EXPECT_DOUBLE_EQ(j["frame"]["simMsMedian"].get<double>(), 0.5);
    EXPECT_DOUBLE_EQ(j["frame"]["simMsP99"].get<double>(), 0.75);
    EXPECT_DOUBLE_EQ(j["frame"]["allocationsPerFrameSteady"].get<double>(), 1);
    EXPECT_DOUBLE_EQ(j["frame"]["renderMsMedian"].get<double>(), 5);
    EXPECT_DOUBLE_EQ(j["levelLoadMsMax"].get<double>(), 9.5);
}

// A run of thousands of levels keeps no per-frame list: past its exact window a distribution
// keeps bins, and its figures stay within half a percent; whole counts stay exact.
TEST(DistributionTest, PastTheExactWindowFiguresStayWithinHalfAPercent) {
    Distribution sim, counts;
    std::vector<double> all;
    // Four times the exact window, so most of the values arrive after the switch to bins.
    const size_t n = 4 * Distribution::kExactValues;
    for (size_t i = 0; i < n; ++i) {
        // A spread of frame times with a slow tail, in no order.
        const double ms =
            0.02 + 0.00001 * static_cast<double>((i * 7919) % 5000) + (i % 97 == 0 ? 1.5 : 0.0);
        // 7919 shares no factor with 5000, so 5000 frames in a row take each step from 0.02 to
        // just under 0.07 once. One frame in 97 is slow, slightly more than 1 %, which puts p99
        // inside the slow tail.
        sim.Add(ms);
        all.push_back(ms);
        // One in 50 is 2 % of the frames, enough for p99 to be exactly 3 while the median stays 0.
        counts.Add(i % 50 == 0 ? 3 : 0);  // allocations: mostly none
    }
    EXPECT_FALSE(sim.exact());
    EXPECT_EQ(sim.count(), n);
    for (double p : {50.0, 90.0, 99.0, 100.0}) {
        SCOPED_TRACE(p);
        // The reference sorts out the full list, so the error measured is that of the bins alone.
        const double want = Distribution::PercentileOf(all, p).value();
        EXPECT_NEAR(sim.Percentile(p).value(), want, 0.005 * want);
    }
    const double median = Distribution::MedianOf(all).value();
    EXPECT_NEAR(sim.Median().value(), median, 0.005 * median);
    EXPECT_DOUBLE_EQ(counts.Median().value(), 0);
    EXPECT_DOUBLE_EQ(counts.Percentile(99).value(), 3);
    // Clearing also brings back exact mode.
    sim.Clear();
    EXPECT_EQ(sim.Median(), std::nullopt);
    EXPECT_TRUE(sim.exact());
}

// Segment figures restart at BeginSegment while the overall ones go on: of 15 frames, ten took 1
// ms, so the overall median is 1 although the segment's is 3. A segment without frames has no
// median.
TEST(FrameStatsTest, ASegmentHasTheFiguresOfItsOwnFrames) {
    FrameStats stats(0);
    for (int i = 0; i < 10; ++i) stats.RecordFrame(1, 0);
    stats.BeginSegment();
    for (int i = 0; i < 5; ++i) stats.RecordFrame(3, 0);
    EXPECT_DOUBLE_EQ(stats.SegmentSimMsMedian().value(), 3);
    EXPECT_DOUBLE_EQ(stats.SegmentSimMsP99().value(), 3);
    EXPECT_DOUBLE_EQ(stats.SimMsMedian().value(), 1);
    EXPECT_EQ(stats.frameCount(), 15);
    stats.BeginSegment();
    EXPECT_EQ(stats.SegmentSimMsMedian(), std::nullopt);
}

TEST(FrameStatsTest, LoadTimerRecordsWhenTheScopeEnds) {
    FrameStats stats;
    {
        // The timer records when it is destroyed, so it needs a name; an unnamed temporary would
        // end on this same line.
        auto timer = stats.TimeLevelLoad();
        EXPECT_EQ(stats.LevelLoadMsMax(), std::nullopt);
    }
    ASSERT_TRUE(stats.LevelLoadMsMax().has_value());
    EXPECT_GE(*stats.LevelLoadMsMax(), 0);
}

// Stores to a volatile object must be carried out, so the allocations put here cannot be optimised
// away.
void* volatile sink[4];

TEST(AllocationCounterTest, AnExcludedScopeIsLeftOutEvenWhenNested) {
    ASSERT_TRUE(AllocationCounter::Installed());
    const int64_t before = AllocationCounter::Count();
    {
        const AllocationCounter::Excluded outer;
        {
            const AllocationCounter::Excluded inner;
            sink[0] = new int(1);
        }
        // The inner scope has ended but the outer has not, so this must still go uncounted; a
        // plain on/off flag cleared by the inner scope would fail here.
        sink[1] = new int(2);
    }
    // Counts are copied to locals before the expectations run, because the test macros may
    // allocate too.
    const int64_t during = AllocationCounter::Count();
    sink[2] = new int(3);
    const int64_t after = AllocationCounter::Count();
    EXPECT_EQ(during, before);
    EXPECT_EQ(after, before + 1);
    for (int i = 0; i < 3; ++i) delete static_cast<int*>(sink[i]);
}

TEST(AllocationCounterTest, CountsEveryFormOfNew) {
    ASSERT_TRUE(AllocationCounter::Installed());
    const int64_t before = AllocationCounter::Count();
    auto* one = new int(1);
    auto* many = new int[8];
    auto* none = new (std::nothrow) double(2);
    // An alignment of 64 is above the usual default for new, so this goes through the aligned form
    // of operator new.
    struct alignas(64) Wide {
        char bytes[64];
    };
    auto* wide = new Wide();
    const int64_t after = AllocationCounter::Count();
    // Seen from outside, so the compiler may not drop a new/delete pair.
    sink[0] = one;
    sink[1] = many;
    sink[2] = none;
    sink[3] = wide;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 64, 0u);
    delete wide;
    delete none;
    delete[] many;
    delete one;
    EXPECT_EQ(after - before, 4);
}

// A behaviour that allocates a fixed number of times every frame.
class Allocating : public Behaviour {
    SPARK_OBJECT(Allocating, Behaviour)
public:
    int perFrame = 0;
    void Update() override {
        // Each make_unique is one allocation, so a frame makes perFrame of them once the vector
        // has its capacity.
        for (int i = 0; i < perFrame; ++i) _kept.push_back(std::make_unique<int>(i));
        // Frees the ints but keeps the vector's capacity, so later frames do not pay for growth
        // again.
        _kept.clear();
    }

private:
    std::vector<std::unique_ptr<int>> _kept;
};

class FrameStatsWorldTest : public testsupport::WorldFixture {};

TEST_F(FrameStatsWorldTest, SteppedFramesCountTheirOwnAllocations) {
    auto* go = world->CreateObject("Allocator");
    auto* a = go->AddComponent<Allocating>();
    a->perFrame = 0;
    FrameStats stats(5);
    for (int i = 0; i < 20; ++i) stats.Step(*world, 1.f / 60.f);
    // An idle world allocates nothing per frame once it has warmed up.
    EXPECT_DOUBLE_EQ(stats.AllocationsPerFrameSteady().value(), 0);

    a->perFrame = 3;
    // A fresh recorder, since the idle frames in the first would pull the median down. Its five
    // warm-up frames are left out of the allocation figure but still counted by frameCount, hence
    // 20 and not 15.
    FrameStats busy(5);
    for (int i = 0; i < 20; ++i) busy.Step(*world, 1.f / 60.f);
    // The kept list reaches its size in the first frame; after that, three ints a frame.
    EXPECT_DOUBLE_EQ(busy.AllocationsPerFrameSteady().value(), 3);
    EXPECT_EQ(busy.frameCount(), 20);
    EXPECT_GE(busy.SimMsP99().value(), busy.SimMsMedian().value());
}

}  // namespace
}  // namespace engine
