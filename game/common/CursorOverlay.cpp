/*
 * Paints cursor sprites in memory where none are authored, then moves and swaps them with the
 * pointer. Awake builds what is missing and applies the shown state; LateUpdate then reads the key
 * and pointer, raises the canvas, picks the hand and steps the ring. Awake must have run first,
 * because LateUpdate uses the images and the canvas without testing them. Two statics carry the
 * last toggle to overlays that wake later.
 */
#include "game/common/CursorOverlay.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/tween/Easing.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

// ---- sprites drawn in code: shapes as signed distances, painted back to front ----

float CapsuleDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b, float radius) {
    const glm::vec2 ab = b - a;
    // h is how far along the segment the nearest point lies; clamping it to 0..1 gives the round
    // ends. The points a and b must differ, or this divides by zero.
    const float h = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.f, 1.f);
    return glm::length(p - a - ab * h) - radius;
}

float RoundedBoxDistance(glm::vec2 p, glm::vec2 center, glm::vec2 half, float radius) {
    // Measures from a box shrunk by the radius, so the rounded corners stay within the half
    // extents. At the centre of a box with half size 0.2 by 0.18 and radius 0.08, q is (-0.12,
    // -0.10) and the result is -0.10 - 0.08 = -0.18, the depth to the nearest edge.
    const glm::vec2 q = glm::abs(p - center) - half + glm::vec2(radius);
    return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.f) - radius;
}

float RingDistance(glm::vec2 p, glm::vec2 center, float radius, float halfWidth) {
    // Radius 0.4 with half width 0.06 covers distances from 0.34 to 0.46 from the centre.
    return std::abs(glm::length(p - center) - radius) - halfWidth;
}

// A square RGBA canvas in unit coordinates (x right, y up), each shape painted over the last
// with a fill and an outline band inside its edge.
class ShapePainter {
public:
    // The buffer starts as transparent black, four bytes a pixel.
    explicit ShapePainter(int size) : _size(size), _rgba(static_cast<size_t>(size) * size * 4, 0) {}

    // Distance takes a point in unit coordinates and returns a signed distance in the same units,
    // negative inside the shape.
    template <class Distance>
    void Paint(Distance distance, engine::Color fill, engine::Color outline, float outlineWidth) {
        const float px = static_cast<float>(_size);
        for (int y = 0; y < _size; ++y) {
            for (int x = 0; x < _size; ++x) {
                // Row 0 is the top row of the texture.
                const glm::vec2 p((static_cast<float>(x) + 0.5f) / px,
                                  1.f - (static_cast<float>(y) + 0.5f) / px);
                const float d = distance(p);
                // Turns the distance into pixels for a soft edge one pixel wide: half a pixel
                // inside gives 1, on the edge 0.5, half a pixel outside 0.
                const float cover = std::clamp(0.5f - d * px, 0.f, 1.f);
                if (cover <= 0) continue;
                // The same coverage for the shape shrunk by the outline width: 1 in the fill, 0 in
                // the outline band. A width of 0.03 on a 96 pixel canvas makes a band of about 2.9
                // pixels.
                const float inner = std::clamp(0.5f - (d + outlineWidth) * px, 0.f, 1.f);
                const engine::Color c{outline.r + (fill.r - outline.r) * inner,
                                      outline.g + (fill.g - outline.g) * inner,
                                      outline.b + (fill.b - outline.b) * inner, 1};
                Over(x, y, c, cover * (outline.a + (fill.a - outline.a) * inner));
            }
        }
    }

    // Moves the pixels out of the painter, so it comes last and can be called once per painter.
    std::unique_ptr<engine::Sprite> ToSprite(const std::string& name) {
        auto texture = engine::Texture::FromPixels(name, _size, _size, std::move(_rgba));
        return engine::Sprite::FromTexture(name, std::move(texture));
    }

private:
    void Over(int x, int y, engine::Color c, float a) {
        uint8_t* d = &_rgba[(static_cast<size_t>(y) * _size + x) * 4];
        const float da = d[3] / 255.f;
        // Source-over blending on colours that are not premultiplied by alpha. White at 0.5 over
        // an empty pixel gives oa 0.5 and a channel of 0.5 / 0.5 = 1, so soft edges keep their
        // colour instead of darkening; the stored alpha is 128.
        const float oa = a + da * (1 - a);
        // Guards the division by oa in mix.
        if (oa <= 0) return;
        auto mix = [&](float src, uint8_t dst) {
            const float v = (src * a + dst / 255.f * da * (1 - a)) / oa;
            return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
        };
        d[0] = mix(c.r, d[0]);
        d[1] = mix(c.g, d[1]);
        d[2] = mix(c.b, d[2]);
        d[3] = static_cast<uint8_t>(std::lround(oa * 255));
    }

    int _size;
    std::vector<uint8_t> _rgba;
};

