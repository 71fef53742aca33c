#pragma once
// Never a silent dead end: a squad knocked back by the same obstacle again and again, with no
// steering in between, is a player who does not know to steer. After `hitsInARow` knock-backs
// in a row from one obstacle the hint group (the steering hand) is shown again; it stays until
// the player steers. Steering, or a hit from anything else, starts the count over. Lives beside
// the tutorial manager in the game scene and follows each level's squad.
#include <cstdint>

#include "engine/core/Component.h"
#include "game/combat/AttackData.h"
#include "game/flow/GameState.h"
#include "game/tutorial/TutorialSectionGroup.h"

namespace game {

class PlayerController;

class SteeringHint : public engine::Behaviour {
    SPARK_OBJECT(SteeringHint, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<SteeringHint>& t) {
        t.Field("hintGroup", &SteeringHint::hintGroup);
        t.Field("hitsInARow", &SteeringHint::hitsInARow);
    }

    // The group shown (a fresh copy each time).
    engine::Handle<TutorialSectionGroup> hintGroup;
    int32_t hitsInARow = 2;

    void Awake() override;
    void Update() override;

    // The hint is on screen now.
    bool IsShowing() const { return _shown.IsAlive(); }

private:
    void GameManager_OnGameStateChanged(GameState oldGameState, GameState newGameState);
    void Player_OnKnockBack(const AttackData& attackData);
    // A steering lesson is running already (the hint's own, or the first level's).
    bool SteeringLessonRunning() const;

    engine::Handle<PlayerController> _squad;
    engine::Handle<engine::GameObject> _lastHitter;
    int _hitsFromLast = 0;
    engine::Handle<TutorialSectionGroup> _shown;
};

}  // namespace game
