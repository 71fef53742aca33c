/*
 * Holds a game object's own state and answers component searches on it, its descendants and its
 * ancestors. Each search tests components in list order and goes down through the transform's
 * children or up through its parent. The single-result searches stop at the first match, while the
 * others gather matches through AppendComponents. Having a scene or not decides whether an object
 * is live, which also changes how the searches treat inactive objects.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

// A scene object: name, active-self flag, layer (0-31), tag, node and ordered components.
// Objects live either in a scene (live: callbacks, finds, physics) or in a template (inert).
class GameObject final : public Object {
    SPARK_OBJECT(GameObject, Object)
    static void Reflect(TypeBuilder<GameObject>& t) {
        // Lets an authored event reach SetActive by name, through the method table that
        // PersistentCall searches.
        t.Method("SetActive", &GameObject::SetActive);
    }

    GameObject();
    ~GameObject() override;

    // A new live object at the root of the current scene (or under `parent`). Its components'
    // Awake runs as they are added, once the object is active in hierarchy.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

    Transform* transform() { return &_transform; }
    const Transform* transform() const { return &_transform; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool value);

    int layer() const { return _layer; }
    void SetLayer(int layer);
    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view t) const { return _tag == t; }

    Scene* scene() const { return _scene; }
    bool isTemplate() const { return _scene == nullptr; }

    // Components, in order (the Transform is not in this list but GetComponent finds it).
    const std::vector<Component*>& components() const { return _components; }
    Component* AddComponent(const TypeInfo& type);
    // The cast is valid because the component was created from T's own type record. An abstract T,
    // or Transform, throws instead of returning null.
    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(T::StaticType()));
    }

    template <class T>
    T* GetComponent() const {
        // The transform is a member and not a list entry, so it needs its own branch. The
        // const_cast lets a const object hand out a changeable transform, as it does its
        // components.
        if constexpr (std::is_same_v<T, Transform>) {
            return const_cast<Transform*>(&_transform);
        } else {
            for (Component* c : _components) {
                // The dynamic_cast lets T be a base class or an interface, and the first match in
                // list order wins.
                if (auto* t = dynamic_cast<T*>(c)) return t;
            }
            return nullptr;
        }
    }
    // Overwrites out even on failure, leaving it null.
    template <class T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        // Clearing keeps the vector's capacity, so a caller can reuse one buffer across calls.
        out.clear();
        AppendComponents(out);
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        AppendComponents(out);
        return out;
    }
    // Depth first in hierarchy order, self first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // Templates are exempt from the active test. Otherwise a default search would return
        // nothing for a template whose in-hierarchy flag is still false.
        if (!includeInactive && !_activeInHierarchy && !isTemplate()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : _transform.children()) {
            GameObject* go = c->gameObject();
            // The parent has already passed, so the child's own flag is enough, and it works in
            // templates too. A child that is switched off hides its whole subtree, even
            // grandchildren that are switched on themselves.
            if (!includeInactive && !go->_activeSelf) continue;
            if (T* t = go->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        // Cleared once here, because the recursion only appends and must keep what earlier
        // siblings added.
        out.clear();
        CollectInChildren(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        // Starts with this object. An inactive one is passed over but the climb goes on, so a
        // switched-off Door under an active Level can still find a component on Level.
        for (const GameObject* g = this; g;
             g = g->_transform.parent() ? g->_transform.parent()->gameObject() : nullptr) {
            if (!includeInactive && !g->_activeInHierarchy && !g->isTemplate()) continue;
            if (T* t = g->GetComponent<T>()) return t;
        }
        return nullptr;
    }

    // Path of names from the scene root, for log lines ("Level/Doors/Door (Clone)").
    std::string PathName() const;

private:
    friend class World;
    friend class Scene;
    template <class T>
    void AppendComponents(std::vector<T*>& out) const {
        // Only a request for exactly Transform adds the node; asking for Component yields just the
        // listed components.
        if constexpr (std::is_same_v<T, Transform>)
            out.push_back(const_cast<Transform*>(&_transform));
        for (Component* c : _components) {
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        }
    }
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy && !isTemplate()) return;
        // Adding this object's matches before visiting the children gives the same self-first
        // order as GetComponentInChildren.
        AppendComponents(out);
        for (Transform* c : _transform.children()) {
            GameObject* go = c->gameObject();
            if (!includeInactive && !go->_activeSelf) continue;
            go->CollectInChildren(out, includeInactive);
        }
    }

    // Held by value with a pointer back to this object, so pointers to it stay valid just as long
    // as the object does.
    Transform _transform;
    std::vector<Component*> _components;  // owned
    Scene* _scene = nullptr;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    // Starts false although _activeSelf starts true, and SetActive does not write it directly.
    bool _activeInHierarchy = false;
};

// These three are defined here because they need the full GameObject, so code using them must
// include this header. They forward without a null test, so the component has to be attached.
template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
// Uses the default of false for includeInactive, so inactive ancestors of a live component are
// skipped.
template <class T>
T* Component::GetComponentInParent() const {
    return _gameObject->GetComponentInParent<T>();
}

}  // namespace engine
