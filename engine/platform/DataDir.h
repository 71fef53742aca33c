#pragma once
// Where the game keeps what it writes between runs: the save store, the analytics log.
#include <filesystem>
#include <string>
#include <system_error>

namespace engine {

class DataDir {
public:
    // $XDG_DATA_HOME/sparksquad when XDG_DATA_HOME is set to an absolute path (the XDG rules
    // say to ignore relative ones), else $HOME/.local/share/sparksquad. With neither variable
    // set, a relative ".sparksquad" so the game still has somewhere to write.
    static std::filesystem::path Default();

    // The folder to use: the override (from --data-dir) when it is not empty, else Default().
    static std::filesystem::path Resolve(const std::filesystem::path& override);

    // Creates the folder and its parents as needed. Returns false, with the reason in error,
    // when the folder is not there afterwards.
    static bool Ensure(const std::filesystem::path& dir, std::error_code& error);

    // Ensure, then whether a new file can be made in it (a file made to find out is removed):
    // permission bits alone do not tell, for root or on a read-only mount.
    static bool CanWrite(const std::filesystem::path& dir, std::error_code& error);
};

}  // namespace engine
