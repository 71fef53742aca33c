#pragma once
// Event<Args...>: a multicast callback list.
// - Invoke walks a snapshot: subscribers added during an invoke wait for the next one; removed
//   ones still get the current one. Nested invokes are allowed.
// - An event is a value: copying it copies its subscriber list (the lists are immutable and
//   shared, so a copy, and the snapshot an invoke takes, cost no allocation).
// - A subscriber may name its owner; once the owner is destroyed its subscription is dropped,
//   so nothing calls into a dead object.
// - A throwing subscriber stops that invoke; the exception goes to the caller's guard.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class SubscriptionId {
public:
    SubscriptionId() = default;
    explicit SubscriptionId(uint64_t v) : _v(v) {}
    uint64_t value() const { return _v; }
    explicit operator bool() const { return _v != 0; }

private:
    uint64_t _v = 0;
};

namespace detail {
uint64_t NextSubscriptionId();
}

template <class... Args>
class Event {
public:
    // A member of `owner` (removable with Remove(owner, member)).
    template <class T, class C>
    requires std::is_base_of_v<C, T> SubscriptionId Add(T* owner, void (C::*member)(Args...)) {
        Sub s;
        s.owner = Handle<Object>(detail::ToObject(owner));
        s.hasOwner = true;
        s.key = KeyOf(owner, member);
        s.fn = [owner, member](Args... a) { (owner->*member)(a...); };
        return Push(std::move(s));
    }
    // A callable owned by `owner` (may be null for static subscribers).
    template <class F>
    requires std::is_invocable_v<F&, Args...> SubscriptionId Add(const Object* owner, F&& fn) {
        Sub s;
        if (owner) {
            s.owner = Handle<Object>(const_cast<Object*>(owner));
            s.hasOwner = true;
        }
        s.fn = std::forward<F>(fn);
        return Push(std::move(s));
    }
    template <class T, class C>
    void Remove(T* owner, void (C::*member)(Args...)) {
        const Key k = KeyOf(owner, member);
        RemoveIf([&](const Sub& s) { return s.key == k; });
    }
    void Remove(SubscriptionId id) {
        RemoveIf([&](const Sub& s) { return s.id == id.value(); });
    }
    void Clear() { _subs.reset(); }
    bool Empty() const { return Count() == 0; }
    int Count() const {
        if (!_subs) return 0;
        int n = 0;
        for (const Sub& s : *_subs) n += Live(s) ? 1 : 0;
        return n;
    }

    void Invoke(Args... args) const {
        const std::shared_ptr<const std::vector<Sub>> snapshot = _subs;
        if (!snapshot) return;
        for (const Sub& s : *snapshot) {
            if (!Live(s)) continue;
            s.fn(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Key {
        const void* owner = nullptr;
        unsigned char member[sizeof(void(Object::*)()) * 2] = {};
        bool operator==(const Key& o) const {
            return owner == o.owner && std::memcmp(member, o.member, sizeof(member)) == 0;
        }
    };
    struct Sub {
        uint64_t id = 0;
        Handle<Object> owner;
        bool hasOwner = false;
        Key key;
        std::function<void(Args...)> fn;
    };
    template <class T, class M>
    static Key KeyOf(T* owner, M member) {
        static_assert(sizeof(M) <= sizeof(Key::member));
        Key k;
        k.owner = owner;
        std::memcpy(k.member, &member, sizeof(M));
        return k;
    }
    static bool Live(const Sub& s) { return !s.hasOwner || s.owner.object() != nullptr; }

    SubscriptionId Push(Sub s) {
        s.id = detail::NextSubscriptionId();
        auto next = std::make_shared<std::vector<Sub>>();
        if (_subs) {
            next->reserve(_subs->size() + 1);
            for (const Sub& old : *_subs) {
                if (Live(old)) next->push_back(old);  // drop subscriptions of freed owners
            }
        }
        const uint64_t id = s.id;
        next->push_back(std::move(s));
        _subs = std::move(next);
        return SubscriptionId(id);
    }
    template <class P>
    void RemoveIf(P pred) {
        if (!_subs) return;
        auto next = std::make_shared<std::vector<Sub>>();
        bool removed = false;
        for (const Sub& s : *_subs) {
            if (!removed && pred(s)) {
                removed = true;  // one removal per call: the oldest match, later ones stay
                continue;
            }
            next->push_back(s);
        }
        if (removed) _subs = next->empty() ? nullptr : std::move(next);
    }

    std::shared_ptr<const std::vector<Sub>> _subs;
};

}  // namespace engine
