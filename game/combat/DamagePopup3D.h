#pragma once
// A world-space number that pops up, hops sideways in a small arc and fades out; free again
// (inactive) once faded.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/TextLabel.h"

namespace game {

class DamagePopup3D : public engine::Behaviour {
    SPARK_OBJECT(DamagePopup3D, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<DamagePopup3D>& t) {
        t.Field("damageText", &DamagePopup3D::damageText);
        t.Field("_transform", &DamagePopup3D::_transform);
    }

public:
    static constexpr float MovementLength = 2;  // units
    static constexpr float FadeLength = 0.4f;   // seconds

    engine::Handle<engine::TextLabel> damageText;

    void Setup(const glm::vec3& position, float damage, const engine::Color& popupColor,
               float scale);

private:
    engine::Handle<engine::Transform> _transform;
};

}  // namespace game
