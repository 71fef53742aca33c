#pragma once
// The screen-space variant of the damage popup, for canvases: larger distances, a shorter fade.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

class DamagePopup : public engine::Behaviour {
    SPARK_OBJECT(DamagePopup, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<DamagePopup>& t) {
        t.Field("damageText", &DamagePopup::damageText);
        t.Field("_transform", &DamagePopup::_transform);
    }

public:
    static constexpr float MovementLength = 100;  // pixels
    static constexpr float FadeLength = 0.2f;     // seconds

    engine::Handle<engine::Text> damageText;

    void Setup(const glm::vec3& position, float damage, const engine::Color& popupColor,
               float scale);

private:
    engine::Handle<engine::RectTransform> _transform;
};

}  // namespace game
