/*
 * Starts tweened moves, destroys a node's children and replaces single coordinates of a position
 * or scale. The one-axis setters share three templates, and each reads the whole vector, changes
 * one component and writes the vector back, so the other two components are passed through as
 * read.
 */
#include "game/common/TransformHelpers.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace game {

// moveTransform must not be null. The overload below gets its position and angles, not the node
// itself, so the tween doesn't follow a target that moves later.
void TransformHelpers::MoveTransform(engine::Transform* transform,
                                     const engine::Transform* moveTransform, float moveTime) {
    MoveTransform(transform, moveTransform->position(), moveTransform->eulerAngles(), moveTime);
}

void TransformHelpers::MoveTransform(engine::Transform* transform, const glm::vec3& movePosition,
                                     const glm::vec3& moveRotation, float moveTime) {
    // The kill has to come before the two starts, since it covers the node's tweens and would
    // otherwise end the new ones as well.
    engine::Tween::KillAll(transform, false);
    engine::Tween::Move(transform, movePosition, moveTime);
    engine::Tween::Rotate(transform, moveRotation, moveTime, engine::Tween::RotateMode::Shortest);
}

void TransformHelpers::DestroyAllChildren(engine::Transform* transform) {
    // A snapshot, so that the loop visits every child whatever destruction does to the list.
    const std::vector<engine::Transform*> children = transform->children();
    for (engine::Transform* child : children) engine::Destroy(child->gameObject());
}

namespace {
// Axis is the vector index: 0 for x, 1 for y, 2 for z. SetWorld<1>(t, 2) on a node at (5, 7, 9)
// writes (5, 2, 9).
template <int Axis>
void SetWorld(engine::Transform* t, float v) {
    glm::vec3 p = t->position();
    p[Axis] = v;
    t->SetPosition(p);
}
template <int Axis>
void SetLocal(engine::Transform* t, float v) {
    glm::vec3 p = t->localPosition();
    p[Axis] = v;
    t->SetLocalPosition(p);
}
template <int Axis>
void SetScale(engine::Transform* t, float v) {
    glm::vec3 s = t->localScale();
    s[Axis] = v;
    t->SetLocalScale(s);
}
}  // namespace

void TransformHelpers::SetPositionX(engine::Transform* t, float v) {
    SetWorld<0>(t, v);
}
void TransformHelpers::SetPositionY(engine::Transform* t, float v) {
    SetWorld<1>(t, v);
}
void TransformHelpers::SetPositionZ(engine::Transform* t, float v) {
    SetWorld<2>(t, v);
}
void TransformHelpers::SetLocalPositionX(engine::Transform* t, float v) {
    SetLocal<0>(t, v);
}
void TransformHelpers::SetLocalPositionY(engine::Transform* t, float v) {
    SetLocal<1>(t, v);
}
void TransformHelpers::SetLocalPositionZ(engine::Transform* t, float v) {
    SetLocal<2>(t, v);
}
void TransformHelpers::SetLocalScaleX(engine::Transform* t, float v) {
    SetScale<0>(t, v);
}
void TransformHelpers::SetLocalScaleY(engine::Transform* t, float v) {
    SetScale<1>(t, v);
}
void TransformHelpers::SetLocalScaleZ(engine::Transform* t, float v) {
    SetScale<2>(t, v);
}

}  // namespace game
