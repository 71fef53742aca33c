/*
 * Registers an Object in the slot table on construction and releases its slot on destruction.
 * Freed slots are reused last in, first out, and the generation raised at each release keeps
 * handles to the former occupant from matching the next one.
 */
#include "engine/core/Object.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

size_t ObjectTable::s_live = 0;
uint64_t ObjectTable::s_made = 0;

void ObjectTable::Add(Object* o) {
    std::vector<Slot>& slots = Slots();
    std::vector<uint32_t>& freeSlots = FreeSlots();
    uint32_t slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots.size());
        // The table starts with one unused entry, so the first object gets slot 1, at generation
        // 1.
        slots.push_back({});
    }
    slots[slot].object = o;
    o->_slot = slot;
    o->_generation = slots[slot].generation;
    ++s_live;
    ++s_made;
}

void ObjectTable::Remove(Object* o) {
    Slot& s = Slots()[o->_slot];
    s.object = nullptr;
    ++s.generation;
    // Generation 0 means an unset Handle, so the counter skips it on wrapping.
    if (s.generation == 0) s.generation = 1;
    FreeSlots().push_back(o->_slot);
    --s_live;
}

Object::Object() {
    ObjectTable::Add(this);
}
Object::~Object() {
    ObjectTable::Remove(this);
}

const TypeInfo& Object::StaticType() {
    static const TypeInfo& t = TypeRegistry::BuildRoot<Object>("Object");
    return t;
}
const TypeInfo& Object::GetType() const {
    return StaticType();
}

namespace detail {
void ThrowMissing(const char* typeName) {
    throw MissingReferenceError(std::string("missing reference to ") + typeName +
                                " (never set, or its object was destroyed)");
}
}  // namespace detail

}  // namespace engine
