#pragma once
// A hit shown on a model: the first material slot of every active renderer below this node
// turns `color` at once and fades back to its own colours over `duration` seconds. It works on
// each renderer's own material copies, so nothing else that shares the materials flashes, and a
// flash started while one is running restarts it from the colours at rest.
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"

namespace game {

class HitFlash : public engine::Behaviour {
    SPARK_OBJECT(HitFlash, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<HitFlash>& t) {
        t.Field("color", &HitFlash::color);
        t.Field("duration", &HitFlash::duration);
    }

public:
    engine::Color color{1.f, 0.12f, 0.08f, 1.f};
    float duration = 0.3f;

    void Flash();
    bool IsFlashing() const { return _tween.IsPlaying(); }

    void OnDisable() override;

private:
    struct Flashed {
        engine::Handle<engine::Material> material;
        engine::Color albedo;
        engine::Color emission;
    };
    void Apply(float amount);
    void Restore();

    std::vector<Flashed> _flashed;
    engine::Tween _tween;
};

}  // namespace game
