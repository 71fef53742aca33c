#pragma once
// Error containment: an exception escaping engine-called code (lifecycle, contacts, events,
// routines, tweens) is logged with the object's name and the frame goes on.
#include <exception>
#include <string_view>

#include "engine/core/Object.h"

namespace engine {

void LogCallbackError(std::string_view what, const Object* where, const std::exception* e);

template <class F>
bool Guarded(std::string_view what, const Object* where, F&& f) noexcept {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        LogCallbackError(what, where, &e);
    } catch (...) {
        LogCallbackError(what, where, nullptr);
    }
    return false;
}

}  // namespace engine
