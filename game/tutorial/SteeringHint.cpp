/*
 * Counts knock-backs in a row from one obstacle and starts a copy of the hint group when the count
 * reaches the limit. A game state change attaches it to the current squad, whose knock-back event
 * feeds the count, while Update clears the count on any sideways input.
 */
#include "game/tutorial/SteeringHint.h"

#include "game/flow/GameManager.h"
#include "game/player/InputHandler.h"
#include "game/player/PlayerController.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialSections.h"

namespace game {

void SteeringHint::Awake() {
    GameManager::OnGameStateChanged.Add(this, &SteeringHint::GameManager_OnGameStateChanged);
}

void SteeringHint::GameManager_OnGameStateChanged(GameState /*oldGameState*/,
                                                  GameState /*newGameState*/) {
    // Each level brings a new squad; follow it from the first state change it sees.
    PlayerController* squad = PlayerController::Instance();
    // Skipping a squad already followed keeps the listener single; a second one would count each
    // knock-back twice.
    if (!squad || squad == _squad.get()) return;
    _squad = engine::Handle<PlayerController>(squad);
    squad->OnKnockBack.Add(this, &SteeringHint::Player_OnKnockBack);
    _lastHitter.Reset();
    _hitsFromLast = 0;
}

void SteeringHint::Update() {
    // The last hitter is kept, so after steering the next hit from the same obstacle counts as 1,
    // not 2.
    if (InputHandler::SwerveDeltaX() != 0) _hitsFromLast = 0;
}

void SteeringHint::Player_OnKnockBack(const AttackData& attackData) {
    engine::GameObject* hitter = attackData.DamageOwner.get();
    // A hit without an owner never matches, so it always leaves the count at 1.
    if (hitter && hitter == _lastHitter.get()) {
        ++_hitsFromLast;
    } else {
        _lastHitter = engine::Handle<engine::GameObject>(hitter);
        _hitsFromLast = 1;
    }
    // The count is kept when this returns early, so hits taken during a lesson can bring up the
    // hint on the first hit after it.
    if (_hitsFromLast < hitsInARow || !hintGroup || SteeringLessonRunning()) return;
    TutorialManager* manager = TutorialManager::Instance();
    if (!manager) return;
    _hitsFromLast = 0;
    TutorialSectionGroup* copy = hintGroup->Clone();
    _shown = engine::Handle<TutorialSectionGroup>(copy);
    manager->StartTutorial(copy);
}

bool SteeringHint::SteeringLessonRunning() const {
    if (IsShowing()) return true;
    const TutorialManager* manager = TutorialManager::Instance();
    if (!manager) return false;
    for (const auto& group : manager->SectionGroups) {
        // Only the section a group is on now matters; a steering lesson still to come in a group
        // does not hold the hint back.
        if (group && dynamic_cast<const SteerHandTutorial*>(group->currentSection())) return true;
    }
    return false;
}

}  // namespace game
