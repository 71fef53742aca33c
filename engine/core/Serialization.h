#pragma once
// Field binding: how a value of each field type is read from JSON and copied when an object is
// cloned. Components and data assets list their authored fields in a per-type table (see
// TypeRegistry.h); the table entries call FieldTraits<V>. Specialise FieldTraits for a custom
// value type, or give a plain struct a `static void Reflect(TypeBuilder<S>&)`.
#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Object.h"

namespace engine {

using Json = nlohmann::json;

// A data file could not be loaded: names the file and the JSON path of the bad value.
class DataError : public std::runtime_error {
public:
    DataError(std::string file, std::string path, const std::string& message)
        : std::runtime_error(file + ": " + (path.empty() ? "/" : path) + ": " + message),
          file(std::move(file)),
          path(std::move(path)),
          _message(message) {}
    std::string file;
    std::string path;
    const std::string& message() const { return _message; }

private:
    std::string _message;
};

class TypeInfo;

// Resolves references found while reading ({"ref": ...}, {"asset": ...}, {"template": ...}).
// Resolution is deferred until the whole file is built, so a field may name an object that is
// defined after it.
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    // `wanted` is the static type the field holds (nullptr for interfaces: any object).
    virtual void Defer(const Json& ref, const TypeInfo* wanted, std::string jsonPath,
                       std::function<void(Object*)> assign) = 0;
    // Inline data asset definition inside a field ({"type": ..., "fields": ...}).
    virtual Object* ReadInlineAsset(const Json& def, const TypeInfo* wanted,
                                    std::string jsonPath) = 0;
};

class ReadContext {
public:
    ReadContext(std::string file, ReferenceResolver* resolver)
        : _file(std::move(file)), _resolver(resolver) {}
    // A context that continues at `basePath` of the same file (inline assets inside a field).
    ReadContext(std::string file, ReferenceResolver* resolver, std::string basePath)
        : _file(std::move(file)), _resolver(resolver), _base(std::move(basePath)) {}

    const std::string& file() const { return _file; }
    std::string Path() const;
    ReferenceResolver* resolver() const { return _resolver; }

    [[noreturn]] void Fail(const std::string& message) const {
        throw DataError(_file, Path(), message);
    }

    // Keeps the JSON path in step while descending into keys and array items.
    class Scope {
    public:
        Scope(ReadContext& c, std::string segment) : _c(c) {
            _c._path.push_back(std::move(segment));
        }
        Scope(ReadContext& c, size_t index) : _c(c) { _c._path.push_back(std::to_string(index)); }
        ~Scope() { _c._path.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ReadContext& _c;
    };

private:
    std::string _file;
    ReferenceResolver* _resolver;
    std::string _base;
    std::vector<std::string> _path;
};

// While cloning, every source object of the hierarchy knows its clone; references to objects
// outside the cloned hierarchy are kept as they are.
class CloneContext {
public:
    static Object* Remap(Object* o);
};

template <class V, class Enable = void>
struct FieldTraits;  // Read(const Json&, V&, ReadContext&) and Copy(V&, const V&)

// Enumerations read from a number, or from a name when EnumNames<E> is specialised:
//   template <> struct engine::EnumNames<MyEnum> {
//       static constexpr std::pair<const char*, MyEnum> entries[] = {{"A", MyEnum::A}, ...};
//   };
template <class E>
struct EnumNames;

template <class E>
concept HasEnumNames = requires {
    EnumNames<E>::entries;
};

template <class S>
class TypeBuilder;

template <class S>
concept ReflectedStruct = !std::is_base_of_v<Object, S> && requires(TypeBuilder<S> & b) {
    S::Reflect(b);
};

namespace detail {
void ExpectNumber(const Json& j, ReadContext& c);
// A JSON number as a float. A number beyond a float's range (about ±3.4e38) would turn into an
// infinity and then into NaN positions and sums that never finish: it is refused here, for every
// float the data files hold.
float ReadFloat(const Json& j, ReadContext& c);
// A whole JSON number within [lo, hi] (the range of the field's integer type).
long long ReadWhole(const Json& j, long long lo, long long hi, ReadContext& c);
void ExpectArrayOf(const Json& j, size_t minN, size_t maxN, ReadContext& c);
Color ReadColor(const Json& j, ReadContext& c);
glm::quat ReadRotation(const Json& j, ReadContext& c);
}  // namespace detail

template <>
struct FieldTraits<bool> {
    static void Read(const Json& j, bool& v, ReadContext& c) {
        if (!j.is_boolean()) c.Fail("expected true or false");
        v = j.get<bool>();
    }
    static void Copy(bool& d, const bool& s) { d = s; }
};

template <class N>
struct FieldTraits<N, std::enable_if_t<std::is_arithmetic_v<N> && !std::is_same_v<N, bool>>> {
    static void Read(const Json& j, N& v, ReadContext& c) {
        if constexpr (std::is_same_v<N, float>) {
            v = detail::ReadFloat(j, c);
        } else if constexpr (std::is_floating_point_v<N>) {
            detail::ExpectNumber(j, c);
            v = j.get<N>();  // JSON holds no infinities; the parser refuses what a double cannot
        } else {
            static_assert(sizeof(N) < sizeof(long long) ||
                              (sizeof(N) == sizeof(long long) && std::is_signed_v<N>),
                          "whole-number fields up to 64 bits signed or 32 bits unsigned");
            v = static_cast<N>(detail::ReadWhole(j, std::numeric_limits<N>::min(),
                                                 std::numeric_limits<N>::max(), c));
        }
    }
    static void Copy(N& d, const N& s) { d = s; }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const Json& j, E& v, ReadContext& c) {
        if constexpr (HasEnumNames<E>) {
            if (j.is_string()) {
                const auto s = j.get<std::string>();
                for (const auto& [name, value] : EnumNames<E>::entries) {
                    if (s == name) {
                        v = value;
                        return;
                    }
                }
                c.Fail("unknown value \"" + s + "\"");
            }
        }
        if (!j.is_number_integer()) c.Fail("expected an enumeration value");
        using U = std::underlying_type_t<E>;
        v = static_cast<E>(
            detail::ReadWhole(j, std::numeric_limits<U>::min(), std::numeric_limits<U>::max(), c));
    }
    static void Copy(E& d, const E& s) { d = s; }
};

