#include "game/bot/DebugOptionRunner.h"

#include "engine/core/Log.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"

namespace game {

DebugOptionRunner::Request DebugOptionRunner::Parse(const std::string& text) {
    const size_t eq = text.find('=');
    if (eq == std::string::npos) return {text, std::nullopt};
    return {text.substr(0, eq), text.substr(eq + 1)};
}

void DebugOptionRunner::OnEndOfFrame() {
    if (_pending.empty()) return;
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->gameplayController || !gm->gameplayController->IsInitialized()) return;
    std::vector<Request> requests;
    requests.swap(_pending);
    for (const Request& r : requests) {
        std::string error;
        if (_options.Invoke(r.name, r.value, &error)) {
            engine::Log::Info("debug option {} done", r.name);
        } else {
            ++_failures;
            engine::Log::Error("debug option: {}", error);
        }
    }
}

}  // namespace game