constexpr int kHandPixels = 96;
constexpr int kRingPixels = 128;
const engine::Color kSkin{1, 1, 1, 1};
const engine::Color kInk{0.12f, 0.12f, 0.16f, 1};
constexpr float kInkWidth = 0.03f;
constexpr float kFingerRadius = 0.058f;

std::unique_ptr<engine::Sprite> MakeOpenHand() {
    ShapePainter p(kHandPixels);
    // Fingers first, the palm over their roots, the thumb over the palm.
    const glm::vec2 fingers[4][2] = {{{0.355f, 0.50f}, {0.33f, 0.80f}},
                                     {{0.47f, 0.52f}, {0.47f, 0.88f}},
                                     {{0.585f, 0.51f}, {0.61f, 0.83f}},
                                     {{0.685f, 0.46f}, {0.74f, 0.70f}}};
    for (const auto& f : fingers) {
        p.Paint([&](glm::vec2 q) { return CapsuleDistance(q, f[0], f[1], kFingerRadius); }, kSkin,
                kInk, kInkWidth);
    }
    p.Paint(
        [](glm::vec2 q) {
            return RoundedBoxDistance(q, {0.52f, 0.36f}, {0.2f, 0.18f}, 0.08f);
        },
        kSkin, kInk, kInkWidth);
    p.Paint(
        [](glm::vec2 q) {
            return CapsuleDistance(q, {0.35f, 0.32f}, {0.15f, 0.52f}, 0.065f);
        },
        kSkin, kInk, kInkWidth);
    return p.ToSprite("CursorOpenHand");
}

std::unique_ptr<engine::Sprite> MakeClosedHand() {
    ShapePainter p(kHandPixels);
    // Knuckles, then the back of the fist, then the thumb folded across it.
    const glm::vec2 knuckles[4] = {{0.34f, 0.58f}, {0.46f, 0.61f}, {0.58f, 0.60f}, {0.69f, 0.56f}};
    for (const glm::vec2& k : knuckles) {
        p.Paint([&](glm::vec2 q) { return glm::length(q - k) - 0.075f; }, kSkin, kInk, kInkWidth);
    }
    p.Paint(
        [](glm::vec2 q) {
            return RoundedBoxDistance(q, {0.51f, 0.40f}, {0.21f, 0.17f}, 0.1f);
        },
        kSkin, kInk, kInkWidth);
    p.Paint(
        [](glm::vec2 q) {
            return CapsuleDistance(q, {0.30f, 0.42f}, {0.56f, 0.48f}, 0.06f);
        },
        kSkin, kInk, kInkWidth);
    return p.ToSprite("CursorClosedHand");
}

std::unique_ptr<engine::Sprite> MakeRing() {
    ShapePainter p(kRingPixels);
    // Fill and outline are the same white and the band has no width, so the ring is plain and
    // takes its colour from the Image.
    p.Paint(
        [](glm::vec2 q) {
            return RingDistance(q, {0.5f, 0.5f}, 0.4f, 0.06f);
        },
        kSkin, kSkin, 0);
    return p.ToSprite("CursorClickEffect");
}

// Makes a child object sized to the sprite. The image is given a plain pointer, so the caller
// keeps the sprite alive.
engine::Image* MakeImage(engine::Transform* parent, const std::string& name, engine::Sprite* sprite,
                         engine::Color color) {
    engine::GameObject* go = engine::World::Current().CreateObject(name, parent);
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(sprite->size());
    auto* image = go->AddComponent<engine::Image>();
    image->sprite = sprite;
    image->color = color;
    return image;
}

}  // namespace

bool CursorOverlay::s_toggled = false;
bool CursorOverlay::s_toggledShown = false;

void CursorOverlay::ResetStatics() {
    s_toggled = false;
    s_toggledShown = false;
}

SPARK_STATIC_RESET(CursorOverlay_Reset) {
    CursorOverlay::ResetStatics();
}

void CursorOverlay::Awake() {
    // Once a toggle has happened in this run, it overrides the authored value of shown.
    if (s_toggled) _shown = s_toggledShown;
    if (!GetComponent<engine::RectTransform>()) gameObject()->AddComponent<engine::RectTransform>();
    _canvas = GetComponent<engine::Canvas>();
    if (!_canvas) _canvas = gameObject()->AddComponent<engine::Canvas>();
    // Has to precede the loop below, which dereferences the three images.
    BuildMissingImages();
    for (engine::Image* image :
         {clickEffectImage.get(), openHandImage.get(), closedHandImage.get()}) {
        image->raycastTarget = false;  // taps must reach the UI below
    }
    clickEffectImage->gameObject()->SetActive(false);
    ApplyShown();
}

