/*
 * Declares the scene graph node: a local pose that is stored, a world pose that is cached, and
 * links to one parent and an ordered list of children. World getters are const yet may refresh the
 * cache, and setters invalidate it for the whole subtree. Since even reads can write the cached
 * members, reading one hierarchy from several threads at once needs outside synchronization.
 */
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// The node of a game object: local pose, parent, ordered children, world pose (cached).
class Transform final : public Component {
    // The macro leaves the access level at public, so the members below it are public.
    SPARK_OBJECT(Transform, Component)

    // Local pose.
    const glm::vec3& localPosition() const { return _localPosition; }
    const glm::quat& localRotation() const { return _localRotation; }
    const glm::vec3& localScale() const { return _localScale; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World pose.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
    void SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;
    // Refers to the cached matrix itself, so its contents change when the pose is next recomputed;
    // copy it to keep an older value.
    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
    glm::vec3 TransformVector(const glm::vec3& v) const;
    void Translate(const glm::vec3& delta, bool worldSpace = false);
    void Rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);
    void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = {0, 1, 0});

    // Hierarchy.
    Transform* parent() const { return _parent; }
    // By default the object stays where it is in the world and its local values are recomputed;
    // pass false to keep the local values instead.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    // In sibling order. SetParent and SetSiblingIndex edit this vector, so do not iterate over it
    // while reordering or reparenting its nodes.
    const std::vector<Transform*>& children() const { return _children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A direct or nested child by "A/B/C" path of names.
    Transform* Find(std::string_view path) const;
    // True for the node itself as well as for real ancestors.
    bool IsChildOf(const Transform* ancestor) const;
    Transform* root();

    // Changes whenever this node's world pose or scale may have changed (for physics and
    // renderers that cache derived data).
    uint32_t worldVersion() const { return _worldVersion; }

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    void UpdateWorld() const;
    void DetachFromParent();

    glm::vec3 _localPosition{0};
    // The scalar part w comes first, so this is the identity rotation.
    glm::quat _localRotation{1, 0, 0, 0};
    glm::vec3 _localScale{1};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;

    // Starts true so that the first world read computes the pose. While it is set, _world and
    // _worldRotation are stale and must be read through UpdateWorld.
    mutable bool _dirty = true;
    mutable glm::mat4 _world{1};
    mutable glm::quat _worldRotation{1, 0, 0, 0};
    // Starts at 1, so a user whose saved version begins at 0 sees a change on its first check.
    uint32_t _worldVersion = 1;
};

}  // namespace engine
