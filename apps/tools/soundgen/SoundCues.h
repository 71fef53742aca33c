#pragma once
// SoundCues: the recipe of every sound effect of the game. The first sixteen entries are the
// cues of the cue table, in the order of the cue enumeration, and are written under the cue's
// own name (GainMoney.wav) because the cue table finds its clips by that name. A few interface
// sounds follow (clicks, purchase, win and fail stings, the knock-back thud).
#include <string>
#include <vector>

namespace tools {

class SoundCues {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kCueCount = 16;

    struct Entry {
        std::string name;     // the file stem
        std::string purpose;  // one line for the sounds README
        bool looped;          // made to loop without a seam
    };

    static const std::vector<Entry>& All();

    // The samples of one sound, mono at `kSampleRate`, peak-normalised below full scale. The same
    // name always gives the same samples. Raises std::out_of_range naming "name" for a sound
    // that has no recipe.
    static std::vector<float> Make(const std::string& name);
};

}  // namespace tools
