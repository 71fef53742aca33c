/*
 * Turns a cue into its name, the name into a clip from the table, and hands the clip with its play
 * options to the current world's audio service. The table and the world it was set up for are
 * shared statics, so the first lookup in a new world sets things up again. Clip lookup calls
 * Initialize itself, which is why the play methods do not. The sound switch lives in SavedValues
 * and takes effect as the global volume.
 */
#include "game/common/SoundManager.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Statics.h"
#include "game/flow/SavedValues.h"

namespace game {

namespace {
engine::Handle<AudioResourceFile> s_audioResourceFile;
// Only compared with the current world's address, never dereferenced.
const engine::World* s_initializedFor = nullptr;
// While true, Initialize keeps the table it was given, in later worlds too.
bool s_tableOverridden = false;
}  // namespace

SPARK_STATIC_RESET(SoundManager_Reset) {
    s_audioResourceFile.Reset();
    s_initializedFor = nullptr;
    s_tableOverridden = false;
}

std::string_view AudioResourceName(AudioResourceEnum cue) {
    for (const auto& [name, value] : engine::EnumNames<AudioResourceEnum>::entries) {
        if (value == cue) return name;
    }
    // A value without an entry gives an empty name, for which GetAudioClip returns null.
    return {};
}

engine::AudioService& SoundManager::Service() {
    return engine::World::Current().GetSystem<engine::AudioService>();
}

void SoundManager::Initialize() {
    engine::World* world = engine::World::FindCurrent();
    // Without a world nothing is marked as done, so a later call tries again.
    if (!world || s_initializedFor == world) return;
    s_initializedFor = world;
    if (!s_tableOverridden) {
        const auto tables = engine::AssetDatabase::Get().LoadAll<AudioResourceFile>();
        s_audioResourceFile =
            tables.empty() ? engine::Handle<AudioResourceFile>() : engine::Handle(tables.front());
    }
    engine::AudioService& service = Service();
    service.SetGlobalVolume(IsMuted() ? 0.f : 1.f);
    service.SetCategoryVolume(engine::AudioService::Category::Music, 1.f);
    service.SetCategoryVolume(engine::AudioService::Category::SoundEffect, 1.f);
    service.SetCategoryVolume(engine::AudioService::Category::Interface, 1.f);
}

void SoundManager::SetAudioResourceFile(AudioResourceFile* file) {
    s_audioResourceFile = engine::Handle<AudioResourceFile>(file);
    s_tableOverridden = true;
}

engine::AudioClip* SoundManager::GetAudioClip(AudioResourceEnum audioKey) {
    const std::string_view name = AudioResourceName(audioKey);
    return name.empty() ? nullptr : GetAudioClip(std::string(name));
}

engine::AudioClip* SoundManager::GetAudioClip(const std::string& audioKey) {
    Initialize();
    const AudioResourceFile* table = s_audioResourceFile.get();
    if (!table) return nullptr;
    // When two entries share a key, the first one wins, even if its clip is empty.
    for (const AudioResourceAsset& entry : table->audioAssets) {
        if (entry.soundKey == audioKey) return entry.soundClip.get();
    }
    return nullptr;
}

int SoundManager::PlaySound(AudioResourceEnum clipEnum) {
    return PlaySound(clipEnum, 1.f, false, nullptr);
}
// Volumes must be passed as float, as in 0.5f: a plain 0.5 or 1 converts equally well to float and
// bool, so the call would be ambiguous with the loop overload.
int SoundManager::PlaySound(AudioResourceEnum clipEnum, float volume) {
    return PlaySound(clipEnum, volume, false, nullptr);
}
int SoundManager::PlaySound(AudioResourceEnum clipEnum, bool loop) {
    return PlaySound(clipEnum, 1.f, loop, nullptr);
}
int SoundManager::PlaySound(AudioResourceEnum clipEnum, float volume, bool loop) {
    return PlaySound(clipEnum, volume, loop, nullptr);
}

int SoundManager::PlaySound(AudioResourceEnum clipEnum, float volume, bool loop,
                            engine::Transform* sourceTransform) {
    engine::AudioClip* clip = GetAudioClip(clipEnum);
    engine::AudioService::PlayOptions options;
    options.volume = volume;
    options.loop = loop;
    options.category = engine::AudioService::Category::SoundEffect;
    options.persist = false;
    options.node = sourceTransform;
    return Service().Play(clip, options);
}

int SoundManager::PlayInterfaceSound(AudioResourceEnum clipEnum, float volume) {
    engine::AudioService::PlayOptions options;
    options.volume = volume;
    options.category = engine::AudioService::Category::Interface;
    options.persist = true;
    return Service().Play(GetAudioClip(clipEnum), options);
}

int SoundManager::PlayMusic(AudioResourceEnum clipEnum, float volume) {
    engine::AudioClip* clip = GetAudioClip(clipEnum);
    // A sound that is already playing keeps its own volume; the one passed here is not applied.
    if (const engine::PlayingSound playing = GetAudio(clip)) return playing.id();
    engine::AudioService::PlayOptions options;
    options.volume = volume;
    options.loop = true;
    options.category = engine::AudioService::Category::Music;
    options.persist = true;
    return Service().Play(clip, options);
}

bool SoundManager::IsMuted() {
    return SavedValues::GetInt("IsMuted") < 1;
}

void SoundManager::ApplyStoredSoundSwitch() {
    Initialize();
    // Needed besides Initialize, which sets the volume only on its first run in a world.
    Service().SetGlobalVolume(IsMuted() ? 0.f : 1.f);
}

void SoundManager::SetIsMuted(bool value) {
    Initialize();
    // The stored value and the live volume have to agree: with 1 stored, IsMuted tests 1 < 1,
    // which is false, so the next world's Initialize also picks volume 1.
    SavedValues::SetInt("IsMuted", value ? 1 : 0);
    Service().SetGlobalVolume(value ? 1.f : 0.f);
}

engine::PlayingSound SoundManager::GetAudio(const engine::AudioClip* clip) {
    // Lets PlayMusic pass on the result of a failed lookup without asking the service about a null
    // clip.
    if (!clip) return {};
    return Service().GetAudio(clip);
}

}  // namespace game
