/*
 * Calling StaticType() on a class makes the registry know it, so this one function has to run
 * before any of these types is looked up by name.
 */
#include "game/tutorial/TutorialTypes.h"

#include "game/common/CursorOverlay.h"
#include "game/tutorial/SteeringHint.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialSection.h"
#include "game/tutorial/TutorialSectionGroup.h"
#include "game/tutorial/TutorialSections.h"
#include "game/tutorial/TutorialTrigger.h"
#include "game/tutorial/TutorialUIController.h"

namespace game {

// The bodies discard what StaticType() returns; the call itself is what counts. A further tutorial
// class needs its own line here.
void RegisterTutorialTypes() {
    TutorialSection::StaticType();
    ButtonClickActionTutorial::StaticType();
    DelayBetweenTutorial::StaticType();
    TestTutorial::StaticType();
    ActionBetweenTutorial::StaticType();
    SteerHandTutorial::StaticType();
    TutorialSectionGroup::StaticType();
    TutorialUIController::StaticType();
    TutorialManager::StaticType();
    TutorialTrigger::StaticType();
    SteeringHint::StaticType();
    CursorOverlay::StaticType();
}

}  // namespace game
