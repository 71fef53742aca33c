#pragma once
// Order statistics (median, percentiles) of a stream of values, in bounded memory: exact while it
// holds at most kExactValues values; past that every value goes into logarithmic bins 0.5 % wide
// that remember the mean of what fell in them, so a figure stays within about 0.5 % of the exact
// one however long the stream runs (a bot run of 2,000 levels makes millions of frames).
// Values at or below zero share one bin of their own (zero allocations in a frame are common).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class Distribution {
public:
    static constexpr size_t kExactValues = 65536;

    void Add(double value);
    void Clear();
    size_t count() const { return _count; }
    bool exact() const { return _bins.empty(); }

    // The median (the mean of the middle two for an even count); empty for none.
    std::optional<double> Median() const;
    // Nearest-rank percentile, p in (0, 100]: the smallest value that p % of the values do not
    // exceed. std::out_of_range for another p; empty for none.
    std::optional<double> Percentile(double p) const;

    // The same figures of a list of values, exactly.
    static std::optional<double> MedianOf(std::vector<double> values);
    static std::optional<double> PercentileOf(std::vector<double> values, double p);

private:
    struct Bin {
        uint64_t count = 0;
        double sum = 0;
    };
    static size_t BinOf(double value);
    void Fold();
    // The value of the k-th smallest value (1-based), from the bins.
    double BinnedAt(uint64_t rank) const;

    std::vector<double> _exact;
    std::vector<Bin> _bins;  // [0] holds the values <= 0; empty while exact
    size_t _count = 0;
};

}  // namespace engine
