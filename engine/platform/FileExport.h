#pragma once
// Hands a file the game wrote over to the player (a replay saved from the debug console). On
// the desktop the file is already in the data folder, where the player finds it, so this only
// says where. The web build's page offers it as a download instead: that build brings its own
// FileExport source in place of FileExport.cpp.
#include <filesystem>
#include <string>

namespace engine {

class FileExport {
public:
    // Returns a line for the player saying where the file is (or that it was offered).
    static std::string Offer(const std::filesystem::path& file);
};

}  // namespace engine
