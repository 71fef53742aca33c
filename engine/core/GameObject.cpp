/*
 * The parts of a game object that involve the World. Each change is made on the object first and
 * then reported, but just for live objects, so a template changes silently.
 */
#include "engine/core/GameObject.h"

#include <stdexcept>

#include "engine/core/Layers.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject() {
    _name = "GameObject";
    _transform._gameObject = this;
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::Current().CreateObject(std::move(name), parent);
}

void GameObject::SetActive(bool value) {
    if (_activeSelf == value) return;
    _activeSelf = value;
    if (!isTemplate()) World::Current().OnActiveChanged(this);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= Layers::kCount) throw std::out_of_range("layer");
    _layer = layer;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.create)
        throw std::invalid_argument("cannot add component of abstract type " + type.name);
    // Transform is refused because the object already holds its own as a member.
    if (!type.IsA(Component::StaticType()) || type.IsA(Transform::StaticType())) {
        throw std::invalid_argument(type.name + " is not a component type");
    }
    auto* c = static_cast<Component*>(type.create());
    // The back pointer and list entry must be in place before the World is told, because Awake can
    // run inside that call and look for its object or siblings.
    c->_gameObject = this;
    _components.push_back(c);
    if (!isTemplate()) World::Current().OnComponentAdded(c);
    return c;
}

std::string GameObject::PathName() const {
    std::string p = _name;
    // Puts each parent's name in front while climbing: "Door" becomes "Doors/Door", then
    // "Level/Doors/Door".
    for (const Transform* t = _transform.parent(); t; t = t->parent())
        p = t->gameObject()->name() + "/" + p;
    return p;
}

}  // namespace engine
