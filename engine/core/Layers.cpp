/*
 * Keeps layer names, collision masks and tags in one process-wide state that S() builds on first
 * use. Defaults() copies that state on its first call and returns the same copy afterwards, which
 * ResetToDefaults writes back. Each mask is one row of a 32 by 32 bit matrix, and the queries read
 * the shared state directly.
 */
#include "engine/core/Layers.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Statics.h"

namespace engine {
namespace {
struct LayerState {
    std::array<std::string, Layers::kCount> names;
    std::array<uint32_t, Layers::kCount> collides{};
    std::vector<std::string> tags;
};
LayerState& S() {
    static LayerState s = [] {
        LayerState d;
        d.names[0] = "Default";
        d.names[1] = "TransparentFX";
        d.names[2] = "Ignore Raycast";
        d.names[4] = "Water";
        d.names[5] = "UI";
        // Sets all 32 bits in each row, so at first each layer collides with all layers, itself
        // included.
        d.collides.fill(0xffffffffu);
        d.tags = {"Untagged",   "Respawn", "Finish",        "EditorOnly",
                  "MainCamera", "Player",  "GameController"};
        return d;
    }();
    return s;
}
const LayerState& Defaults() {
    static const LayerState d = S();
    return d;
}
SPARK_STATIC_RESET(Layers_Reset) {
    Layers::ResetToDefaults();
}
}  // namespace

// Calls Defaults() before replacing anything, because a copy first taken afterwards would hold the
// configured values.
void Layers::Configure(const std::array<std::string, kCount>& names,
                       const std::array<uint32_t, kCount>& collides,
                       std::vector<std::string> tags) {
    (void)Defaults();
    S().names = names;
    S().collides = collides;
    S().tags = std::move(tags);
}

void Layers::ResetToDefaults() {
    S() = Defaults();
}

int Layers::NameToLayer(std::string_view name) {
    for (int i = 0; i < kCount; ++i) {
        // An empty name marks an unused layer, so looking up "" gives -1 and not the first unused
        // layer, such as 3 in the built-in set.
        if (!S().names[i].empty() && S().names[i] == name) return i;
    }
    return -1;
}

// The reference points into the shared state, so a later Configure or reset changes the text it
// reads.
const std::string& Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) throw std::out_of_range("layer");
    return S().names[layer];
}

int Layers::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (auto n : names) {
        const int l = NameToLayer(n);
        // Each known name sets the bit of its index: "Default" (0) and "Water" (4) give 1 + 16 =
        // 17.
        if (l >= 0) mask |= 1 << l;
    }
    return mask;
}

int Layers::GetMask(const std::vector<std::string>& names) {
    int mask = 0;
    for (const auto& n : names) {
        const int l = NameToLayer(n);
        if (l >= 0) mask |= 1 << l;
    }
    return mask;
}

// Reads row a only, so the answer is the same both ways just when the matrix is symmetric. An
// index out of range counts as not colliding, where CollisionMask throws.
bool Layers::Collides(int a, int b) {
    if (a < 0 || a >= kCount || b < 0 || b >= kCount) return false;
    return (S().collides[a] >> b) & 1u;
}

uint32_t Layers::CollisionMask(int layer) {
    if (layer < 0 || layer >= kCount) throw std::out_of_range("layer");
    return S().collides[layer];
}

void Layers::SetCollision(int a, int b, bool collide) {
    if (a < 0 || a >= kCount) throw std::out_of_range("a");
    if (b < 0 || b >= kCount) throw std::out_of_range("b");
    // Writes one direction; calling it both ways keeps the pair in step. SetCollision(4, 5, false)
    // clears bit 5 of row 4 and bit 4 of row 5.
    auto set = [&](int x, int y) {
        if (collide)
            S().collides[x] |= 1u << y;
        else
            S().collides[x] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
}

const std::vector<std::string>& Layers::tags() {
    return S().tags;
}
// Matches the whole tag exactly, including case.
bool Layers::IsTag(std::string_view tag) {
    const auto& t = S().tags;
    return std::find(t.begin(), t.end(), tag) != t.end();
}

}  // namespace engine
