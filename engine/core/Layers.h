#pragma once
// Layer names, the layer collision matrix and the tag list, from the project settings.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Layers {
public:
    static constexpr int kCount = 32;

    // names[i] empty = unused layer; collides[i] has bit j set when layers i and j interact.
    static void Configure(const std::array<std::string, kCount>& names,
                          const std::array<uint32_t, kCount>& collides,
                          std::vector<std::string> tags);
    static void ResetToDefaults();

    static int NameToLayer(std::string_view name);  // -1 when no layer has that name
    static const std::string& LayerToName(int layer);
    // Mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    static int GetMask(const std::vector<std::string>& names);
    static bool Collides(int a, int b);
    static uint32_t CollisionMask(int layer);
    static void SetCollision(int a, int b, bool collide);
    static const std::vector<std::string>& tags();
    static bool IsTag(std::string_view tag);
};

}  // namespace engine
