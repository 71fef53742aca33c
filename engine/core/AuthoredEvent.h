#pragma once
// An event authored in data: a list of persistent calls (target object, member name, optional
// fixed argument) bound through the target type's method table, invoked before the listeners
// added in code. Where the member takes an argument and the call has no fixed one, the event's
// own argument is passed through. Cloning remaps the targets like any other reference.
//
// JSON: [{"target": {"ref": "Canvas/Menu", "component": "MenuPanel"}, "method": "ClickStart"},
//        {"target": {"ref": "Door"}, "method": "SetActive", "arg": false}]
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

struct PersistentCall {
    Handle<Object> target;
    std::string method;
    EventArg argument;  // monostate: pass the event's own argument (or none)

    void Invoke(const EventArg& eventArg) const;
};

namespace detail {
EventArg ToEventArg();
EventArg ToEventArg(int v);
EventArg ToEventArg(float v);
EventArg ToEventArg(bool v);
EventArg ToEventArg(const std::string& v);
EventArg ToEventArg(Object* v);
template <class T>
requires std::is_base_of_v<Object, T> EventArg ToEventArg(T* v) {
    return ToEventArg(static_cast<Object*>(v));
}
void ReadPersistentCalls(const Json& j, std::vector<PersistentCall>& calls, ReadContext& c);
}  // namespace detail

template <class... Args>
class AuthoredEvent {
    static_assert(sizeof...(Args) <= 1, "authored events pass at most one argument");

public:
    std::vector<PersistentCall> persistentCalls;
    Event<Args...> listeners;

    template <class... A>
    SubscriptionId AddListener(A&&... a) {
        return listeners.Add(std::forward<A>(a)...);
    }
    template <class... A>
    void RemoveListener(A&&... a) {
        listeners.Remove(std::forward<A>(a)...);
    }
    void RemoveAllListeners() { listeners.Clear(); }

    void Invoke(Args... args) const {
        const EventArg arg = detail::ToEventArg(args...);
        for (const PersistentCall& call : persistentCalls) call.Invoke(arg);
        listeners.Invoke(args...);
    }
};

template <class... Args>
struct FieldTraits<AuthoredEvent<Args...>> {
    static void Read(const Json& j, AuthoredEvent<Args...>& v, ReadContext& c) {
        detail::ReadPersistentCalls(j, v.persistentCalls, c);
    }
    // Code listeners belong to the source object and are not copied.
    static void Copy(AuthoredEvent<Args...>& d, const AuthoredEvent<Args...>& s) {
        FieldTraits<std::vector<PersistentCall>>::Copy(d.persistentCalls, s.persistentCalls);
    }
};

template <>
struct FieldTraits<PersistentCall> {
    static void Read(const Json&, PersistentCall&, ReadContext& c) {
        c.Fail("persistent calls are read as a list");
    }
    static void Copy(PersistentCall& d, const PersistentCall& s) {
        FieldTraits<Handle<Object>>::Copy(d.target, s.target);
        d.method = s.method;
        d.argument = s.argument;
    }
};

}  // namespace engine
