#pragma once
// A short fingerprint of the game's data: every file under the assets folder, by its path
// inside the folder and its bytes, in path order. Two folders with the same fingerprint hold
// the same data, so a replay recorded on one plays the same on the other.
#include <filesystem>
#include <string>

namespace engine {

class AssetsFingerprint {
public:
    // 16 hex digits; "unreadable" when the folder cannot be listed. Files that cannot be read
    // count by their path alone.
    static std::string Of(const std::filesystem::path& folder);
};

}  // namespace engine
