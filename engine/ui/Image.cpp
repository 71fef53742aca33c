/*
 * Works out the part of an image to draw. FilledRect starts from the node's whole rect and the
 * active sprite's texture coordinates, then cuts both by the clamped fill fraction, so the picture
 * is cropped instead of squeezed.
 */
#include "engine/ui/Image.h"

#include <algorithm>

namespace engine {

float Image::fillAmount() const {
    return std::clamp(_fillAmount, 0.f, 1.f);
}

void Image::SetFillAmount(float amount) {
    _fillAmount = std::clamp(amount, 0.f, 1.f);
}

Rect Image::FilledRect(glm::vec4* uvOut) const {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    const Sprite* s = activeSprite();
    glm::vec4 uv = s ? s->uv() : glm::vec4(0, 0, 1, 1);
    if (type == Type::Filled &&
        (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical)) {
        const float f = fillAmount();
        if (fillMethod == FillMethod::Horizontal) {
            const float w = r.width * f, du = (uv.z - uv.x) * f;
            // Filling from the right moves the left edge: with width 200 and f 0.25, w is 50, x
            // moves by 150, and a u range of 0 to 1 becomes 0.75 to 1.
            if (fillOrigin == 1) {
                r.x += r.width - w;
                uv.x = uv.z - du;
            } else {
                uv.z = uv.x + du;
            }
            r.width = w;
        } else {
            // v runs from the top, y from the bottom.
            const float h = r.height * f, dv = (uv.w - uv.y) * f;
            if (fillOrigin == 1) {
                r.y += r.height - h;
                uv.w = uv.y + dv;
            } else {
                uv.y = uv.w - dv;
            }
            r.height = h;
        }
    }
    if (uvOut) *uvOut = uv;
    return r;
}

}  // namespace engine
