#pragma once
// The ease set of the tween engine: Robert Penner's equations, in, out and in-out, plus linear.
// An ease maps a tween's elapsed fraction to its progress; Easing evaluates them.
#include <cstdint>
#include <utility>

#include "engine/core/Serialization.h"

namespace engine {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// One past the last ease: for tables and range checks.
constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

}  // namespace engine

// Authored data names eases by their enumerator ("OutQuad").
template <>
struct engine::EnumNames<engine::Ease> {
    static constexpr std::pair<const char*, engine::Ease> entries[] = {
        {"Linear", engine::Ease::Linear},           {"InSine", engine::Ease::InSine},
        {"OutSine", engine::Ease::OutSine},         {"InOutSine", engine::Ease::InOutSine},
        {"InQuad", engine::Ease::InQuad},           {"OutQuad", engine::Ease::OutQuad},
        {"InOutQuad", engine::Ease::InOutQuad},     {"InCubic", engine::Ease::InCubic},
        {"OutCubic", engine::Ease::OutCubic},       {"InOutCubic", engine::Ease::InOutCubic},
        {"InQuart", engine::Ease::InQuart},         {"OutQuart", engine::Ease::OutQuart},
        {"InOutQuart", engine::Ease::InOutQuart},   {"InQuint", engine::Ease::InQuint},
        {"OutQuint", engine::Ease::OutQuint},       {"InOutQuint", engine::Ease::InOutQuint},
        {"InExpo", engine::Ease::InExpo},           {"OutExpo", engine::Ease::OutExpo},
        {"InOutExpo", engine::Ease::InOutExpo},     {"InCirc", engine::Ease::InCirc},
        {"OutCirc", engine::Ease::OutCirc},         {"InOutCirc", engine::Ease::InOutCirc},
        {"InBack", engine::Ease::InBack},           {"OutBack", engine::Ease::OutBack},
        {"InOutBack", engine::Ease::InOutBack},     {"InElastic", engine::Ease::InElastic},
        {"OutElastic", engine::Ease::OutElastic},   {"InOutElastic", engine::Ease::InOutElastic},
        {"InBounce", engine::Ease::InBounce},       {"OutBounce", engine::Ease::OutBounce},
        {"InOutBounce", engine::Ease::InOutBounce},
    };
};
