#pragma once
// Runs debug options given on the command line (--debug-option NAME[=VALUE]) once the game
// scene is up, in the order given.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/flow/DebugOptions.h"

namespace game {

class DebugOptionRunner : public engine::WorldSystem {
public:
    struct Request {
        std::string name;
        std::optional<std::string> value;
    };
    // "NAME" or "NAME=VALUE".
    static Request Parse(const std::string& text);
    // Empty when the text names an option in the right form; else why not (listing the names
    // for an unknown one). The command line checks every option this way before the run.
    static std::string Check(const std::string& text);

    void Add(Request request) { _pending.push_back(std::move(request)); }
    bool done() const { return _pending.empty(); }
    int failures() const { return _failures; }
    // At the end of the run: an option still waiting never ran, which counts as failed (logged).
    // Returns the failures.
    int Finish();

    void OnEndOfFrame() override;

private:
    DebugOptions _options;
    std::vector<Request> _pending;
    int _failures = 0;
};

}  // namespace game
