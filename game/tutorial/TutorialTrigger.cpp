#include "game/tutorial/TutorialTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/tutorial/TutorialManager.h"

namespace game {

void TutorialTrigger::Start() {
    const TutorialSectionGroup* group = tutorialSectionsGroup.get();
    if (!group || group->TutorialSections.empty() || group->TutorialIsCompleted())
        gameObject()->SetActive(false);
}

void TutorialTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    // Off first, so the squad's next entry (or a second contact in this dispatch) starts nothing.
    gameObject()->SetActive(false);
    engine::Handle<TutorialManager> manager(TutorialManager::Instance());
    manager->StartTutorial(tutorialSectionsGroup->Clone());
}

}  // namespace game
