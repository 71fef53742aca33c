#pragma once
// A volume on the track that starts a copy of its tutorial group when the squad enters it,
// once. A trigger whose group is missing, empty or already completed switches its object off
// before its first frame, so a finished tutorial is never shown again.
#include "engine/core/Component.h"
#include "game/tutorial/TutorialSectionGroup.h"

namespace game {

class TutorialTrigger : public engine::Behaviour {
    SPARK_OBJECT(TutorialTrigger, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<TutorialTrigger>& t) {
        t.Field("tutorialSectionsGroup", &TutorialTrigger::tutorialSectionsGroup);
    }

    engine::Handle<TutorialSectionGroup> tutorialSectionsGroup;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
