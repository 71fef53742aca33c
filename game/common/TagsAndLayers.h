#pragma once
// Layer indices and single-bit masks by the project's layer names, looked up once (per world
// configuration) on first use. An undefined name gives index -1 and the mask of bit 31.
#include <cstdint>

namespace game {

class TagsAndLayers {
public:
    static int DefaultLayer();
    static int GroundLayer();
    static int PlayerLayer();
    static int CollectableLayer();
    static int ObstacleLayer();
    static int IgnoreRaycastLayer();

    static int32_t DefaultMask();
    static int32_t GroundMask();
    static int32_t PlayerMask();
    static int32_t CollectableMask();
    static int32_t ObstacleMask();
    static int32_t IgnoreRaycastMask();

    // 1 shifted left by (index AND 31), as a signed 32-bit value.
    static int32_t MaskOf(int layerIndex);

    static constexpr const char* PlayerTag = "Player";
    static constexpr const char* FinishTag = "Finish";
    static constexpr const char* UILayerName = "UI";
};

}  // namespace game
