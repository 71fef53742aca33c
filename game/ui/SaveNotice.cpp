/*
 * Polls the store's saving problem every frame, but touches the label only when the problem
 * differs from the last one shown.
 */
#include "game/ui/SaveNotice.h"

#include "engine/platform/PlayerPrefs.h"

namespace game {

const char* SaveNotice::TextFor(engine::KeyValueStore::SavingProblem problem) {
    switch (problem) {
        case engine::KeyValueStore::SavingProblem::Unwritable:
            return kNotSavedText;
        case engine::KeyValueStore::SavingProblem::HeldByAnotherCopy:
            return kHeldText;
        default:
            return "";
    }
}

void SaveNotice::Start() {
    // Shown without comparing: _shown begins as None, so Update alone would leave an enabled label
    // on screen while saving works.
    Show(engine::PlayerPrefs::Store().savingProblem());
}

void SaveNotice::Update() {
    const auto problem = engine::PlayerPrefs::Store().savingProblem();
    if (problem != _shown) Show(problem);
}

void SaveNotice::Show(engine::KeyValueStore::SavingProblem problem) {
    // Recorded before the label check, so a missing label does not make Update call Show again
    // every frame.
    _shown = problem;
    if (!label) return;
    label->SetText(TextFor(problem));
    label->SetEnabled(problem != engine::KeyValueStore::SavingProblem::None);
}

}  // namespace game
