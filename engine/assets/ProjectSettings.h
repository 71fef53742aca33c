#pragma once
#include <string>
#include <vector>

namespace engine {

// assets/project.json: layer names, which layers collide, tags, scenes in build order.
//   {"layers": {"0": "Default", "8": "Ground", ...},
//    "collisions": [["Player", "Ground"], ...],     // only these pairs interact
//    "tags": ["Untagged", "Player", ...],
//    "scenes": ["scenes/Boot.json", "scenes/Game.json"],
//    "display": {"maxAspect": 0.75, "sceneMaxPixelRatio": 1.5}}
struct ProjectSettings {
    std::vector<std::string> scenes;
    // How the game meets the screen; the app hands these to Screen and the window. 0: no limit.
    struct Display {
        float maxAspect = 0;           // widest view area (width / height); wider screens get bars
        float sceneMaxPixelRatio = 0;  // most device pixels per window point the 3D scene draws at
    };
    Display display;

    // Reads the file and configures Layers; throws DataError naming the file and field.
    static ProjectSettings Load(const std::string& file);
};

}  // namespace engine
