#pragma once
// Hands a file the game wrote over to the player (a replay saved from the debug console). On
// the desktop the file is already in the data folder, where the player finds it, so the default
// only says where. A platform that keeps its files out of the player's reach (the web build's
// page, whose data folder lives in the browser's storage) installs its own way at start-up,
// such as offering the file as a download.
#include <filesystem>
#include <functional>
#include <string>

namespace engine {

class FileExport {
public:
    // Returns a line for the player: where the file is, or what was done with it.
    static std::string Offer(const std::filesystem::path& file);

    using Handler = std::function<std::string(const std::filesystem::path& file)>;
    // Replaces the default; an empty handler puts it back.
    static void SetHandler(Handler handler);
};

}  // namespace engine
