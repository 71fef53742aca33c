#pragma once
// Process-wide static state registers a reset here. Test fixtures call ResetAll between worlds;
// the game itself never does (its statics survive scene loads on purpose).
#include <functional>

namespace engine {

class Statics {
public:
    static void Register(std::function<void()> reset);
    static void ResetAll();
};

// At namespace scope in a .cpp:  SPARK_STATIC_RESET(MyClass_Reset) { MyClass::s_value = 0; }
#define SPARK_STATIC_RESET(name)                                                      \
    static void name();                                                               \
    static const bool name##_registered = (::engine::Statics::Register(&name), true); \
    static void name()

}  // namespace engine
