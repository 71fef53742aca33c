/*
 * Turns a caught exception into one error line saying what failed and on which object.
 */
#include "engine/core/Guard.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void LogCallbackError(std::string_view what, const Object* where, const std::exception* e) {
    std::string name;
    // A component is logged by its object's path plus its type. One without an object falls
    // through to its plain name.
    if (auto* c = dynamic_cast<const Component*>(where); c && c->gameObject()) {
        name = c->gameObject()->PathName() + " (" + c->GetType().name + ")";
    } else if (auto* g = dynamic_cast<const GameObject*>(where)) {
        name = g->PathName();
    } else if (where) {
        name = where->name();
    }
    // A null object or empty name drops the " on " part, and a null e stands for something thrown
    // that is not a std::exception.
    Log::Error("{} failed{}{}: {}", what, name.empty() ? "" : " on ", name,
               e ? e->what() : "unknown exception");
}

}  // namespace engine
