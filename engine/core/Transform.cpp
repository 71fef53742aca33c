/*
 * Keeps local poses as the stored truth and derives world poses from them on demand. Setters write
 * local values, converting world input through the parent first, and then mark the node and its
 * subtree dirty; world getters call UpdateWorld, which brings the ancestors up to date before the
 * node itself. Hierarchy changes edit both the parent pointer and the ordered child list, or the
 * scene's root list for a node without a parent, and these must stay in agreement. Code that
 * changes a local field or the parent directly has to end in MarkDirty, or readers keep the old
 * cached pose.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/World.h"

namespace engine {

// Counts the version up even when the node is already dirty, so each change made directly to this
// node is visible to users of worldVersion.
void Transform::MarkDirty() {
    ++_worldVersion;
    // A clean node always has clean ancestors, so below a dirty node everything is dirty
    // already and nobody has read the pose since: no need to descend.
    if (_dirty) return;
    _dirty = true;
    for (Transform* c : _children) c->MarkDirty();
}

// Recomputes the cache only when dirty. The recursion goes up through dirty ancestors and stops at
// the first clean one, so a read leaves this node and its ancestors clean while siblings and
// children stay dirty until they are read.
void Transform::UpdateWorld() const {
    if (!_dirty) return;
    // Applied to a point from right to left: scale, then rotation, then translation. A point (1,
    // 0, 0) with scale 2, no rotation and position (5, 0, 0) lands at (7, 0, 0).
    glm::mat4 local = glm::translate(glm::mat4(1), _localPosition) *
                      glm::mat4_cast(_localRotation) * glm::scale(glm::mat4(1), _localScale);
    if (_parent) {
        _parent->UpdateWorld();
        _world = _parent->_world * local;
        // Rotation is composed apart from the matrix, so scale never has to be separated from it;
        // normalizing stops rounding error from growing down a deep hierarchy.
        _worldRotation = glm::normalize(_parent->_worldRotation * _localRotation);
    } else {
        _world = local;
        _worldRotation = _localRotation;
    }
    _dirty = false;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    _localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    // The rest of the code takes the stored rotation as a unit quaternion, so input of another
    // length is scaled here.
    _localRotation = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    _localScale = s;
    MarkDirty();
}
void Transform::SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    _localPosition = p;
    _localRotation = glm::normalize(q);
    MarkDirty();
}
glm::vec3 Transform::localEulerAngles() const {
    return QuatToEuler(_localRotation);
}
void Transform::SetLocalEulerAngles(const glm::vec3& d) {
    SetLocalRotation(EulerToQuat(d));
}

glm::vec3 Transform::position() const {
    UpdateWorld();
    // Column 3 of the matrix holds the translation.
    return glm::vec3(_world[3]);
}
glm::quat Transform::rotation() const {
    UpdateWorld();
    return _worldRotation;
}
glm::vec3 Transform::lossyScale() const {
    UpdateWorld();
    // The length of each basis column is the scale along that axis. Lengths carry no sign, so a
    // mirrored axis reads as positive.
    return {glm::length(glm::vec3(_world[0])), glm::length(glm::vec3(_world[1])),
            glm::length(glm::vec3(_world[2]))};
}
void Transform::SetPosition(const glm::vec3& p) {
    if (_parent) {
        // The point gets w = 1 so that the parent's translation is undone as well as its rotation
        // and scale.
        SetLocalPosition(glm::vec3(glm::inverse(_parent->localToWorldMatrix()) * glm::vec4(p, 1)));
    } else {
        SetLocalPosition(p);
    }
}
void Transform::SetRotation(const glm::quat& q) {
    if (_parent) {
        // Solves parent * local = q for the local rotation, which is why the inverse stands on the
        // left.
        SetLocalRotation(glm::inverse(_parent->rotation()) * q);
    } else {
        SetLocalRotation(q);
    }
}
glm::vec3 Transform::eulerAngles() const {
    return QuatToEuler(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& d) {
    SetRotation(EulerToQuat(d));
}
// Both conversions depend on the parent's pose alone, so the order of the two calls does not
// change the result.
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}

glm::vec3 Transform::forward() const {
    return rotation() * kForward;
}
glm::vec3 Transform::right() const {
    return rotation() * kRight;
}
glm::vec3 Transform::up() const {
    return rotation() * kUp;
}
const glm::mat4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return _world;
}
glm::mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}
glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1));
}
// Rotates only: scale and position have no effect, so the length of the input is kept.
// TransformVector applies scale as well.
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const {
    return rotation() * d;
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(rotation()) * d;
}
glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
    // With w = 0 the translation column drops out, while rotation and scale still apply.
    return glm::vec3(localToWorldMatrix() * glm::vec4(v, 0));
}

// Without worldSpace, delta runs along the node's own axes but is still measured in world units,
// since TransformDirection ignores scale.
void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
    if (worldSpace)
        SetPosition(position() + delta);
    else
        SetPosition(position() + TransformDirection(delta));
}
// Multiplying on the left turns about the world axes; multiplying the local rotation on the right
// turns about the node's own axes.
void Transform::Rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
    const glm::quat r = EulerToQuat(eulerDegrees);
    if (worldSpace)
        SetRotation(r * rotation());
    else
        SetLocalRotation(_localRotation * r);
}
void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    SetRotation(LookRotation(worldPoint - position(), worldUp));
}

// ---- hierarchy

void Transform::DetachFromParent() {
    // Only unlinks the node: it neither joins the scene's roots nor is marked dirty, so the caller
    // has to see to both where they are needed.
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent = nullptr;
}

// Moves the node to the end of the new parent's children, or of the scene's roots when parent is
// null. Both checks throw before anything is changed, so a refused call leaves the hierarchy as it
// was.
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    GameObject* go = gameObject();
    // IsChildOf counts the node itself, so this also refuses making a node its own parent.
    if (parent && parent->IsChildOf(this)) throw std::logic_error("SetParent would make a cycle");
    if (parent && parent->gameObject()->isTemplate() != go->isTemplate()) {
        throw std::logic_error("cannot parent a live object and a template object together");
    }
    // The world pose must be read before unlinking, because it is derived from the old parent.
    const glm::vec3 wp = position();
    const glm::quat wr = rotation();
    const glm::vec3 ws = lossyScale();
    Scene* scene = go->scene();
    if (_parent) {
        DetachFromParent();
    } else if (scene) {
        // A node without a parent is listed in its scene's roots, so it has to leave that list
        // before it gets a parent.
        auto& roots = const_cast<std::vector<GameObject*>&>(scene->roots());
        roots.erase(std::remove(roots.begin(), roots.end(), go), roots.end());
    }
    if (parent) {
        _parent = parent;
        parent->_children.push_back(this);
    } else if (scene) {
        const_cast<std::vector<GameObject*>&>(scene->roots()).push_back(go);
    }
    // Solves for local values that reproduce the saved world pose under the new parent. Without
    // this step the local values stay and the object moves with its new parent's frame.
    if (worldPositionStays) {
        const glm::quat pr = _parent ? _parent->rotation() : glm::quat(1, 0, 0, 0);
        const glm::vec3 ps = _parent ? _parent->lossyScale() : glm::vec3(1);
        _localPosition =
            _parent ? glm::vec3(glm::inverse(_parent->localToWorldMatrix()) * glm::vec4(wp, 1))
                    : wp;
        _localRotation = glm::normalize(glm::inverse(pr) * wr);
        // World scale 2 under a parent of scale 4 gives local scale 0.5. The lower bound prevents
        // division by zero when a parent axis is scaled to 0.
        _localScale = ws / glm::max(ps, glm::vec3(1e-6f));
    }
    _dirty = false;  // force the full descent
    MarkDirty();
    // Runs last, so the world sees the finished links and pose; template objects are not reported.
    if (!go->isTemplate()) World::Current().OnActiveChanged(go);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) throw std::out_of_range("index");
    return _children[index];
}

int Transform::GetSiblingIndex() const {
    if (!_parent) {
        const Scene* s = gameObject()->scene();
        if (!s) return 0;
        const auto& r = s->roots();
        // A root's index is its place in the scene's root list.
        return static_cast<int>(std::find(r.begin(), r.end(), gameObject()) - r.begin());
    }
    const auto& c = _parent->_children;
    return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

// The index counts places after the node has been taken out: in [A, B, C], moving A to 2 gives [B,
// C, A]. Roots are left where they are.
void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& c = _parent->_children;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
    // The clamp keeps the insert position valid and lets SetAsLastSibling pass the full child
    // count, which is one too many once the node is removed.
    index = std::clamp(index, 0, static_cast<int>(c.size()));
    c.insert(c.begin() + index, this);
}
void Transform::SetAsLastSibling() {
    if (_parent) SetSiblingIndex(static_cast<int>(_parent->_children.size()));
}

// Walks one name per level. An empty path returns this node, and a trailing slash is ignored
// because the remaining path is then empty.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->_children) {
            if (c->gameObject()->name() == part) {
                next = c;
                // The first child of that name wins; a later sibling with the same name is not
                // tried if the rest of the path fails.
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->_parent) {
        if (t == ancestor) return true;
    }
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

}  // namespace engine
