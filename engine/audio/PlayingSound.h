#pragma once
// A sound the service is playing, as the facade hands it out: it names the sound by id only, so
// it stays safe to keep after the sound ended or the world went away (it then reads as false and
// Stop does nothing).
namespace engine {

class AudioClip;

class PlayingSound {
public:
    PlayingSound() = default;
    explicit PlayingSound(int id) : _id(id) {}

    int id() const { return _id; }
    bool IsPlaying() const;
    explicit operator bool() const { return IsPlaying(); }
    void Stop() const;
    void SetVolume(float volume) const;
    AudioClip* clip() const;

private:
    int _id = 0;
};

}  // namespace engine
