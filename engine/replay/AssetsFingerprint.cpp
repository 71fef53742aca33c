/*
 * Reduces a folder's contents to one hash text by chaining each file's relative path, size and
 * bytes through a running hash. Any error while walking the folder gives "unreadable" instead.
 */
#include "engine/replay/AssetsFingerprint.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/replay/Replay.h"

namespace engine {

std::string AssetsFingerprint::Of(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<std::string> files;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_regular_file(error)) files.push_back(fs::relative(it->path(), folder).string());
    }
    if (error) return "unreadable";
    // Directory order is unspecified; sorting makes equal folders hash alike.
    std::sort(files.begin(), files.end());
    uint64_t hash = Replay::HashBytes({});
    std::vector<char> chunk(1 << 16);
    for (const std::string& name : files) {
        // The path and the size first, so that no bytes can move between files unseen.
        const uintmax_t size = fs::file_size(folder / name, error);
        // The zero bytes end each part, so name "a1" with size 2 differs from "a" with size 12.
        hash = Replay::HashBytes(name + '\0' + std::to_string(error ? 0 : size) + '\0', hash);
        std::ifstream in(folder / name, std::ios::binary);
        while (in) {
            in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
            // The last read usually falls short and ends the loop, so only gcount() bytes are
            // hashed.
            hash = Replay::HashBytes(
                std::string_view(chunk.data(), static_cast<size_t>(in.gcount())), hash);
        }
    }
    return Replay::HashText(hash);
}

}  // namespace engine
