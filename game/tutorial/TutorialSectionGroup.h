#pragma once
// A tutorial: sections run one after another. The number of sections finished so far is saved
// under the group's name after every section, so an interrupted tutorial resumes where it
// stopped and a finished one is never shown again.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/core/Event.h"
#include "game/tutorial/TutorialSection.h"

namespace game {

class TutorialSectionGroup : public engine::DataAsset {
    SPARK_OBJECT(TutorialSectionGroup, engine::DataAsset)
    static void Reflect(engine::TypeBuilder<TutorialSectionGroup>& t) {
        t.Field("GroupName", &TutorialSectionGroup::GroupName);
        t.Field("LoadLastSave", &TutorialSectionGroup::LoadLastSave);
        t.Field("TutorialSections", &TutorialSectionGroup::TutorialSections);
    }

    // Raised once, when the last section has ended.
    engine::Event<> OnGroupCompleted;
    // Also the group's key in the saved values.
    std::string GroupName;
    // Resume at the saved progress when the group starts.
    bool LoadLastSave = true;
    std::vector<engine::Handle<TutorialSection>> TutorialSections;

    // The saved progress has reached the number of sections.
    bool TutorialIsCompleted() const;

    // Groups built in code (owned by the world). GroupName stays empty, LoadLastSave true.
    static TutorialSectionGroup* New();
    static TutorialSectionGroup* New(std::vector<engine::Handle<TutorialSection>> sectionGroup);
    static TutorialSectionGroup* New(TutorialSection* section);
    void Add(TutorialSection* newSection);

    // A run-time copy whose sections are fresh copies of ours; the authored group is untouched.
    TutorialSectionGroup* Clone() const;
    // Starts at the first section, or at the saved one with LoadLastSave.
    void StartTutorial();
    // One frame of the group: true while it still runs.
    bool Tick();
    // Destroys the sections, then the group.
    void Destroy();

    TutorialSection* currentSection() const { return _currentTutorialSection.get(); }
    int32_t currentSectionIndex() const { return _currentSectionIndex; }

private:
    void BeginCurrentSection();
    int SectionCount() const { return static_cast<int>(TutorialSections.size()); }

    engine::Handle<TutorialSection> _currentTutorialSection;
    int32_t _currentSectionIndex = 0;
};

}  // namespace game
