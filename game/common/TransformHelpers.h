#pragma once
// Node helpers: tweened moves, clearing children, replacing one coordinate.
#include <glm/vec3.hpp>

namespace engine {
class Transform;
}

namespace game {

class TransformHelpers {
public:
    // Kills the node's running tweens, then tweens its world position and Euler rotation (the
    // short way) to the target's, read now, over moveTime seconds with the default ease.
    static void MoveTransform(engine::Transform* transform, const engine::Transform* moveTransform,
                              float moveTime);
    static void MoveTransform(engine::Transform* transform, const glm::vec3& movePosition,
                              const glm::vec3& moveRotation, float moveTime);
    // Destroys the object of every child (they go at the end of the frame).
    static void DestroyAllChildren(engine::Transform* transform);

    static void SetPositionX(engine::Transform* transform, float value);
    static void SetPositionY(engine::Transform* transform, float value);
    static void SetPositionZ(engine::Transform* transform, float value);
    static void SetLocalPositionX(engine::Transform* transform, float value);
    static void SetLocalPositionY(engine::Transform* transform, float value);
    static void SetLocalPositionZ(engine::Transform* transform, float value);
    static void SetLocalScaleX(engine::Transform* transform, float value);
    static void SetLocalScaleY(engine::Transform* transform, float value);
    static void SetLocalScaleZ(engine::Transform* transform, float value);
};

}  // namespace game