template <>
struct FieldTraits<std::string> {
    static void Read(const Json& j, std::string& v, ReadContext& c) {
        if (!j.is_string()) c.Fail("expected a string");
        v = j.get<std::string>();
    }
    static void Copy(std::string& d, const std::string& s) { d = s; }
};

template <glm::length_t L>
struct FieldTraits<glm::vec<L, float, glm::defaultp>> {
    static void Read(const Json& j, glm::vec<L, float, glm::defaultp>& v, ReadContext& c) {
        detail::ExpectArrayOf(j, L, L, c);
        for (glm::length_t i = 0; i < L; ++i) {
            ReadContext::Scope s(c, static_cast<size_t>(i));
            v[i] = detail::ReadFloat(j[i], c);
        }
    }
    static void Copy(glm::vec<L, float, glm::defaultp>& d,
                     const glm::vec<L, float, glm::defaultp>& s) {
        d = s;
    }
};

// Rotations are authored as Euler degrees [x, y, z] or as a quaternion [x, y, z, w].
template <>
struct FieldTraits<glm::quat> {
    static void Read(const Json& j, glm::quat& v, ReadContext& c) {
        v = detail::ReadRotation(j, c);
    }
    static void Copy(glm::quat& d, const glm::quat& s) { d = s; }
};

// Colours: [r, g, b], [r, g, b, a] (0..1) or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldTraits<Color> {
    static void Read(const Json& j, Color& v, ReadContext& c) { v = detail::ReadColor(j, c); }
    static void Copy(Color& d, const Color& s) { d = s; }
};

template <class T>
struct FieldTraits<Handle<T>> {
    static void Read(const Json& j, Handle<T>& v, ReadContext& c) {
        if (j.is_null()) {
            v.Reset();
            return;
        }
        const TypeInfo* wanted = nullptr;
        if constexpr (std::is_base_of_v<Object, T>) wanted = &T::StaticType();
        if (j.is_object() && j.contains("type") && !j.contains("ref") && !j.contains("asset") &&
            !j.contains("template")) {
            Object* o = c.resolver()->ReadInlineAsset(j, wanted, c.Path());
            v = Handle<T>(detail::CastFromObject<T>(o));
            return;
        }
        Handle<T>* target = &v;
        const std::string path = c.Path();
        const std::string file = c.file();
        c.resolver()->Defer(j, wanted, path, [target, path, file](Object* o) {
            if (!o) {
                target->Reset();
                return;
            }
            T* p = nullptr;
            if constexpr (std::is_base_of_v<Object, T>) {
                p = dynamic_cast<T*>(o);
            } else {
                p = dynamic_cast<T*>(o);
            }
            if (!p) throw DataError(file, path, "reference is not of the field's type");
            *target = Handle<T>(p);
        });
    }
    static void Copy(Handle<T>& d, const Handle<T>& s) {
        Object* m = CloneContext::Remap(s.object());
        d = m ? Handle<T>(detail::CastFromObject<T>(m)) : Handle<T>();
    }
};

template <class V>
struct FieldTraits<std::vector<V>> {
    static void Read(const Json& j, std::vector<V>& v, ReadContext& c) {
        if (!j.is_array()) c.Fail("expected an array");
        v.clear();
        v.resize(j.size());  // sized first: deferred references keep pointers to the items
        for (size_t i = 0; i < j.size(); ++i) {
            ReadContext::Scope s(c, i);
            FieldTraits<V>::Read(j[i], v[i], c);
        }
    }
    static void Copy(std::vector<V>& d, const std::vector<V>& s) {
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldTraits<V>::Copy(d[i], s[i]);
    }
};

template <class V, size_t N>
struct FieldTraits<std::array<V, N>> {
    static void Read(const Json& j, std::array<V, N>& v, ReadContext& c) {
        if (!j.is_array() || j.size() != N) c.Fail("expected an array of " + std::to_string(N));
        for (size_t i = 0; i < N; ++i) {
            ReadContext::Scope s(c, i);
            FieldTraits<V>::Read(j[i], v[i], c);
        }
    }
    static void Copy(std::array<V, N>& d, const std::array<V, N>& s) {
        for (size_t i = 0; i < N; ++i) FieldTraits<V>::Copy(d[i], s[i]);
    }
};

}  // namespace engine
