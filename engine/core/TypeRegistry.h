#pragma once
// The type registry: every engine and game class that data files or clones must know is
// registered here under its full name, with its base class, a parameterless factory, its
// authored fields (bound from JSON by name, copied with reference remapping on clone) and its
// members callable from authored events. Types appear in registration (declaration) order.
//
// In a class:   SPARK_OBJECT(MyBehaviour, engine::Behaviour)
// Optionally:   static void Reflect(engine::TypeBuilder<MyBehaviour>& t) {
//                   t.Field("speed", &MyBehaviour::speed);
//                   t.Method("Fire", &MyBehaviour::Fire);
//               }
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/ComponentCallbacks.h"
#include "engine/core/Serialization.h"

namespace engine {

// The argument an authored event passes to a member: none, or one plain value or object.
using EventArg = std::variant<std::monostate, int, float, bool, std::string, Handle<Object>>;

struct FieldInfo {
    std::string name;
    std::function<void(void* owner, const Json&, ReadContext&)> read;
    std::function<void(void* dst, const void* src)> copy;
};

enum class ArgKind { None, Int, Float, Bool, String, Object };

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    const TypeInfo* objectArgType = nullptr;  // for ArgKind::Object
    std::function<void(void* self, const EventArg&)> invoke;
};

class TypeInfo {
public:
    std::string name;
    const TypeInfo* base = nullptr;
    // The root first and this type last, so IsA is one compare at the other type's depth
    // (type tests run on every component on the UI's and the finder's hot paths).
    std::vector<const TypeInfo*> lineage;
    std::function<Object*()> create;         // empty for abstract types and plain structs
    void* (*fromObject)(Object*) = nullptr;  // cast to this type's subobject; null for structs
    std::vector<FieldInfo> fields;           // declared by this type only
    std::vector<MethodInfo> methods;         // declared by this type only
    unsigned callbacks = 0;
    int order = 0;  // registration order
    bool isStruct = false;

    bool IsA(const TypeInfo& other) const;
    template <class T>
    bool IsA() const {
        return IsA(T::StaticType());
    }
    const FieldInfo* FindField(std::string_view name) const;
    const MethodInfo* FindMethod(std::string_view name) const;
    // Every type from the root to this one.
    std::vector<const TypeInfo*> Chain() const;

    // Reads a JSON object of field values into `o`; unknown keys are errors.
    void ReadFields(Object* o, const Json& fields, ReadContext& c) const;
    // Copies every registered field of this type and its bases from src to dst.
    void CopyFields(Object* dst, const Object* src) const;
};

class TypeRegistry {
public:
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo& Get(std::string_view name);  // throws std::out_of_range
    // Every registered type that is-a `base` (itself included when concrete), in order.
    static std::vector<const TypeInfo*> DerivedFrom(const TypeInfo& base,
                                                    bool includeAbstract = false);
    static const std::vector<const TypeInfo*>& All();

    template <class T, class Base>
    static const TypeInfo& Build(const char* name);
    template <class T>
    static const TypeInfo& BuildRoot(const char* name);
    template <class S>
    static const TypeInfo& BuildStruct();

private:
    static TypeInfo& NewType(const char* name);
};

template <class S>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    template <class M, class C>
    requires std::is_base_of_v<C, S> TypeBuilder& Field(std::string name, M C::*member) {
        _info.fields.push_back({std::move(name),
                                [member](void* owner, const Json& j, ReadContext& c) {
                                    FieldTraits<M>::Read(j, static_cast<S*>(owner)->*member, c);
                                },
                                [member](void* dst, const void* src) {
                                    FieldTraits<M>::Copy(static_cast<S*>(dst)->*member,
                                                         static_cast<const S*>(src)->*member);
                                }});
        return *this;
    }

    template <class R, class C>
    requires std::is_base_of_v<C, S> TypeBuilder& Method(std::string name, R (C::*m)()) {
        _info.methods.push_back(
            {std::move(name), ArgKind::None, nullptr,
             [m](void* self, const EventArg&) { (static_cast<S*>(self)->*m)(); }});
        return *this;
    }
    template <class R, class C, class A>
    requires std::is_base_of_v<C, S> TypeBuilder& Method(std::string name, R (C::*m)(A)) {
        using Arg = std::remove_cvref_t<A>;
        MethodInfo mi{std::move(name), ArgKind::None, nullptr, {}};
        if constexpr (std::is_same_v<Arg, int>) {
            mi.arg = ArgKind::Int;
            mi.invoke = [m](void* self, const EventArg& a) {
                (static_cast<S*>(self)->*m)(ArgAs<int>(a));
            };
        } else if constexpr (std::is_same_v<Arg, float>) {
            mi.arg = ArgKind::Float;
            mi.invoke = [m](void* self, const EventArg& a) {
                (static_cast<S*>(self)->*m)(ArgAs<float>(a));
            };
        } else if constexpr (std::is_same_v<Arg, bool>) {
            mi.arg = ArgKind::Bool;
            mi.invoke = [m](void* self, const EventArg& a) {
                (static_cast<S*>(self)->*m)(ArgAs<bool>(a));
            };
        } else if constexpr (std::is_same_v<Arg, std::string>) {
            mi.arg = ArgKind::String;
            mi.invoke = [m](void* self, const EventArg& a) {
                (static_cast<S*>(self)->*m)(ArgAs<std::string>(a));
            };
        } else if constexpr (std::is_pointer_v<Arg> &&
                             std::is_base_of_v<Object, std::remove_pointer_t<Arg>>) {
            using P = std::remove_pointer_t<Arg>;
            mi.arg = ArgKind::Object;
            mi.objectArgType = &P::StaticType();
            mi.invoke = [m](void* self, const EventArg& a) {
                Object* o = std::holds_alternative<Handle<Object>>(a)
                                ? std::get<Handle<Object>>(a).get()
                                : nullptr;
                (static_cast<S*>(self)->*m)(dynamic_cast<P*>(o));
            };
        } else {
            static_assert(sizeof(Arg) == 0,
                          "authored events pass int, float, bool, string or an object pointer");
        }
        _info.methods.push_back(std::move(mi));
        return *this;
    }

    TypeInfo& info() { return _info; }

    template <class V>
    static V ArgAs(const EventArg& a) {
        if (const V* v = std::get_if<V>(&a)) return *v;
        if constexpr (std::is_same_v<V, float>) {
            if (const int* i = std::get_if<int>(&a)) return static_cast<float>(*i);
        }
        if constexpr (std::is_same_v<V, int>) {
            if (const float* f = std::get_if<float>(&a)) return static_cast<int>(*f);
        }
        return V{};
    }

