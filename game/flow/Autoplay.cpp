/*
 * Watches the game state at the end of each frame and, after a pause, taps the one button that the
 * menu or the success screen needs. Install has to run first, since it supplies the pointer
 * backend through which TapButton sends its taps.
 */
#include "game/flow/Autoplay.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameManager.h"
#include "game/ui/FinishSuccessPanel.h"
#include "game/ui/MenuPanel.h"
#include "game/ui/UIManager.h"

namespace game {

Autoplay& Autoplay::Install() {
    Autoplay& bot = engine::World::Current().GetSystem<Autoplay>();
    bot._script = &engine::Input::Install<engine::ScriptedInputBackend>();
    return bot;
}

void Autoplay::TapButton(engine::Button* button) {
    engine::RectTransform* rect = button ? button->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect || !_script) return;
    const auto corners = rect->GetWorldCorners();
    // The midpoint of two diagonally opposite corners is the centre: (100, 50) and (300, 110) give
    // (200, 80).
    const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    _script->Tap(centre);
    _lastTap = engine::Time::unscaledTime();
    ++_taps;
}

void Autoplay::OnEndOfFrame() {
    const float now = engine::Time::unscaledTime();
    const int state = static_cast<int>(GameManager::gameState);
    if (state != _watchedState) {
        _watchedState = state;
        _stateSince = now;
    }
    // Both waits must be over: kReactionTime since the state changed and one second since the last
    // tap. A tap that hasn't changed the state yet is therefore repeated at most once a second.
    if (now - _stateSince < kReactionTime || now - _lastTap < 1.f) return;
    GameManager* gm = GameManager::Instance();
    UIManager* ui = gm ? gm->uiManager.get() : nullptr;
    if (!ui) return;
    if (GameManager::gameState == GameState::Menu) {
        MenuPanel* menu = ui->GetPanel<MenuPanel>();
        if (menu && menu->IsShown() && !menu->InProcess()) TapButton(menu->startButton.get());
    } else if (GameManager::gameState == GameState::FinishSuccess) {
        auto* win = ui->GetPanel<FinishSuccessPanel>();
        if (win && win->IsShown() && !win->InProcess()) TapButton(win->continueButton.get());
    }
}

}  // namespace game
