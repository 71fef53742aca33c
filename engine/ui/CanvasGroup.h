#pragma once
// CanvasGroup: fades and gates a whole UI subtree. Its alpha multiplies down the hierarchy with
// every group above it (until a group that ignores its parents); interactable and blocksRaycasts
// hold for the whole subtree as soon as any group on the way up says false. Panels hide this
// way — alpha 0, not interactable, not hit — without deactivating their objects.
#include "engine/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Behaviour {
    SPARK_OBJECT(CanvasGroup, Behaviour)
    static void Reflect(TypeBuilder<CanvasGroup>& t) {
        t.Field("alpha", &CanvasGroup::alpha);
        t.Field("interactable", &CanvasGroup::interactable);
        t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
        t.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    }

    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The product of the alphas of the enabled groups on `go` and above it.
    static float EffectiveAlpha(const GameObject* go);
    // False when an enabled group on `go` or above it is not interactable.
    static bool AllowsInteraction(const GameObject* go);
    // False when an enabled group on `go` or above it does not block raycasts.
    static bool AllowsRaycasts(const GameObject* go);
};

}  // namespace engine
