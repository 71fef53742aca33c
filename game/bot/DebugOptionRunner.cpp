/*
 * Runs queued debug options at the end of the first frame in which the gameplay controller is
 * initialized, counting and logging those that fail. Whatever is still queued when the run ends is
 * added to the same count by Finish().
 */
#include "game/bot/DebugOptionRunner.h"

#include <exception>

#include "engine/core/Log.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"

namespace game {

DebugOptionRunner::Request DebugOptionRunner::Parse(const std::string& text) {
    const size_t eq = text.find('=');
    // Only the first '=' splits, so "A=b=c" gives name A and value "b=c"; "A=" gives an empty
    // value, "A" none.
    if (eq == std::string::npos) return {text, std::nullopt};
    return {text.substr(0, eq), text.substr(eq + 1)};
}

void DebugOptionRunner::OnEndOfFrame() {
    if (_pending.empty()) return;
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->gameplayController || !gm->gameplayController->IsInitialized()) return;
    std::vector<Request> requests;
    // Emptying the queue first lets an option added during the loop wait for the next frame
    // without disturbing the iteration.
    requests.swap(_pending);
    for (const Request& r : requests) {
        std::string error;
        bool done = false;
        try {
            // A throwing option counts as one failure and the rest still run.
            done = _options.Invoke(r.name, r.value, &error);
        } catch (const std::exception& e) {
            error = r.name + " failed: " + e.what();
        }
        if (done) {
            engine::Log::Info("debug option {} done", r.name);
        } else {
            ++_failures;
            engine::Log::Error("debug option: {}", error);
        }
    }
}

std::string DebugOptionRunner::Check(const std::string& text) {
    const Request request = Parse(text);
    std::string error;
    if (request.name.empty()) return "\"" + text + "\" names no option (NAME or NAME=VALUE)";
    DebugOptions::Check(request.name, request.value, &error);
    return error;
}

int DebugOptionRunner::Finish() {
    for (const Request& r : _pending) {
        ++_failures;
        engine::Log::Error(
            "debug option {} did not run: the run ended before the game scene was up", r.name);
    }
    _pending.clear();
    return _failures;
}

}  // namespace game
