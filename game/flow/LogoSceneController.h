#pragma once
// The boot scene: frame rate and tween capacity for the process, the publisher SDK started,
// and once it reports ready the logo fades in and out (4 s in all) before the next scene in
// build order, the game scene, loads. A hard restart runs all of it again. Whatever is drawn
// under the logo's node (the studio's name) fades with it, at its own authored strength times
// the logo's alpha.
#include <vector>
#include "engine/core/Component.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace game {

class LogoSceneController : public engine::Behaviour {
    SPARK_OBJECT(LogoSceneController, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<LogoSceneController>& t) {
        t.Field("logoImage", &LogoSceneController::logoImage);
    }

    engine::Handle<engine::Image> logoImage;

    void Awake() override;
    // The logo's alpha, and the same share of their own for the graphics under it.
    void SetLogoAlpha(float alpha);

private:
    void OnOrbeluneReady();

    struct Follower {
        engine::Handle<engine::Graphic> graphic;
        float authoredAlpha = 1;
    };
    std::vector<Follower> _followers;
};

}  // namespace game
