#include "game/tutorial/TutorialSectionGroup.h"

#include "engine/core/World.h"
#include "game/flow/SavedValues.h"

namespace game {

bool TutorialSectionGroup::TutorialIsCompleted() const {
    return SavedValues::GetTutorialStep(GroupName) >= SectionCount();
}

TutorialSectionGroup* TutorialSectionGroup::New() {
    return static_cast<TutorialSectionGroup*>(engine::World::Current().CreateAsset(StaticType()));
}

TutorialSectionGroup* TutorialSectionGroup::New(
    std::vector<engine::Handle<TutorialSection>> sectionGroup) {
    TutorialSectionGroup* group = New();
    group->TutorialSections = std::move(sectionGroup);
    return group;
}

TutorialSectionGroup* TutorialSectionGroup::New(TutorialSection* section) {
    TutorialSectionGroup* group = New();
    group->Add(section);
    return group;
}

void TutorialSectionGroup::Add(TutorialSection* newSection) {
    TutorialSections.emplace_back(newSection);
}

TutorialSectionGroup* TutorialSectionGroup::Clone() const {
    auto* copy = static_cast<TutorialSectionGroup*>(engine::World::Current().CloneAsset(this));
    // The plain copy still shares our sections; each run needs section state of its own.
    for (size_t i = 0; i < TutorialSections.size(); ++i) {
        const TutorialSection* source = TutorialSections[i].get();
        copy->TutorialSections[i] = source ? engine::Handle<TutorialSection>(source->CopyForRun())
                                           : engine::Handle<TutorialSection>();
    }
    return copy;
}

TutorialSection* TutorialSection::CopyForRun() const {
    return static_cast<TutorialSection*>(engine::World::Current().CloneAsset(this));
}

void TutorialSectionGroup::StartTutorial() {
    if (LoadLastSave) _currentSectionIndex = SavedValues::GetTutorialStep(GroupName);
    BeginCurrentSection();
}

void TutorialSectionGroup::BeginCurrentSection() {
    // An index outside the list (an empty group, or a finished one started anyway) leaves the
    // group without a section: it ends quietly on its next tick.
    const bool inRange = _currentSectionIndex >= 0 &&
                         _currentSectionIndex < static_cast<int32_t>(TutorialSections.size());
    _currentTutorialSection = inRange ? TutorialSections[static_cast<size_t>(_currentSectionIndex)]
                                      : engine::Handle<TutorialSection>();
    if (_currentTutorialSection) _currentTutorialSection->OnTutorialStart();
}

bool TutorialSectionGroup::Tick() {
    TutorialSection* section = _currentTutorialSection.get();
    if (!section) return false;
    section->Tick();
    if (!section->EndCheck()) return true;
    section->OnTutorialEnded();
    ++_currentSectionIndex;
    // Saved after every section, whether or not this run resumed from the save.
    SavedValues::SetTutorialStep(GroupName, _currentSectionIndex);
    if (_currentSectionIndex < static_cast<int32_t>(TutorialSections.size())) {
        // The next section's first tick comes with the group's next tick.
        BeginCurrentSection();
        return true;
    }
    _currentTutorialSection.Reset();
    OnGroupCompleted.Invoke();
    return false;
}

void TutorialSectionGroup::Destroy() {
    engine::World& world = engine::World::Current();
    for (const auto& section : TutorialSections) {
        if (section) world.Destroy(section.get());
    }
    world.Destroy(this);
}

}  // namespace game
