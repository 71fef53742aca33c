/*
 * Keeps name and value pairs in a vector searched from the front, and reads them from a JSON
 * object. Set keeps each name unique, so Find's first match is the only one. Reading goes through
 * Set as well, after emptying the target.
 */
#pragma once
// Named material properties ("_Color", "_EmissionColor", "_Glossiness"...) in authored order.
// Authored as a JSON object: {"_Color": [1, 0, 0], "_EmissionColor": "#FFCC00"}.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Serialization.h"

namespace engine {

template <class V>
class MaterialProperties {
public:
    // The pointer aims into the vector, so a later Set that adds a name can leave it dangling; use
    // it before changing the set.
    const V* Find(std::string_view name) const {
        for (const auto& [n, v] : _entries) {
            if (n == name) return &v;
        }
        return nullptr;
    }
    void Set(std::string_view name, const V& value) {
        for (auto& [n, v] : _entries) {
            if (n == name) {
                // Replacing in place keeps the entry's position.
                v = value;
                return;
            }
        }
        _entries.emplace_back(std::string(name), value);
    }
    const std::vector<std::pair<std::string, V>>& entries() const { return _entries; }
    size_t size() const { return _entries.size(); }

private:
    std::vector<std::pair<std::string, V>> _entries;
};

template <class V>
struct FieldTraits<MaterialProperties<V>> {
    static void Read(const Json& j, MaterialProperties<V>& props, ReadContext& c) {
        if (!j.is_object()) c.Fail("expected an object of property values by name");
        // Values from an earlier read must not survive beside the new ones.
        props = {};
        for (auto it = j.begin(); it != j.end(); ++it) {
            ReadContext::Scope s(c, it.key());
            V v{};
            FieldTraits<V>::Read(it.value(), v, c);
            props.Set(it.key(), v);
        }
    }
    static void Copy(MaterialProperties<V>& d, const MaterialProperties<V>& s) { d = s; }
};

}  // namespace engine
