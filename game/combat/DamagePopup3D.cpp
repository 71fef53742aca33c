/*
 * Plays one damage number in the world. Setup restarts position, colour and scale, so the same
 * object can be shown again and again, then lets tweens run it. The end of the fade deactivates
 * the object, which is how DamagePopupUI recognises a popup it may reuse.
 */
#include "game/combat/DamagePopup3D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "game/common/FunctionHelpers.h"

namespace game {

void DamagePopup3D::Setup(const glm::vec3& position, float damage, const engine::Color& popupColor,
                          float scale) {
    // An assigned _transform is the node that moves and scales; activation still applies to this
    // component's own object.
    engine::Transform* node = _transform ? _transform.get() : transform();
    node->SetPosition(position);
    gameObject()->SetActive(true);

    engine::TextLabel* text = damageText.get();
    if (text) {
        text->SetText(FunctionHelpers::FormatWhole(damage));
        text->SetAlpha(1);
        text->SetColor(popupColor);
    }

    node->SetLocalScale(glm::vec3(0));
    engine::Tween::Scale(node, glm::vec3(1) * scale, 0.1f);

    const float hop = engine::Random::Range(0, 2) == 0 ? -MovementLength : MovementLength;
    const float duration = engine::Random::Range(0.8f, 1.2f);
    engine::Tween::LocalJump(node, {hop, 0, 0}, 2, 1, duration)
        .SetRelative()
        .SetEase(engine::Ease::OutQuad);

    if (text) {
        engine::Handle<engine::TextLabel> label(text);
        engine::Handle<engine::GameObject> go(gameObject());
        // Fade and jump end together: a 1 s jump starts its 0.4 s fade at 0.6 s.
        engine::Tween::To(
            label, [label] { return label->alpha(); }, [label](float a) { label->SetAlpha(a); },
            0.f, FadeLength)
            .SetDelay(duration - FadeLength)
            .OnComplete([go] {
                if (go) go->SetActive(false);
            });
    }
}

}  // namespace game
