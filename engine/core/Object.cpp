#include "engine/core/Object.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

std::vector<ObjectTable::Slot>& ObjectTable::s_slots = *new std::vector<Slot>(1);  // slot 0 unused
std::vector<uint32_t>& ObjectTable::s_free = *new std::vector<uint32_t>();
size_t ObjectTable::s_live = 0;

void ObjectTable::Add(Object* o) {
    uint32_t slot;
    if (!s_free.empty()) {
        slot = s_free.back();
        s_free.pop_back();
    } else {
        slot = static_cast<uint32_t>(s_slots.size());
        s_slots.push_back({});
    }
    s_slots[slot].object = o;
    o->_slot = slot;
    o->_generation = s_slots[slot].generation;
    ++s_live;
}

void ObjectTable::Remove(Object* o) {
    Slot& s = s_slots[o->_slot];
    s.object = nullptr;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    s_free.push_back(o->_slot);
    --s_live;
}

Object::Object() { ObjectTable::Add(this); }
Object::~Object() { ObjectTable::Remove(this); }

const TypeInfo& Object::StaticType() {
    static const TypeInfo& t = TypeRegistry::BuildRoot<Object>("Object");
    return t;
}
const TypeInfo& Object::GetType() const { return StaticType(); }

namespace detail {
void ThrowMissing(const char* typeName) {
    throw MissingReferenceError(std::string("missing reference to ") + typeName +
                                " (never set, or its object was destroyed)");
}
}  // namespace detail

}  // namespace engine
