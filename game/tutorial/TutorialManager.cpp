#include "game/tutorial/TutorialManager.h"

namespace game {

void TutorialManager::Awake() {
    _tutorialUIController = GetComponentInChildren<TutorialUIController>(true);
    SectionGroups.clear();
}

void TutorialManager::StartTutorial(TutorialSectionGroup* sectionGroup) {
    engine::Handle<TutorialSectionGroup> group(sectionGroup);
    SectionGroups.push_back(group);
    group->StartTutorial();
    if (!sectionLoopIsRunning) {
        sectionLoopIsRunning = true;
        StartCoroutine(SectionLoop());
    }
}

engine::Routine TutorialManager::SectionLoop() {
    while (!SectionGroups.empty()) {
        // By index: a group that ends is removed and the next one moves into its place, and a
        // group started from inside a tick is appended and ticked in this same pass.
        for (size_t i = 0; i < SectionGroups.size();) {
            TutorialSectionGroup* group = SectionGroups[i].get();
            if (group && group->Tick()) {
                ++i;
                continue;
            }
            if (group) group->Destroy();
            SectionGroups.erase(SectionGroups.begin() + static_cast<std::ptrdiff_t>(i));
        }
        co_await engine::NextFrame{};
    }
    sectionLoopIsRunning = false;
}

}  // namespace game
