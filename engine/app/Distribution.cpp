/*
 * Collects values and answers rank questions about them. Add stores raw values until they exceed
 * kExactValues, when Fold moves them all into bins; from then on Add only updates a bin. An empty
 * _bins is the sign of exact mode, so the queries test it first and hand over to MedianOf or
 * PercentileOf. Only Clear leads back to exact mode.
 */
#include "engine/app/Distribution.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {
// Bins from 1e-6 to 1e9 (milliseconds or counts), each 0.5 % wider than the one before; values
// outside share the end bins.
constexpr double kLowest = 1e-6;
const double kStep = std::log(1.005);
const size_t kBins = 2 + static_cast<size_t>(std::ceil(std::log(1e9 / kLowest) / kStep));
}  // namespace

size_t Distribution::BinOf(double value) {
    // Written this way round so that NaN lands in bin 0 too.
    if (!(value > 0)) return 0;
    const double at = std::floor(std::log(value / kLowest) / kStep);
    // Clamped while still a double, since converting infinity to size_t is undefined. A value of
    // 2e-6 is 138 whole steps above kLowest and goes to bin 139.
    return 1 + static_cast<size_t>(std::clamp(at, 0.0, static_cast<double>(kBins - 2)));
}

void Distribution::Add(double value) {
    ++_count;
    if (_bins.empty()) {
        _exact.push_back(value);
        if (_exact.size() > kExactValues) Fold();
        return;
    }
    Bin& b = _bins[BinOf(value)];
    ++b.count;
    b.sum += value;
}

void Distribution::Fold() {
    _bins.assign(kBins, Bin{});
    for (double v : _exact) {
        Bin& b = _bins[BinOf(v)];
        ++b.count;
        b.sum += v;
    }
    _exact.clear();
    _exact.shrink_to_fit();
}

void Distribution::Clear() {
    _exact.clear();
    _bins.clear();
    _count = 0;
}

double Distribution::BinnedAt(uint64_t rank) const {
    uint64_t seen = 0;
    for (const Bin& b : _bins) {
        seen += b.count;
        // The first bin to reach a rank of 1 or more holds at least one value, so the division is
        // defined. Rank 0 would stop at bin 0 even when it is empty.
        if (seen >= rank) return b.sum / static_cast<double>(b.count);
    }
    return 0;  // unreachable for a rank within the count
}

std::optional<double> Distribution::Median() const {
    if (_bins.empty()) return MedianOf(_exact);
    if (_count == 0) return std::nullopt;
    // A count of 70,001 reads rank 35,001; a count of 70,000 averages ranks 35,000 and 35,001.
    const uint64_t mid = (_count + 1) / 2;
    if (_count % 2 == 1) return BinnedAt(mid);
    return (BinnedAt(mid) + BinnedAt(mid + 1)) / 2;
}

std::optional<double> Distribution::Percentile(double p) const {
    if (_bins.empty()) return PercentileOf(_exact, p);
    if (!(p > 0 && p <= 100)) throw std::out_of_range("p");
    if (_count == 0) return std::nullopt;
    const auto rank = static_cast<uint64_t>(std::ceil(p * static_cast<double>(_count) / 100));
    return BinnedAt(std::clamp<uint64_t>(rank, 1, _count));
}

std::optional<double> Distribution::MedianOf(std::vector<double> values) {
    if (values.empty()) return std::nullopt;
    const size_t mid = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid),
                     values.end());
    const double upper = values[mid];
    if (values.size() % 2 == 1) return upper;
    // nth_element has put the lower half before mid, so its largest is the other middle value: {4,
    // 1, 3, 2} gives 3 and 2, hence 2.5.
    const double lower =
        *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid));
    return (lower + upper) / 2;
}

std::optional<double> Distribution::PercentileOf(std::vector<double> values, double p) {
    if (!(p > 0 && p <= 100)) throw std::out_of_range("p");
    if (values.empty()) return std::nullopt;
    // p * n first: 0.99 * 100 is a hair above 99 in binary and would round up a whole rank.
    const size_t rank =
        static_cast<size_t>(std::ceil(p * static_cast<double>(values.size()) / 100));
    // From 1-based rank to index: p = 99 of 100 values is rank 99, index 98.
    const size_t index = std::min(values.size(), std::max<size_t>(rank, 1)) - 1;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index),
                     values.end());
    return values[index];
}

}  // namespace engine
