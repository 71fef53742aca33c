/*
 * Keeps the list of sounds in play and drives the backend that voices them. Play starts a voice
 * and records it under a fresh id; volume changes recompute the product for the backend, and the
 * frame update drops ended voices and sends new positions. A PlayingSound holds just the id and
 * looks up the current service on every call, so a handle to an ended sound finds nothing.
 */
#include "engine/audio/AudioService.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
AudioService::BackendFactory& Factory() {
    static AudioService::BackendFactory f;
    return f;
}
// An unset factory, or one that returns null, falls back to the recording backend, so the service
// never lacks one.
std::unique_ptr<AudioBackend> MakeBackend() {
    if (Factory()) {
        if (auto b = Factory()()) return b;
    }
    return std::make_unique<RecordingAudioBackend>();
}
}  // namespace

// Affects services created later; an existing one keeps its backend. The factory has to be set
// again after a reset.
SPARK_STATIC_RESET(AudioService_Reset) {
    Factory() = nullptr;
}

AudioService::AudioService() : AudioService(MakeBackend()) {}

AudioService::AudioService(std::unique_ptr<AudioBackend> backend) : _backend(std::move(backend)) {
    if (!_backend) _backend = std::make_unique<RecordingAudioBackend>();
}

AudioService::~AudioService() {
    // The backend is a member and is still alive here, so the voices can be stopped.
    StopAll();
}

AudioService* AudioService::Find() {
    World* w = World::FindCurrent();
    return w ? w->FindSystem<AudioService>() : nullptr;
}

void AudioService::SetBackendFactory(BackendFactory factory) {
    Factory() = std::move(factory);
}

size_t AudioService::CategoryIndex(Category category) {
    const auto i = static_cast<size_t>(category);
    // Also refuses Count itself; the result indexes the volume table.
    if (i >= static_cast<size_t>(Category::Count))
        throw std::out_of_range("category: no sound category " + std::to_string(i));
    return i;
}

float AudioService::EffectiveVolume(const Sound& s) const {
    // Sound 0.5, category 0.8 and global 0.5 give 0.2.
    return s.volume * _categoryVolume[CategoryIndex(s.category)] * _globalVolume;
}

int AudioService::Play(AudioClip* clip, const PlayOptions& options) {
    // Called for its exception only: a bad category is refused before an id is used or a voice
    // started.
    CategoryIndex(options.category);
    if (!IsAlive(clip)) {
        Log::Error("Audio: no clip to play");
        return 0;
    }
    Sound s;
    s.id = _nextId++;
    s.clip = Handle<AudioClip>(clip);
    // Has no upper limit, unlike the category and global volumes, which are clamped to 0..1.
    s.volume = std::max(0.f, options.volume);
    s.loop = options.loop;
    s.category = options.category;
    s.persist = options.persist;
    // Stays true after the node is gone, so the sound remains at its last position instead of
    // losing it.
    s.positioned = options.node != nullptr;
    s.node = Handle<Transform>(options.node);
    if (options.node) s.position = options.node->position();
    // The sound is listed only once its voice has started. A refusal returns 0, the id for no
    // sound, and the id taken above is not reused.
    if (!_backend->Start(s.id, *clip, EffectiveVolume(s), s.loop)) {
        Log::Error("Audio: could not start '{}'", clip->name());
        return 0;
    }
    _sounds.push_back(s);
    if (s.positioned) PushPosition(_sounds.back());
    return s.id;
}

int AudioService::PlaySound(AudioClip* clip, float volume, bool loop, Transform* node) {
    PlayOptions o;
    o.volume = volume;
    o.loop = loop;
    o.node = node;
    return Play(clip, o);
}

PlayingSound AudioService::GetAudio(const AudioClip* clip) const {
    if (!clip) return {};
    for (const Sound& s : _sounds) {
        // Ended voices stay listed until the next Update, so the backend is asked as well. Of
        // several sounds with this clip, the one started first is returned.
        if (s.clip.get() == clip && _backend->IsPlaying(s.id)) return PlayingSound(s.id);
    }
    return {};
}

