/*
 * Keeps the screen size, pixel ratio and aspect limit in process-wide variables, and works out the
 * centred area left when the aspect is capped. The setters check their arguments before storing,
 * so a throw leaves the old values in place.
 */
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Statics.h"

namespace engine {
namespace {
int s_width = Screen::kDefaultWidth;
int s_height = Screen::kDefaultHeight;
float s_pixelRatio = 1.f;
float s_maxAspect = 0.f;
}  // namespace

// Puts back the same values as the initialisers above; a new static needs a line here too.
SPARK_STATIC_RESET(Screen_Reset) {
    s_width = Screen::kDefaultWidth;
    s_height = Screen::kDefaultHeight;
    s_pixelRatio = 1.f;
    s_maxAspect = 0.f;
}

int Screen::width() {
    return s_width;
}
int Screen::height() {
    return s_height;
}

void Screen::SetSize(int width, int height) {
    if (width < 1) throw std::out_of_range("width");
    if (height < 1) throw std::out_of_range("height");
    s_width = width;
    s_height = height;
}

float Screen::pixelRatio() {
    return s_pixelRatio;
}

void Screen::SetPixelRatio(float ratio) {
    // Written as a negated comparison so that NaN is refused as well.
    if (!(ratio > 0) || !std::isfinite(ratio)) throw std::out_of_range("ratio");
    s_pixelRatio = ratio;
}

float Screen::maxAspect() {
    return s_maxAspect;
}

void Screen::SetMaxAspect(float aspect) {
    if (!(aspect >= 0) || !std::isfinite(aspect)) throw std::out_of_range("aspect");
    s_maxAspect = aspect;
}

glm::ivec4 Screen::ViewAreaOf(int width, int height, float maxAspect) {
    if (maxAspect <= 0) return {0, 0, width, height};
    // For 1920 x 1080 with a limit of 0.75 the column is 810 wide and starts at x = 555. A 720 x
    // 1280 screen would allow 960, so it is used whole.
    const long widest = std::lround(static_cast<double>(height) * maxAspect);
    if (widest >= width) return {0, 0, width, height};
    // A tiny aspect can round to 0; the area keeps at least one pixel column.
    const int w = static_cast<int>(std::max(1L, widest));
    // Any odd pixel goes to the right bar.
    return {(width - w) / 2, 0, w, height};
}

}  // namespace engine
