#pragma once
// Runs the started tutorial groups: one routine ticks every running group once per frame, in
// the order they were started, and drops each group when it ends. The routine waits by frames,
// not by time, so tutorials go on while the game is paused. The overlay stands among the
// manager's children.
#include <vector>

#include "engine/core/Routine.h"
#include "game/common/Singleton.h"
#include "game/tutorial/TutorialSectionGroup.h"
#include "game/tutorial/TutorialUIController.h"

namespace game {

class TutorialManager : public Singleton<TutorialManager> {
    SPARK_OBJECT(TutorialManager, engine::Behaviour)

    // The running groups, in the order they were started.
    std::vector<engine::Handle<TutorialSectionGroup>> SectionGroups;
    // True while the update routine runs.
    bool sectionLoopIsRunning = false;

    TutorialUIController* UI() const { return _tutorialUIController.get(); }

    // Appends and starts the group, and starts the update routine unless it runs already; the
    // routine's first step (a first tick of every group) runs inside this call.
    void StartTutorial(TutorialSectionGroup* sectionGroup);

    void Awake() override;

private:
    engine::Routine SectionLoop();

    engine::Handle<TutorialUIController> _tutorialUIController;
};

}  // namespace game