PlayingSound AudioService::GetAudio(int id) const {
    return Find(id) ? PlayingSound(id) : PlayingSound();
}

const AudioService::Sound* AudioService::Find(int id) const {
    for (const Sound& s : _sounds) {
        if (s.id == id) return _backend->IsPlaying(id) ? &s : nullptr;
    }
    return nullptr;
}

void AudioService::Stop(int id) {
    auto it =
        std::find_if(_sounds.begin(), _sounds.end(), [id](const Sound& s) { return s.id == id; });
    if (it == _sounds.end()) return;
    _backend->Stop(id);
    _sounds.erase(it);
}

void AudioService::StopAll() {
    for (const Sound& s : _sounds) _backend->Stop(s.id);
    _sounds.clear();
}

void AudioService::StopNonPersistent() {
    // erase_if calls the predicate exactly once per element, so each voice is stopped once.
    std::erase_if(_sounds, [this](const Sound& s) {
        if (s.persist) return false;
        _backend->Stop(s.id);
        return true;
    });
}

void AudioService::ApplyVolumes() {
    for (const Sound& s : _sounds) _backend->SetVolume(s.id, EffectiveVolume(s));
}

void AudioService::SetGlobalVolume(float volume) {
    _globalVolume = std::clamp(volume, 0.f, 1.f);
    ApplyVolumes();
}

float AudioService::GetCategoryVolume(Category category) const {
    return _categoryVolume[CategoryIndex(category)];
}

void AudioService::SetCategoryVolume(Category category, float volume) {
    _categoryVolume[CategoryIndex(category)] = std::clamp(volume, 0.f, 1.f);
    ApplyVolumes();
}

void AudioService::SetSoundVolume(int id, float volume) {
    for (Sound& s : _sounds) {
        if (s.id == id) {
            // The sound's own volume is stored without the other factors, so a later category or
            // global change can rebuild the product from it.
            s.volume = std::max(0.f, volume);
            _backend->SetVolume(id, EffectiveVolume(s));
            return;
        }
    }
}

void AudioService::PushPosition(Sound& s) {
    glm::vec3 relative = s.position;
    // With no live listener the world position goes out unchanged, as if the listener stood
    // unrotated at the origin.
    if (Transform* l = _listener.get()) relative = l->InverseTransformPoint(s.position);
    _backend->SetPosition(s.id, relative);
}

void AudioService::Update(float unscaledDeltaTime) {
    // The backend advances first, so voices that end in this step are dropped at once and get no
    // position.
    _backend->Update(unscaledDeltaTime);
    std::erase_if(_sounds, [this](const Sound& s) { return !_backend->IsPlaying(s.id); });
    for (Sound& s : _sounds) {
        if (!s.positioned) continue;
        // The last known position is kept when the node no longer exists, but it is still sent
        // each frame because the listener may move.
        if (Transform* n = s.node.get()) s.position = n->position();
        PushPosition(s);
    }
}

void AudioService::OnSimulate() {
    // Unscaled time keeps the backend running at real speed while the game is slowed or paused.
    Update(Time::unscaledDeltaTime());
}

void AudioService::OnSceneUnloading(Scene&) {
    StopNonPersistent();
}

bool PlayingSound::IsPlaying() const {
    const AudioService* s = AudioService::Find();
    return s && _id != 0 && s->IsPlaying(_id);
}

// Does nothing without a current world or service, and Find does not create one.
void PlayingSound::Stop() const {
    if (AudioService* s = AudioService::Find()) s->Stop(_id);
}

void PlayingSound::SetVolume(float volume) const {
    if (AudioService* s = AudioService::Find()) s->SetSoundVolume(_id, volume);
}

// Null once the sound has ended, even if the clip itself is still loaded.
AudioClip* PlayingSound::clip() const {
    const AudioService* s = AudioService::Find();
    const AudioService::Sound* sound = s ? s->Find(_id) : nullptr;
    return sound ? sound->clip.get() : nullptr;
}

}  // namespace engine
