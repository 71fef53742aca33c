#pragma once
// A small line at the bottom of the screen, shown only while the game cannot save: the player
// learns that this run's progress will be lost (or that another running copy of the game holds
// the save) instead of finding out at the next start. The log says the same once, with the
// reason; this is the player's side of it.
#include "engine/core/Component.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Text.h"

namespace game {

class SaveNotice : public engine::Behaviour {
    SPARK_OBJECT(SaveNotice, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<SaveNotice>& t) {
        t.Field("label", &SaveNotice::label);
    }

    engine::Handle<engine::Text> label;

    static constexpr const char* kNotSavedText = "Progress will not be saved this run";
    static constexpr const char* kHeldText = "Another copy of the game holds the save";

    // The line for a store's state; empty while it saves.
    static const char* TextFor(engine::KeyValueStore::SavingProblem problem);

    void Start() override;
    // The store can stop saving at any write (a disk that fills up): one field read a frame.
    void Update() override;

private:
    void Show(engine::KeyValueStore::SavingProblem problem);

    engine::KeyValueStore::SavingProblem _shown = engine::KeyValueStore::SavingProblem::None;
};

}  // namespace game
