#pragma once
// Image: a sprite (or a plain colour rectangle without one) filling its rect. A filled image
// shows only part of itself: fillAmount in [0, 1] of it, growing from fillOrigin along the fill
// method (a loading bar fills left to right; radial fills sweep around the centre).
//   fillOrigin, Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
//   Radial90: the corner 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
//   Radial180 and Radial360: the edge 0 bottom, 1 left, 2 top, 3 right.
#include <glm/vec4.hpp>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Image : public Graphic {
    SPARK_OBJECT(Image, Graphic)
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    static void Reflect(TypeBuilder<Image>& t) {
        t.Field("sprite", &Image::sprite);
        t.Field("type", &Image::type);
        t.Field("fillMethod", &Image::fillMethod);
        t.Field("fillOrigin", &Image::fillOrigin);
        t.Field("fillAmount", &Image::_fillAmount);
        t.Field("fillClockwise", &Image::fillClockwise);
        t.Field("preserveAspect", &Image::preserveAspect);
    }

    Handle<Sprite> sprite;
    // Shown instead of `sprite` while set (sprite-swap transitions), leaving `sprite` as authored.
    Handle<Sprite> overrideSprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const;  // clamped to [0, 1]
    void SetFillAmount(float amount);
    Sprite* activeSprite() const { return overrideSprite ? overrideSprite.get() : sprite.get(); }

    // For a filled image with a horizontal or vertical method: the visible part of the rect
    // (in the node's local space) and of the sprite's texture coordinates (u0, v0, u1, v1 with v
    // from the top). Other images: the whole rect and uv. Radial fills are drawn from
    // fillAmount, fillOrigin and fillClockwise by the renderer.
    Rect FilledRect(glm::vec4* uvOut = nullptr) const;

private:
    float _fillAmount = 1.f;
};

template <>
struct EnumNames<Image::Type> {
    static constexpr std::pair<const char*, Image::Type> entries[] = {
        {"Simple", Image::Type::Simple},
        {"Sliced", Image::Type::Sliced},
        {"Tiled", Image::Type::Tiled},
        {"Filled", Image::Type::Filled}};
};
template <>
struct EnumNames<Image::FillMethod> {
    static constexpr std::pair<const char*, Image::FillMethod> entries[] = {
        {"Horizontal", Image::FillMethod::Horizontal},
        {"Vertical", Image::FillMethod::Vertical},
        {"Radial90", Image::FillMethod::Radial90},
        {"Radial180", Image::FillMethod::Radial180},
        {"Radial360", Image::FillMethod::Radial360}};
};

}  // namespace engine
