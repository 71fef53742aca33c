/*
 * Keeps voices as plain bookkeeping: Start adds one, Stop removes it, and Update removes those
 * whose time is up, while IsPlaying and VolumeOf read the same map. Calls that act on a voice also
 * pass through Record into the log, even when the id is unknown.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include "engine/audio/AudioClip.h"

namespace engine {

void RecordingAudioBackend::Record(const Entry& e) {
    // Dropping the oldest entry before adding keeps the log within kMaxLogged.
    if (_log.size() == kMaxLogged) _log.pop_front();
    _log.push_back(e);
    ++_logged;
}

bool RecordingAudioBackend::Start(int id, const AudioClip& clip, float volume, bool loop) {
    Record({Entry::Kind::Start, id, clip.name(), volume, loop, {}});
    _voices[id] = Voice{clip.length(), 0.f, volume, loop};
    return true;
}

void RecordingAudioBackend::SetVolume(int id, float volume) {
    Record({Entry::Kind::Volume, id, {}, volume, false, {}});
    if (auto it = _voices.find(id); it != _voices.end()) it->second.volume = volume;
}

void RecordingAudioBackend::SetPosition(int id, const glm::vec3& relative) {
    Record({Entry::Kind::Position, id, {}, 0.f, false, relative});
}

void RecordingAudioBackend::Stop(int id) {
    Record({Entry::Kind::Stop, id, {}, 0.f, false, {}});
    _voices.erase(id);
}

bool RecordingAudioBackend::IsPlaying(int id) const {
    return _voices.count(id) != 0;
}

void RecordingAudioBackend::Update(float dt) {
    for (auto it = _voices.begin(); it != _voices.end();) {
        Voice& v = it->second;
        v.elapsed += dt;
        // With steps of 0.4 s, a 1 s clip ends on the third Update (1.2 >= 1).
        if (!v.loop && v.elapsed >= v.length) {
            it = _voices.erase(it);
        } else {
            ++it;
        }
    }
}

float RecordingAudioBackend::VolumeOf(int id) const {
    auto it = _voices.find(id);
    return it == _voices.end() ? 0.f : it->second.volume;
}

}  // namespace engine
