#pragma once
// The headless haptics backend: remembers what was played so tests and reports can read it.
#include <array>
#include <cstddef>
#include <vector>

#include "engine/platform/HapticsBackend.h"

namespace engine {

class RecordingHapticsBackend : public HapticsBackend {
public:
    // The list keeps the first kMaxKept presets; the counts go on past it, so a long autoplay
    // run does not grow without end.
    static constexpr std::size_t kMaxKept = 4096;

    void Play(Haptics::Preset preset) override;

    const std::vector<Haptics::Preset>& Played() const { return _played; }
    int Count(Haptics::Preset preset) const;
    int TotalCount() const { return _total; }
    void Clear();

private:
    std::vector<Haptics::Preset> _played;
    std::array<int, 3> _counts{};
    int _total = 0;
};

}  // namespace engine
