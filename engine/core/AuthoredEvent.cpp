/*
 * Loads an event's calls from JSON and later runs them. ReadPersistentCalls stores the member name
 * and fixed argument at once, but leaves the target to a callback given to the resolver, which
 * checks the object and its member before setting the handle. Invoke then looks the name up again
 * in the target's method table and passes on the argument.
 */
#include "engine/core/AuthoredEvent.h"

#include <atomic>
#include <limits>

#include "engine/core/GameObject.h"

namespace engine {

namespace detail {
// Counts from 1, because a SubscriptionId of 0 tests as false and stands for no subscription.
uint64_t NextSubscriptionId() {
    static uint64_t next = 0;
    return ++next;
}

EventArg ToEventArg() {
    return std::monostate{};
}
EventArg ToEventArg(int v) {
    return v;
}
EventArg ToEventArg(float v) {
    return v;
}
EventArg ToEventArg(bool v) {
    return v;
}
EventArg ToEventArg(const std::string& v) {
    return v;
}
EventArg ToEventArg(Object* v) {
    return Handle<Object>(v);
}

static EventArg ReadArg(const Json& j, ReadContext& c) {
    if (j.is_boolean()) return j.get<bool>();
    // is_number also accepts integers, so this test has to come first: 5 becomes an int, 5.0 a
    // float.
    if (j.is_number_integer())
        return static_cast<int>(detail::ReadWhole(j, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max(), c));
    if (j.is_number()) return detail::ReadFloat(j, c);
    if (j.is_string()) return j.get<std::string>();
    c.Fail("expected a number, true/false or a string");
}

void ReadPersistentCalls(const Json& j, std::vector<PersistentCall>& calls, ReadContext& c) {
    if (!j.is_array()) c.Fail("expected an array of calls");
    calls.clear();
    // The callbacks below keep pointers to these elements, so the vector gets its full size up
    // front and must not be resized or freed before they have run.
    calls.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        ReadContext::Scope s(c, i);
        const Json& call = j[i];
        if (!call.is_object() || !call.contains("target") || !call.contains("method")) {
            c.Fail("a call needs \"target\" and \"method\"");
        }
        PersistentCall& pc = calls[i];
        {
            ReadContext::Scope m(c, "method");
            if (!call["method"].is_string()) c.Fail("expected a member name");
            pc.method = call["method"].get<std::string>();
        }
        if (call.contains("arg")) {
            ReadContext::Scope a(c, "arg");
            pc.argument = ReadArg(call["arg"], c);
        }
        ReadContext::Scope t(c, "target");
        // Path and file name are copied into the callback, since the scopes that build the path
        // have ended if it runs after this loop.
        const std::string path = c.Path();
        const std::string file = c.file();
        PersistentCall* target = &pc;
        c.resolver()->Defer(call["target"], nullptr, path, [target, path, file](Object* o) {
            if (!o) throw DataError(file, path, "the call's target is missing");
            if (!o->GetType().FindMethod(target->method)) {
                throw DataError(
                    file, path,
                    "unknown member \"" + target->method + "\" of " + o->GetType().name);
            }
            target->target = Handle<Object>(o);
        });
    }
}
}  // namespace detail

void PersistentCall::Invoke(const EventArg& eventArg) const {
    Object* o = target.get();
    if (!o) return;
    const MethodInfo* m = o->GetType().FindMethod(method);
    if (!m) return;
    // The entry found may be declared by a base of the object's type, and its invoke needs a
    // pointer to that declaring type. Comparing entry addresses up the base chain finds the type,
    // whose fromObject converts the pointer.
    const TypeInfo* owner = nullptr;
    for (const TypeInfo* t = &o->GetType(); t && !owner; t = t->base) {
        for (const auto& mi : t->methods) {
            if (&mi == m) owner = t;
        }
    }
    void* self = owner->fromObject(o);
    const EventArg& arg = std::holds_alternative<std::monostate>(argument) ? eventArg : argument;
    m->invoke(self, arg);
}

}  // namespace engine
