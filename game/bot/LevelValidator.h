#pragma once
// What can be checked in a level template without playing it: every door is of a known kind,
// every fill door group can open at least its lowest door with the batteries placed before it
// (and has a threshold for each door and a pallet to carry them), the level can end (a finish
// trigger or a final scene), every firework field has one plate per cell of its grid, and there
// is a squad to play it. References are resolved by loading, which throws engine::DataError.
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class LevelValidator {
public:
    struct Issue {
        std::string object;  // the object at fault (its name)
        std::string message;
    };

    static std::vector<Issue> Check(const engine::GameObject& levelRoot);
    // The level has something that pays money (money doors, stickmen, firework plates, prizes).
    static bool HasMoneySources(const engine::GameObject& levelRoot);
    // "Door (2): door kind 3 is not a door kind; ..."
    static std::string Describe(const std::vector<Issue>& issues);
};

}  // namespace game
