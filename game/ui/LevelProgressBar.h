#pragma once
// The level's progress during play: the bar fills with the furthest the squad has run from
// where it started towards the level's finish (the object tagged "Finish": the finish line, or
// the prize field's end), and is full once the level is won.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/ui/Slider.h"

namespace game {

class LevelProgressBar : public engine::Behaviour {
    SPARK_OBJECT(LevelProgressBar, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<LevelProgressBar>& t) {
        t.Field("slider", &LevelProgressBar::slider);
    }

public:
    engine::Handle<engine::Slider> slider;

    void Update() override;

    // 0 at the squad's start, 1 at the finish; 0 before a level is under way.
    float progress() const { return _progress; }

private:
    void BeginLevel(engine::Transform* squad);

    engine::Handle<engine::Transform> _squad;
    float _startZ = 0;
    float _finishZ = 0;
    float _progress = 0;
};

}  // namespace game
