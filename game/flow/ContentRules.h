#pragma once
// What the game needs from its content, checked at start-up before the first frame (see
// engine/assets/ContentCheck.h): the scene list, the managers' references (the game manager's,
// the gameplay controller's, the UI manager's panels), the level list and
// every level's template, the four price tables, the cue table and its sounds, the pools and
// every pool key the game asks for. Each rule names the file and the field of a fault.
namespace game {

class ContentRules {
public:
    // Registers the rules with the engine's content check (once per process).
    static void Register();
};

}  // namespace game
