#pragma once
// Type discovery and creation by full type name, over the engine's type registry (every class
// with its full name, base class and parameterless factory, in registration order).
#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace game {

class ReflectionHelpers {
public:
    // Every registered class that derives from one of `baseTypes` (the base itself excluded),
    // in registration order; a class deriving from two of them appears twice.
    static std::vector<const engine::TypeInfo*> GetInheritedClassTypes(
        const std::vector<const engine::TypeInfo*>& baseTypes);

    // A new instance of the class registered under `typeFullName`, or null when there is none.
    // Only parameterless construction is registered: other argument lists raise
    // std::invalid_argument, as does a class without a parameterless constructor. An instance
    // that is not a T raises std::bad_cast.
    template <class T>
    static std::unique_ptr<T> CreateInstanceFromTypeName(
        const std::string& typeFullName, const std::vector<std::any>& constructorParameters = {}) {
        std::unique_ptr<engine::Object> o = CreateObject(typeFullName, constructorParameters);
        if (!o) return nullptr;
        T* t = dynamic_cast<T*>(o.get());
        if (!t) throw std::bad_cast();
        o.release();
        return std::unique_ptr<T>(t);
    }

    static bool HasDefaultConstructor(const engine::TypeInfo& type);

private:
    static std::unique_ptr<engine::Object> CreateObject(
        const std::string& typeFullName, const std::vector<std::any>& constructorParameters);
};

}  // namespace game
