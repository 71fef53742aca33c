#pragma once
// The headless backend: plays nothing, keeps a log of the latest calls and runs each voice's
// clock, so a non-looping sound ends when its clip's length has passed (in real frame time) and
// tests can check what would have been heard. The log is a window of the last kMaxLogged calls
// (a long headless run makes millions), with a count of all of them.
#include <deque>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace engine {

class RecordingAudioBackend : public AudioBackend {
public:
    struct Entry {
        enum class Kind { Start, Volume, Position, Stop };
        Kind kind = Kind::Start;
        int id = 0;
        std::string clip;       // Start only
        float volume = 0;       // Start and Volume
        bool loop = false;      // Start only
        glm::vec3 position{0};  // Position only
    };

    bool Start(int id, const AudioClip& clip, float volume, bool loop) override;
    void SetVolume(int id, float volume) override;
    void SetPosition(int id, const glm::vec3& relative) override;
    void Stop(int id) override;
    bool IsPlaying(int id) const override;
    void Update(float unscaledDeltaTime) override;

    static constexpr size_t kMaxLogged = 4096;

    // The latest calls, oldest first.
    const std::deque<Entry>& log() const { return _log; }
    // Every call logged since the start (or since ClearLog), also those out of the window.
    long long loggedCount() const { return _logged; }
    void ClearLog() {
        _log.clear();
        _logged = 0;
    }
    // The volume a voice plays at now (0 when it is not playing).
    float VolumeOf(int id) const;
    int playingCount() const { return static_cast<int>(_voices.size()); }

private:
    struct Voice {
        float length = 0;
        float elapsed = 0;
        float volume = 0;
        bool loop = false;
    };
    void Record(const Entry& e);

    std::deque<Entry> _log;
    long long _logged = 0;
    std::unordered_map<int, Voice> _voices;
};

}  // namespace engine
