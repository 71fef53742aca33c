#pragma once
// The sound service behind the game's sound facade. Plays clips as sounds of a category (music,
// sound effects, interface sounds), at a volume, looped or not, optionally at a node that the
// sound follows; every sound gets an id. The volume a backend plays is
//     sound volume × category volume × global volume
// and changing any factor re-applies it to the sounds playing. Sounds that do not persist stop
// when a scene is unloaded; persisting ones (music) carry on.
//
// One service per world, made on first use (World::GetSystem<AudioService>()). Its backend
// comes from the factory set with SetBackendFactory: the recording backend unless the desktop
// build installs SDL_mixer.
#include <array>
#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/PlayingSound.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

class AudioService : public WorldSystem {
public:
    enum class Category { Music, SoundEffect, Interface, Count };

    struct PlayOptions {
        float volume = 1.f;
        bool loop = false;
        Category category = Category::SoundEffect;
        bool persist = false;       // keeps playing across scene loads
        Transform* node = nullptr;  // positioned at (and following) this node; none: not positioned
    };

    struct Sound {
        int id = 0;
        Handle<AudioClip> clip;
        float volume = 1.f;
        bool loop = false;
        Category category = Category::SoundEffect;
        bool persist = false;
        bool positioned = false;
        Handle<Transform> node;
        glm::vec3 position{0};  // last known world position (kept after the node is destroyed)
    };

    AudioService();  // backend from the factory
    explicit AudioService(std::unique_ptr<AudioBackend> backend);
    ~AudioService() override;

    // The service of the current world, or nullptr when there is no world or it has none yet.
    static AudioService* Find();

    using BackendFactory = std::function<std::unique_ptr<AudioBackend>()>;
    // Used by every service made from then on; an empty factory restores the recording backend.
    static void SetBackendFactory(BackendFactory factory);

    // Returns the new sound's id (> 0), or 0 when nothing plays (no clip, or the backend refused;
    // both logged). An invalid category raises std::out_of_range naming "category".
    int Play(AudioClip* clip, const PlayOptions& options);
    // A sound effect: the form the game's facade uses.
    int PlaySound(AudioClip* clip, float volume = 1.f, bool loop = false,
                  Transform* node = nullptr);

    // The first playing sound (oldest first) of this clip; empty when none.
    PlayingSound GetAudio(const AudioClip* clip) const;
    PlayingSound GetAudio(int id) const;
    const Sound* Find(int id) const;
    bool IsPlaying(int id) const { return Find(id) != nullptr; }

    void Stop(int id);
    void StopAll();
    // Stops every sound that does not persist (runs when a scene is unloaded).
    void StopNonPersistent();

    float globalVolume() const { return _globalVolume; }
    void SetGlobalVolume(float volume);  // clamped to [0, 1]
    float GetCategoryVolume(Category category) const;
    void SetCategoryVolume(Category category, float volume);  // clamped to [0, 1]
    void SetSoundVolume(int id, float volume);

    // Positioned sounds are heard relative to this node (usually the main camera); without one
    // relative to the world origin.
    void SetListener(Transform* listener) { _listener = Handle<Transform>(listener); }

    // Advances the backend, drops sounds that have ended and moves positioned sounds with their
    // nodes. The world calls it once per frame (after LateUpdate, so nodes are final).
    void Update(float unscaledDeltaTime);

    const std::vector<Sound>& sounds() const { return _sounds; }
    AudioBackend& backend() { return *_backend; }
    template <class B>
    B* backendAs() {
        return dynamic_cast<B*>(_backend.get());
    }

    void OnSimulate() override;
    void OnSceneUnloading(Scene& scene) override;

private:
    static size_t CategoryIndex(Category category);
    float EffectiveVolume(const Sound& s) const;
    void ApplyVolumes();
    void PushPosition(Sound& s);

    std::unique_ptr<AudioBackend> _backend;
    std::vector<Sound> _sounds;  // in start order
    std::array<float, static_cast<size_t>(Category::Count)> _categoryVolume{1.f, 1.f, 1.f};
    float _globalVolume = 1.f;
    int _nextId = 1;
    Handle<Transform> _listener;
};

}  // namespace engine
