/*
 * Answers lighting questions by scanning the current world's lights afresh on each call, so
 * nothing is cached and toggling a light shows at the next call. Without a current world the
 * results are black and null.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

glm::vec3 Light::direction() const {
    return transform()->forward();
}

Color Light::AmbientTotal() {
    Color sum{0, 0, 0, 1};
    if (World* w = World::FindCurrent()) {
        for (Light* l : w->FindObjectsOfType<Light>()) {
            if (!l->enabled() || l->type != Type::Ambient) continue;
            // Two ambient lights giving red 0.2 and 0.3 sum to 0.5; alpha stays 1 however many are
            // added.
            const Color c = l->color * l->intensity;
            sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, 1};
        }
    }
    return sum;
}

Light* Light::MainDirectional() {
    if (World* w = World::FindCurrent()) {
        for (Light* l : w->FindObjectsOfType<Light>()) {
            if (l->enabled() && l->type == Type::Directional) return l;
        }
    }
    return nullptr;
}

}  // namespace engine
