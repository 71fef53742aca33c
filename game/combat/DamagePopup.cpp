/*
 * Plays one damage number on a canvas. Setup places and activates the object, then starts
 * overlapping tweens: a quick growth, a sideways jump and a delayed fade of the label, whose
 * completion deactivates the object.
 */
#include "game/combat/DamagePopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "game/common/FunctionHelpers.h"

namespace game {

void DamagePopup::Setup(const glm::vec3& position, float damage, const engine::Color& popupColor,
                        float scale) {
    // The rect node's pose is its object's node; tweens drive that.
    engine::Transform* node = transform();
    node->SetPosition(position);
    gameObject()->SetActive(true);

    engine::Text* text = damageText.get();
    if (text) {
        text->SetText(FunctionHelpers::FormatWhole(damage));
        text->color = popupColor.WithAlpha(1);
        text->color = popupColor;
    }

    node->SetLocalScale(glm::vec3(0));
    engine::Tween::Scale(node, glm::vec3(1) * scale, 0.1f);

    // The draw only picks the side: 0 hops 100 pixels towards negative x, otherwise towards
    // positive x.
    const float hop = engine::Random::Range(0, 2) == 0 ? -MovementLength : MovementLength;
    const float duration = engine::Random::Range(0.8f, 1.2f);
    engine::Tween::LocalJump(node, {hop, 0, 0}, MovementLength, 1, duration)
        .SetRelative()
        .SetEase(engine::Ease::OutQuart);

    if (text) {
        engine::Handle<engine::Text> label(text);
        engine::Handle<engine::GameObject> go(gameObject());
        // The delay makes fade and jump end together: a 1 s jump starts its 0.2 s fade at 0.8 s.
        engine::Tween::To(
            label, [label] { return label->color.a; },
            [label](float a) { label->color = label->color.WithAlpha(a); }, 0.f, FadeLength)
            .SetDelay(duration - FadeLength)
            .OnComplete([go] {
                if (go) go->SetActive(false);
            });
    }
}

}  // namespace game
