#pragma once
// Spins its node about its own axes at a constant rate; opposite flags on one axis cancel.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class Rotator : public engine::Behaviour {
    SPARK_OBJECT(Rotator, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<Rotator>& t) {
        t.Field("speed", &Rotator::speed);
        t.Field("ForwardX", &Rotator::ForwardX);
        t.Field("ForwardY", &Rotator::ForwardY);
        t.Field("ForwardZ", &Rotator::ForwardZ);
        t.Field("ReverseX", &Rotator::ReverseX);
        t.Field("ReverseY", &Rotator::ReverseY);
        t.Field("ReverseZ", &Rotator::ReverseZ);
    }

public:
    float speed = 0;  // degrees per second
    bool ForwardX = false;
    bool ForwardY = false;
    bool ForwardZ = false;
    bool ReverseX = false;
    bool ReverseY = false;
    bool ReverseZ = false;

    void Update() override;
};

}  // namespace game
