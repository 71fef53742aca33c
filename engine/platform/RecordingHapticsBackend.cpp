/*
 * Counts plays per preset and in total, and keeps a bounded list of recent ones; it drives no
 * device.
 */
#include "engine/platform/RecordingHapticsBackend.h"

#include <stdexcept>

namespace engine {

namespace {
std::size_t IndexOf(Haptics::Preset preset) {
    auto index = static_cast<std::size_t>(preset);
    if (index >= 3) throw std::out_of_range("preset");
    return index;
}
}  // namespace

void RecordingHapticsBackend::Play(Haptics::Preset preset) {
    // IndexOf throws before anything changes, so a bad preset leaves the counts and the list as
    // they were.
    ++_counts[IndexOf(preset)];
    ++_total;
    if (_played.size() == kMaxKept) _played.pop_front();
    _played.push_back(preset);
}

int RecordingHapticsBackend::Count(Haptics::Preset preset) const {
    return _counts[IndexOf(preset)];
}

void RecordingHapticsBackend::Clear() {
    _played.clear();
    _counts = {};
    _total = 0;
}

}  // namespace engine
