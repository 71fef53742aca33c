/*
 * An added object first slides sideways to the pallet's x, and joins _childObjects only when that
 * tween completes. Update then carries each listed object forward, dropping those destroyed in the
 * meantime.
 */
#include "game/track/PaletController.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

namespace game {

void PaletController::AddObjectToPalet(engine::Transform* newChildObject) {
    engine::Tween::MoveX(newChildObject, paletPoint->position().x, 0.3f)
        .SetOwner(engine::Handle<engine::Object>(this))
        .OnComplete([self = engine::Handle<PaletController>(this),
                     node = engine::Handle<engine::Transform>(newChildObject)] {
            // Joining late means Update does not push the object forward during the 0.3 second
            // slide.
            self->_childObjects.push_back(node);
        });
}

void PaletController::RemoveObjectFromPalet(engine::Transform* removedChildObject) {
    const auto it = std::find_if(_childObjects.begin(), _childObjects.end(),
                                 [&](const auto& h) { return h.get() == removedChildObject; });
    // An object still sliding in is not listed yet, so removing it then has no effect.
    if (it != _childObjects.end()) _childObjects.erase(it);
}

void PaletController::Update() {
    const float step = _paletSpeed * engine::Time::deltaTime();
    for (size_t i = 0; i < _childObjects.size();) {
        engine::Transform* node = _childObjects[i].get();
        if (!node || node->IsDestroyMarked() || node->gameObject()->IsDestroyMarked()) {
            // The index stays put after an erase, because the next object has shifted into this
            // slot.
            _childObjects.erase(_childObjects.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        node->Translate(node->forward() * step, true);
        ++i;
    }
}

}  // namespace game
