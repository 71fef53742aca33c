#pragma once
// The headless haptics backend: remembers what was played so tests and reports can read it.
#include <array>
#include <cstddef>
#include <deque>
#include <vector>

#include "engine/platform/HapticsBackend.h"

namespace engine {

class RecordingHapticsBackend : public HapticsBackend {
public:
    // The list keeps the last kMaxKept presets and the counts go on past it, so a long autoplay
    // run keeps a bounded window of recent entries.
    static constexpr std::size_t kMaxKept = 4096;

    void Play(Haptics::Preset preset) override;

    // The most recent presets, oldest first.
    std::vector<Haptics::Preset> Played() const { return {_played.begin(), _played.end()}; }
    int Count(Haptics::Preset preset) const;
    int TotalCount() const { return _total; }
    void Clear();

private:
    std::deque<Haptics::Preset> _played;
    std::array<int, 3> _counts{};
    int _total = 0;
};

}  // namespace engine
