/*
 * Stores the type descriptions that Build and BuildRoot fill in, and answers lookups by name, by
 * ancestry and by member. Reading and cloning walk the base chain, since each TypeInfo lists only
 * the members its own class declares, and cast the object to the declaring class before running a
 * field's binding.
 */
#include "engine/core/TypeRegistry.h"

#include <deque>
#include <stdexcept>
#include <unordered_map>

namespace engine {
namespace {
struct Registry {
    std::deque<TypeInfo> storage;  // stable addresses
    std::vector<const TypeInfo*> ordered;
    std::unordered_map<std::string, const TypeInfo*> byName;
};
// Built on first use, so types can register during static initialization whatever the order of the
// source files.
Registry& Reg() {
    static Registry r;
    return r;
}
}  // namespace

bool TypeInfo::IsA(const TypeInfo& other) const {
    // A type with a lineage of length 2 can only be an ancestor if it sits at index 1 of this
    // lineage. Types without a lineage, such as plain structs, fall through to the walk below.
    if (const size_t depth = other.lineage.size(); depth > 0 && !lineage.empty())
        return depth <= lineage.size() && lineage[depth - 1] == &other;
    for (const TypeInfo* t = this; t; t = t->base) {
        if (t == &other) return true;
    }
    return false;
}

// Searches from the most derived type up, so a field redeclared under the same name hides the one
// in a base.
const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        for (const auto& f : t->fields) {
            if (f.name == n) return &f;
        }
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        for (const auto& m : t->methods) {
            if (m.name == n) return &m;
        }
    }
    return nullptr;
}

std::vector<const TypeInfo*> TypeInfo::Chain() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base) chain.insert(chain.begin(), t);
    return chain;
}

// Applies values in the order the JSON object yields them. An error throws at once, and fields
// read before it keep their new values.
void TypeInfo::ReadFields(Object* o, const Json& fieldsJson, ReadContext& c) const {
    if (!fieldsJson.is_object()) c.Fail("expected an object of field values");
    for (auto it = fieldsJson.begin(); it != fieldsJson.end(); ++it) {
        ReadContext::Scope s(c, it.key());
        const TypeInfo* owner = nullptr;
        const FieldInfo* field = nullptr;
        for (const TypeInfo* t = this; t && !field; t = t->base) {
            for (const auto& f : t->fields) {
                if (f.name == it.key()) {
                    field = &f;
                    owner = t;
                    break;
                }
            }
        }
        if (!field) c.Fail("unknown field \"" + it.key() + "\" for " + name);
        // The binding casts the void pointer straight back to the declaring class, so it needs
        // that class's subobject address, which can differ from the address of o under multiple
        // inheritance.
        field->read(owner->fromObject(o), it.value(), c);
    }
}

// Both objects must be of this type or derived from it, because fromObject is an unchecked
// static_cast.
void TypeInfo::CopyFields(Object* dst, const Object* src) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        if (t->fields.empty()) continue;
        void* d = t->fromObject(dst);
        const void* s = t->fromObject(const_cast<Object*>(src));
        for (const auto& f : t->fields) f.copy(d, s);
    }
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& r = Reg();
    auto it = r.byName.find(std::string(name));
    return it == r.byName.end() ? nullptr : it->second;
}

const TypeInfo& TypeRegistry::Get(std::string_view name) {
    const TypeInfo* t = Find(name);
    if (!t) throw std::out_of_range("unknown type \"" + std::string(name) + "\"");
    return *t;
}

std::vector<const TypeInfo*> TypeRegistry::DerivedFrom(const TypeInfo& base, bool includeAbstract) {
    std::vector<const TypeInfo*> out;
    for (const TypeInfo* t : Reg().ordered) {
        // An empty create marks a type that cannot be built by the registry: an abstract one or
        // one without a default constructor.
        if (t->IsA(base) && (includeAbstract || t->create)) out.push_back(t);
    }
    return out;
}

const std::vector<const TypeInfo*>& TypeRegistry::All() {
    return Reg().ordered;
}

// Build registers a type before it asks for its base, which may call this again while the first
// reference is in use; the deque keeps that reference valid. A derived type can therefore precede
// its base in the order.
TypeInfo& TypeRegistry::NewType(const char* name) {
    auto& r = Reg();
    TypeInfo& t = r.storage.emplace_back();
    t.name = name;
    t.order = static_cast<int>(r.ordered.size());
    r.ordered.push_back(&t);
    // If a name is registered twice, lookup finds the later type, while both stay in the ordered
    // list.
    r.byName[t.name] = &t;
    return t;
}

}  // namespace engine