private:
    TypeInfo& _info;
};

template <class T>
concept HasReflect = requires(TypeBuilder<T>& b) {
    T::Reflect(b);
};

namespace detail {
template <class M>
struct MemberClass;
template <class R, class C>
struct MemberClass<R (C::*)()> {
    using type = C;
};
template <class T, class F>
constexpr bool Overrides() {
    return !std::is_same_v<typename MemberClass<F>::type, ComponentCallbacks>;
}
template <class T>
unsigned CallbackMask() {
    if constexpr (std::is_base_of_v<ComponentCallbacks, T>) {
        unsigned m = 0;
        if (Overrides<T, decltype(&T::Update)>()) m |= kCallsUpdate;
        if (Overrides<T, decltype(&T::LateUpdate)>()) m |= kCallsLateUpdate;
        if (Overrides<T, decltype(&T::FixedUpdate)>()) m |= kCallsFixedUpdate;
        return m;
    } else {
        return 0;
    }
}
}  // namespace detail

template <class T, class Base>
const TypeInfo& TypeRegistry::Build(const char* name) {
    static_assert(std::is_base_of_v<Base, T>, "SPARK_OBJECT: the base must be a base class");
    TypeInfo& info = NewType(name);
    info.base = &Base::StaticType();
    info.lineage = info.base->lineage;
    info.lineage.push_back(&info);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        info.create = []() -> Object* { return new T(); };
    }
    info.fromObject = [](Object* o) -> void* { return static_cast<T*>(o); };
    info.callbacks = detail::CallbackMask<T>();
    if constexpr (HasReflect<T>) {
        TypeBuilder<T> b(info);
        T::Reflect(b);
    }
    return info;
}

template <class T>
const TypeInfo& TypeRegistry::BuildRoot(const char* name) {
    TypeInfo& info = NewType(name);
    info.lineage = {&info};
    info.fromObject = [](Object* o) -> void* { return static_cast<T*>(o); };
    return info;
}

template <class S>
const TypeInfo& TypeRegistry::BuildStruct() {
    static TypeInfo info = [] {
        TypeInfo t;
        t.name = typeid(S).name();
        t.isStruct = true;
        TypeBuilder<S> b(t);
        S::Reflect(b);
        return t;
    }();
    return info;
}

// Plain structs with a Reflect function read from a JSON object field by field.
template <class S>
requires ReflectedStruct<S>
struct FieldTraits<S> {
    static void Read(const Json& j, S& v, ReadContext& c) {
        if (!j.is_object()) c.Fail("expected an object");
        const TypeInfo& t = TypeRegistry::BuildStruct<S>();
        for (auto it = j.begin(); it != j.end(); ++it) {
            ReadContext::Scope s(c, it.key());
            const FieldInfo* f = t.FindField(it.key());
            if (!f) c.Fail("unknown field \"" + it.key() + "\"");
            f->read(&v, it.value(), c);
        }
    }
    static void Copy(S& d, const S& s) {
        const TypeInfo& t = TypeRegistry::BuildStruct<S>();
        for (const auto& f : t.fields) f.copy(&d, &s);
    }
};

}  // namespace engine

#define SPARK_OBJECT(T, BaseT)                                                               \
public:                                                                                      \
    using Super = BaseT;                                                                     \
    static const ::engine::TypeInfo& StaticType() {                                          \
        static const ::engine::TypeInfo& info = ::engine::TypeRegistry::Build<T, BaseT>(#T); \
        return info;                                                                         \
    }                                                                                        \
    const ::engine::TypeInfo& GetType() const override {                                     \
        return StaticType();                                                                 \
    }
