#pragma once
#include <string>
#include <vector>

namespace engine {

// assets/project.json: layer names, which layers collide, tags, scenes in build order.
//   {"layers": {"0": "Default", "8": "Ground", ...},
//    "collisions": [["Player", "Ground"], ...],     // only these pairs interact
//    "tags": ["Untagged", "Player", ...],
//    "scenes": ["scenes/Boot.json", "scenes/Game.json"]}
struct ProjectSettings {
    std::vector<std::string> scenes;

    // Reads the file and configures Layers; throws DataError naming the file and field.
    static ProjectSettings Load(const std::string& file);
};

}  // namespace engine
