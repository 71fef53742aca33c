/*
 * Type erasure by two function pointers: assigning a callable builds it in a byte buffer and
 * records one function that calls it and one that moves or destroys it. Calls, moves and Reset
 * then go through these pointers without knowing the type. The pointers are set together and
 * cleared together, and null pointers mean empty. Moving hands the callable over and leaves the
 * source empty, so a callable is destroyed once.
 */
#pragma once
// A move-only callable that keeps small callables inside itself instead of on the heap, so that
// tween callbacks cost no allocation on the per-frame paths. A callable up to `Capacity` bytes
// (a lambda capturing a few handles and values) is stored inline; a larger one still works but
// is moved to the heap, once, when it is assigned.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, size_t Capacity = 48>
class InlineFunction;

template <class R, class... Args, size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}

    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, InlineFunction> &&
             std::is_invocable_r_v<R, std::remove_cvref_t<F>&, Args...>) InlineFunction(F&& f) {
        Assign(std::forward<F>(f));
    }

    InlineFunction(InlineFunction&& other) noexcept { MoveFrom(other); }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;

    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, InlineFunction> &&
             std::is_invocable_r_v<R, std::remove_cvref_t<F>&, Args...>) InlineFunction&
    operator=(F&& f) {
        Reset();
        Assign(std::forward<F>(f));
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }

    ~InlineFunction() { Reset(); }

    explicit operator bool() const { return _invoke != nullptr; }

    // The object must not be empty, as the pointer is not checked here; test the bool conversion
    // first. The buffer is mutable, so a const object can still run a callable that changes its
    // own captures.
    R operator()(Args... args) const { return _invoke(_storage, std::forward<Args>(args)...); }

    void Reset() {
        if (_manage) _manage(Op::Destroy, _storage, nullptr);
        _invoke = nullptr;
        _manage = nullptr;
    }

    // Whether a callable of type F is kept inline (no allocation).
    template <class F>
    static constexpr bool FitsInline() {
        // A type whose move may throw goes to the heap, because MoveFrom is noexcept and moves
        // inline callables itself; for a heap callable it copies just the pointer. With the
        // default capacity a 40-byte lambda can stay inline and a 64-byte one cannot.
        return sizeof(F) <= Capacity && alignof(F) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<F>;
    }

private:
    enum class Op { Move, Destroy };
    using Invoker = R (*)(void*, Args&&...);
    using Manager = void (*)(Op, void* self, void* from);

    template <class F>
    void Assign(F&& f) {
        using Fn = std::remove_cvref_t<F>;
        if constexpr (std::is_pointer_v<Fn> || std::is_member_pointer_v<Fn>) {
            // A null function pointer leaves the object empty, so the bool conversion reads false.
            if (f == nullptr) return;
        }
        if constexpr (FitsInline<Fn>()) {
            ::new (static_cast<void*>(_storage)) Fn(std::forward<F>(f));
            _invoke = [](void* s, Args&&... a) -> R {
                return (*std::launder(static_cast<Fn*>(s)))(std::forward<Args>(a)...);
            };
            _manage = [](Op op, void* self, void* from) {
                if (op == Op::Move) {
                    Fn* src = std::launder(static_cast<Fn*>(from));
                    ::new (self) Fn(std::move(*src));
                    // The source is destroyed as part of the move, so MoveFrom can simply clear
                    // its pointers.
                    src->~Fn();
                } else {
                    std::launder(static_cast<Fn*>(self))->~Fn();
                }
            };
        } else {
            ::new (static_cast<void*>(_storage)) Fn*(new Fn(std::forward<F>(f)));
            _invoke = [](void* s, Args&&... a) -> R {
                return (**static_cast<Fn**>(s))(std::forward<Args>(a)...);
            };
            _manage = [](Op op, void* self, void* from) {
                // Ownership of the heap object passes with the pointer, so nothing is deleted on a
                // move.
                if (op == Op::Move) {
                    ::new (self) Fn*(*static_cast<Fn**>(from));
                } else {
                    delete *static_cast<Fn**>(self);
                }
            };
        }
    }

    // Expects an empty destination: anything still held here would not be destroyed.
    void MoveFrom(InlineFunction& other) noexcept {
        if (!other._invoke) return;
        other._manage(Op::Move, _storage, other._storage);
        _invoke = other._invoke;
        _manage = other._manage;
        other._invoke = nullptr;
        other._manage = nullptr;
    }

    alignas(std::max_align_t) mutable unsigned char _storage[Capacity];
    Invoker _invoke = nullptr;
    Manager _manage = nullptr;
};

}  // namespace engine