// An image that is absent is made with a drawn sprite, an authored one without a sprite gets just
// the sprite, and an authored one with a sprite is left alone. The sprite goes into its owning
// member first, because the image refers to it by plain pointer.
void CursorOverlay::BuildMissingImages() {
    // The ring first, so the hands draw over it.
    if (!clickEffectImage) {
        _clickEffectSprite = MakeRing();
        clickEffectImage = MakeImage(transform(), "ClickEffect", _clickEffectSprite.get(),
                                     {1, 0.85f, 0.25f, 0.9f});
    } else if (!clickEffectImage->sprite) {
        _clickEffectSprite = MakeRing();
        clickEffectImage->sprite = _clickEffectSprite.get();
    }
    if (!openHandImage) {
        _openHandSprite = MakeOpenHand();
        openHandImage =
            MakeImage(transform(), "OpenHand", _openHandSprite.get(), engine::Color::White());
    } else if (!openHandImage->sprite) {
        _openHandSprite = MakeOpenHand();
        openHandImage->sprite = _openHandSprite.get();
    }
    if (!closedHandImage) {
        _closedHandSprite = MakeClosedHand();
        closedHandImage =
            MakeImage(transform(), "ClosedHand", _closedHandSprite.get(), engine::Color::White());
    } else if (!closedHandImage->sprite) {
        _closedHandSprite = MakeClosedHand();
        closedHandImage->sprite = _closedHandSprite.get();
    }
}

// Records the new state in the statics, which SetShown does not do: a plain SetShown affects this
// overlay and is not passed on to later ones.
void CursorOverlay::Toggle() {
    SetShown(!_shown);
    s_toggled = true;
    s_toggledShown = _shown;
}

void CursorOverlay::SetShown(bool value) {
    _shown = value;
    ApplyShown();
}

void CursorOverlay::ApplyShown() {
    if (_canvas) _canvas->SetEnabled(_shown);
    // Hiding also ends a running ring, so showing the overlay again does not resume it halfway.
    if (!_shown) {
        _effectPlaying = false;
        if (clickEffectImage) clickEffectImage->gameObject()->SetActive(false);
    }
}

void CursorOverlay::LateUpdate() {
    // Read before the shown test, or a hidden overlay could not be brought back by its key.
    if (engine::Input::GetKeyDown(toggleKey)) Toggle();
    if (!_shown) return;
    SortAboveOtherCanvases();
    const glm::vec2 pointer = engine::Input::PointerPosition();
    // A tap that goes down and up within one frame still shows the closed hand for that frame.
    const bool down = engine::Input::PointerHeld() || engine::Input::PointerWentDown();
    openHandImage->gameObject()->SetActive(!down);
    closedHandImage->gameObject()->SetActive(down);
    Follow(openHandImage.get(), pointer);
    Follow(closedHandImage.get(), pointer);
    if (engine::Input::PointerWentDown()) {
        // A press restarts a ring that is still playing. With a duration of zero or less none
        // starts, which keeps StepClickEffect from dividing by it.
        _effectPlaying = clickEffectDuration > 0;
        _effectTime = 0;
    }
    StepClickEffect(pointer);
}

void CursorOverlay::SortAboveOtherCanvases() {
    // Canvases appear and change order at run time (popups), so this is checked every frame.
    engine::Canvas::SortedCanvases(_sorted);
    // INT_MIN stands for "no other canvas found", in which case the order is left as it is.
    int highest = INT_MIN;
    for (const engine::Canvas* c : _sorted) {
        if (c != _canvas.get()) highest = std::max(highest, c->EffectiveSortingOrder());
    }
    if (highest == INT_MIN) return;
    // Adding one to INT_MAX would overflow, so the order stops there.
    const int wanted = highest == INT_MAX ? INT_MAX : highest + 1;
    // The order is raised and not lowered: after a popup at 10 it is at least 11, and it stays so
    // when the popup closes.
    if (_canvas->sortingOrder < wanted) _canvas->sortingOrder = wanted;
}

void CursorOverlay::Follow(engine::Image* image, glm::vec2 pointer) {
    engine::Transform* t = image->transform();
    // Moves x and y and keeps the image's own z.
    t->SetPosition({pointer.x, pointer.y, t->position().z});
}

void CursorOverlay::StepClickEffect(glm::vec2 pointer) {
    engine::Image* effect = clickEffectImage.get();
    // Also what hides the ring, on the call after its time has run out.
    effect->gameObject()->SetActive(_effectPlaying);
    if (!_effectPlaying) return;
    const float t = std::clamp(_effectTime / clickEffectDuration, 0.f, 1.f);
    // Ease-out growth with a linear fade. With the default values, 0.175 s into 0.35 s t is 0.5,
    // the eased value 0.75, the scale 0.4 + 1.0 * 0.75 = 1.15 and the alpha 0.5.
    const float scale = clickEffectStartScale + (clickEffectEndScale - clickEffectStartScale) *
                                                    engine::Easing::OutQuad(t, 1.f);
    effect->transform()->SetLocalScale(glm::vec3(scale, scale, 1));
    effect->color.a = 1.f - t;
    Follow(effect, pointer);
    // Advanced after drawing, so the first frame shows the ring at its start scale and full alpha.
    _effectTime += engine::Time::unscaledDeltaTime();
    if (_effectTime >= clickEffectDuration) _effectPlaying = false;
}

}  // namespace game
