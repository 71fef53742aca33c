/*
 * Implements the tutorial steps that a section group starts, ticks once per frame until their end
 * check holds, and then ends. The steps with visuals share the tutorial manager's single overlay:
 * they set it up at the start and hide their parts at the end, so two running together would
 * overwrite each other. Steps that hold the game paused remember whether they took the hold and
 * pass that on when releasing it. Their clocks add unscaled time, so a step can finish during its
 * own pause.
 */
#include "game/tutorial/TutorialSections.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/tween/Easing.h"
#include "game/common/CameraManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerHelpers.h"
#include "game/player/InputHandler.h"
#include "game/player/PlayerController.h"
#include "game/tutorial/TutorialManager.h"

namespace game {

namespace {

// Needs a live tutorial manager with an overlay among its children; neither handle is tested here.
TutorialUIController& Overlay() {
    engine::Handle<TutorialManager> manager(TutorialManager::Instance());
    engine::Handle<TutorialUIController> ui(manager->UI());
    return *ui;
}

glm::vec3 PlayerPosition() {
    engine::Handle<PlayerController> player(PlayerController::Instance());
    return player->transform()->position();
}

// Adds this frame's real time; true once the total reaches the delay.
bool AdvanceDelay(float& currentTime, float delay) {
    // The caller keeps the total between frames. With a delay of 1 and frames of 0.4 seconds the
    // third call returns true, at 1.2; a delay of zero is over on the first call.
    currentTime += engine::Time::unscaledDeltaTime();
    return currentTime >= delay;
}

}  // namespace

// ---------------------------------------------------------------- ButtonClickActionTutorial

void ButtonClickActionTutorial::OnTutorialStart() {
    _tutorialUIController = &Overlay();
    engine::GameObject* go = engine::World::Current().Find(buttonName);
    targetButton = go ? go->GetComponent<engine::Button>() : nullptr;
    if (!targetButton) {
        // Nothing to point at: the section ends on its first tick without showing anything.
        _onClickButton = true;
        return;
    }
    _onClickButton = false;
    SetupVisual();
    targetButton->onClick.AddListener(this, &ButtonClickActionTutorial::OnClickButton);
    // The hold is taken only once a button is found and listened to, since the click is what ends
    // this section.
    if (pauseGame) {
        GameManagerHelpers::HoldTutorialPause();
        _holdsTime = true;
    }
}

void ButtonClickActionTutorial::SetupVisual() {
    TutorialUIController& ui = *_tutorialUIController;
    ui.SetHandActive(true).SetHandPosition(targetButton->transform()->position());
    if (!glowButton) {
        ui.SetHandText(tutorialText);
        return;
    }
    ui.SetInfoActive(true)
        .InfoGlowUI(targetButton->GetComponent<engine::RectTransform>())
        .SetInfoText(tutorialText, textAlignment);
}

void ButtonClickActionTutorial::Tick() {
    // The pulse is drawn before the clock advances, so the first tick shows its very start; at one
    // second the clock returns to zero and the pulse repeats.
    const float e = engine::Easing::OutQuad(_animationTime, MaxAnimTime);
    _tutorialUIController->HandAnimateClick(glm::vec3(1.2f), e);
    _animationTime += engine::Time::unscaledDeltaTime();
    if (_animationTime >= MaxAnimTime) _animationTime = 0;
}

void ButtonClickActionTutorial::OnClickButton() {
    // Listening stops at the first click. The click only sets the flag; the group ends the section
    // from its own tick, not from inside the button's event.
    if (targetButton)
        targetButton->onClick.RemoveListener(this, &ButtonClickActionTutorial::OnClickButton);
    _onClickButton = true;
}

void ButtonClickActionTutorial::OnTutorialEnded() {
    // A section that pauses always lets the game run on at its end (unless the player's pause
    // or another section still holds it), also when it found no button and took no hold.
    if (pauseGame) GameManagerHelpers::ReleaseTutorialPause(_holdsTime);
    _holdsTime = false;
    _tutorialUIController->SetHandActive(false).SetInfoActive(false);
}

// ---------------------------------------------------------------- DelayBetweenTutorial

DelayBetweenTutorial* DelayBetweenTutorial::New(float delay) {
    // The world takes ownership here, so callers must not delete the section.
    auto* section = new DelayBetweenTutorial(delay);
    engine::World::Current().AdoptAsset(section);
    return section;
}

void DelayBetweenTutorial::Tick() {
    if (AdvanceDelay(_currentTime, delay)) _timeIsOver = true;
}

// ---------------------------------------------------------------- TestTutorial

void TestTutorial::OnTutorialStart() {
    TutorialUIController& ui = Overlay();
    ui.SetInfoActive(true).SetInfoText(text, engine::Text::Alignment::Bottom);
    engine::Handle<engine::Camera> camera(CameraManager::MainCamera());
    // Projects a point two units above the player's origin. This is done once, so the mask does
    // not follow later movement.
    const glm::vec3 screen = camera->WorldToScreenPoint(PlayerPosition() + glm::vec3(0, 2, 0));
    // The depth of the screen point means nothing on the overlay; the mask keeps its plane.
    const float z = ui.infoMaskTransform->transform()->position().z;
    ui.SetInfoMaskPosition({screen.x, screen.y, z}).SetInfoMaskSize({500, 500});
    GameManagerHelpers::HoldTutorialPause();
    _holdsTime = true;
}

void TestTutorial::Tick() {
    if (AdvanceDelay(_currentTime, delay)) _timeIsOver = true;
}

void TestTutorial::OnTutorialEnded() {
    GameManagerHelpers::ReleaseTutorialPause(_holdsTime);
    _holdsTime = false;
    Overlay().SetInfoActive(false);
}

// ---------------------------------------------------------------- SteerHandTutorial

glm::vec2 SteerHandTutorial::HandPoint(float seconds) const {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // There and back: 0 → 1 over one sweep, 1 → 0 over the next, eased at both ends.
    const float period = 2 * std::max(sweepTime, 0.05f);
    // The floor on sweepTime keeps the period at 0.1 seconds or more, so this never divides by
    // zero. With a sweep of 0.9, the time 1.35 gives phase 1.5, which folds back to 0.5: the
    // middle of the way back.
    const float phase = std::fmod(std::max(seconds, 0.f), period) / (period / 2);
    const float u = phase <= 1 ? phase : 2 - phase;
    const float e = engine::Easing::InOutSine(u, 1.f);
    // The span is centred on the screen: a width of 1000 and a sweepWidth of 0.44 run the hand
    // from 280 to 720.
    const float left = w * (0.5f - sweepWidth / 2), right = w * (0.5f + sweepWidth / 2);
    return {left + (right - left) * e, h * handHeight};
}

void SteerHandTutorial::OnTutorialStart() {
    _tutorialUIController = &Overlay();
    _time = 0;
    _steered = 0;
    TutorialUIController& ui = *_tutorialUIController;
    // The hand keeps its own depth; only x and y come from HandPoint, which at time zero is the
    // left end of the sweep.
    const float z = ui.handImageTransform->transform()->position().z;
    const glm::vec2 p = HandPoint(0);
    ui.SetHandActive(true).SetHandPressed(true).SetHandPosition({p.x, p.y, z});
    // The caption stands still in the info panel's box; no widget is highlighted.
    ui.SetInfoActive(true).SetInfoMaskSize({0, 0}).SetInfoText(tutorialText,
                                                               engine::Text::Alignment::Center);
}

void SteerHandTutorial::Tick() {
    _time += engine::Time::unscaledDeltaTime();
    // Magnitudes are added, so 30 pixels left and 30 right make 60 instead of cancelling out.
    _steered += std::abs(InputHandler::SwerveDeltaX());
    TutorialUIController& ui = *_tutorialUIController;
    const glm::vec3 at = ui.handImageTransform->transform()->position();
    const glm::vec2 p = HandPoint(_time);
    ui.SetHandPosition({p.x, p.y, at.z});
}

bool SteerHandTutorial::EndCheck() {
    const GameState state = GameManager::gameState;
    const bool inPlay = state == GameState::InGame || state == GameState::Paused;
    // Leaving play ends the lesson whatever the player has done, while a pause does not.
    if (!inPlay) return true;
    const float needed = steerDistance * static_cast<float>(engine::Screen::width());
    // Both conditions must hold. On a screen 1000 pixels wide the player needs 120 pixels of drag,
    // and one who manages that in half a second still sees the hand until 1.5 seconds.
    return _steered >= needed && _time >= minShowTime;
}

void SteerHandTutorial::OnTutorialEnded() {
    // Unlike in Tick, the overlay is tested here, so ending is harmless once it has gone.
    if (TutorialUIController* ui = _tutorialUIController.get()) {
        ui->SetHandActive(false).SetInfoActive(false);
    }
}

// ---------------------------------------------------------------- ActionBetweenTutorial

ActionBetweenTutorial* ActionBetweenTutorial::New(std::function<void()> action) {
    auto* section = new ActionBetweenTutorial(std::move(action));
    engine::World::Current().AdoptAsset(section);
    return section;
}

// The action is not a registered field, so the default copy would lose it; the copy is built from
// the action and given the name by hand.
TutorialSection* ActionBetweenTutorial::CopyForRun() const {
    ActionBetweenTutorial* copy = New(_action);
    copy->SetName(name());
    return copy;
}

void ActionBetweenTutorial::OnTutorialStart() {
    // Runs once per run, at the start. An empty action is skipped, and the section still ends on
    // the group's next tick.
    if (_action) _action();
}

}  // namespace game
