#pragma once
// Object: the base of everything that game code may keep a reference to (game objects,
// components, data assets). Every object owns a slot in a process-wide table; a Handle names a
// slot and the generation it had, so a handle to a freed object reads as missing instead of
// dangling. Memory is freed only by the World, after the OnDisable and OnDestroy passes.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class TypeInfo;

// Thrown by Handle::operator-> on a missing reference; the callback guard logs it.
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    static const TypeInfo& StaticType();
    virtual const TypeInfo& GetType() const;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    uint32_t slot() const { return _slot; }
    uint32_t generation() const { return _generation; }
    // Marked by Destroy: still readable until the end of the frame, but gone from finds and
    // callbacks.
    bool IsDestroyMarked() const { return _destroyMarked; }

protected:
    std::string _name;

private:
    friend class World;
    friend class CloneContext;
    friend class ObjectTable;
    uint32_t _slot = 0;
    uint32_t _generation = 0;
    bool _destroyMarked = false;
    Object* _cloneTarget = nullptr;  // scratch used while cloning a hierarchy

public:
    // Engine-internal: set while the object is marked.
    void MarkDestroyedInternal() { _destroyMarked = true; }
};

// The slot table behind handles.
class ObjectTable {
public:
    static Object* Get(uint32_t slot, uint32_t generation) {
        const std::vector<Slot>& slots = Slots();
        if (slot >= slots.size()) return nullptr;
        const Slot& s = slots[slot];
        return s.generation == generation ? s.object : nullptr;
    }
    static size_t LiveCount() { return s_live; }
    // Objects made since the process started: a cache of found objects is stale once it moves.
    static uint64_t MadeCount() { return s_made; }

private:
    friend class Object;
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    static void Add(Object* o);
    static void Remove(Object* o);
    // Made on first use and never destroyed: an object may be made during another file's static
    // initialisation, or freed by another static at exit.
    static std::vector<Slot>& Slots() {
        static std::vector<Slot>* slots = new std::vector<Slot>(1);  // slot 0 is never used
        return *slots;
    }
    static std::vector<uint32_t>& FreeSlots() {
        static std::vector<uint32_t>* free = new std::vector<uint32_t>();
        return *free;
    }
    static size_t s_live;
    static uint64_t s_made;
};

template <class T>
class Handle;

namespace detail {
[[noreturn]] void ThrowMissing(const char* typeName);
template <class T>
T* CastFromObject(Object* o) {
    if constexpr (std::is_base_of_v<Object, T>) {
        if constexpr (std::is_polymorphic_v<T> && !std::is_same_v<T, Object>) {
            // Objects derive from Object along one chain, so the static cast is exact once the
            // dynamic type is known to be a T (checked when the handle was made).
            return static_cast<T*>(o);
        } else {
            return static_cast<T*>(o);
        }
    } else {
        // Interfaces (IDamageable, IWeapon...) are not Objects: find them by dynamic cast.
        return dynamic_cast<T*>(o);
    }
}
template <class T>
Object* ToObject(T* p) {
    if (!p) return nullptr;
    if constexpr (std::is_base_of_v<Object, T>) {
        return const_cast<Object*>(static_cast<const Object*>(p));
    } else {
        return dynamic_cast<Object*>(const_cast<std::remove_const_t<T>*>(p));
    }
}
}  // namespace detail

// A generational reference. Reads as missing (false, get() == nullptr) when never set, or once
// its object has been freed at the end of the frame in which it was destroyed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* p) { Set(detail::ToObject(p)); }
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
        Handle(const Handle<U>& other) {
        Set(detail::ToObject(static_cast<T*>(other.get())));
    }

    T* get() const {
        if (_generation == 0) return nullptr;
        Object* o = ObjectTable::Get(_slot, _generation);
        return o ? detail::CastFromObject<T>(o) : nullptr;
    }
    Object* object() const { return _generation ? ObjectTable::Get(_slot, _generation) : nullptr; }
    T* operator->() const {
        T* p = get();
        if (!p) detail::ThrowMissing(typeid(T).name());
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    // Alive and not marked for destruction: what "exists" means to game logic mid-frame.
    bool IsAlive() const {
        Object* o = object();
        return o && !o->IsDestroyMarked();
    }
    void Reset() { _slot = _generation = 0; }

    template <class U>
    Handle<U> As() const {
        Object* o = object();
        if (!o) return {};
        if constexpr (std::is_base_of_v<Object, U>) {
            return Handle<U>(dynamic_cast<U*>(o));
        } else {
            return Handle<U>(dynamic_cast<U*>(o));
        }
    }

    uint32_t slot() const { return _slot; }
    uint32_t generation() const { return _generation; }

    friend bool operator==(const Handle& a, const Handle& b) {
        return a._slot == b._slot && a._generation == b._generation;
    }
    friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }

private:
    template <class U>
    friend class Handle;
    void Set(Object* o) {
        if (o) {
            _slot = o->slot();
            _generation = o->generation();
        }
    }
    uint32_t _slot = 0;
    uint32_t _generation = 0;
};

template <class T>
Handle(T*) -> Handle<T>;

// False for a null pointer and for an object marked for destruction: the "unset or destroyed"
// test for raw pointers held within one call (a freed object cannot be tested this way; keep a
// Handle across calls).
inline bool IsAlive(const Object* o) {
    return o && !o->IsDestroyMarked();
}

}  // namespace engine
