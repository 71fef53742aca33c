/*
 * Searches the type registry and builds objects through the factory stored with each type.
 * CreateObject returns an owned, untyped object, which the header's template casts to the wanted
 * class.
 */
#include "game/common/ReflectionHelpers.h"

namespace game {

std::vector<const engine::TypeInfo*> ReflectionHelpers::GetInheritedClassTypes(
    const std::vector<const engine::TypeInfo*>& baseTypes) {
    std::vector<const engine::TypeInfo*> out;
    for (const engine::TypeInfo* type : engine::TypeRegistry::All()) {
        for (const engine::TypeInfo* base : baseTypes) {
            // Null bases are skipped. The loop goes on after a match, which is what lists a type
            // once per matching base.
            if (base && type != base && type->IsA(*base)) out.push_back(type);
        }
    }
    return out;
}

bool ReflectionHelpers::HasDefaultConstructor(const engine::TypeInfo& type) {
    return static_cast<bool>(type.create);
}

std::unique_ptr<engine::Object> ReflectionHelpers::CreateObject(
    const std::string& typeFullName, const std::vector<std::any>& constructorParameters) {
    const engine::TypeInfo* type = engine::TypeRegistry::Find(typeFullName);
    // Tested before the arguments, so an unknown name or a struct gives null even when parameters
    // were passed.
    if (!type || type->isStruct) return nullptr;
    if (!constructorParameters.empty()) {
        throw std::invalid_argument(typeFullName + ": no constructor taking " +
                                    std::to_string(constructorParameters.size()) + " parameters");
    }
    if (!type->create) throw std::invalid_argument(typeFullName + ": no parameterless constructor");
    return std::unique_ptr<engine::Object>(type->create());
}

}  // namespace game
