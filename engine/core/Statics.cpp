/*
 * Collects reset callbacks and replays them in registration order.
 */
#include "engine/core/Statics.h"

#include <vector>

namespace engine {
namespace {
std::vector<std::function<void()>>& Resets() {
    // Built on first call, so static initializers elsewhere can register in any order.
    static std::vector<std::function<void()>> r;
    return r;
}
}  // namespace

void Statics::Register(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
}
void Statics::ResetAll() {
    for (auto& r : Resets()) r();
}

}  // namespace engine
