#pragma once
// A pointer cursor for screen recordings: an open hand while the pointer is up, a closed hand
// while it is down and a short ring on each press, all following the pointer on a canvas that
// sorts above every other one. None of its images is a ray-cast target, so taps go through to
// the UI below. Off by default; toggleKey (F2; F1 is the debug console) shows and hides it.
//
// Put it on an object of its own. Images that are not authored are made as children, and
// images without a sprite get one drawn in code; a canvas is added when the object has none.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace game {

class CursorOverlay : public engine::Behaviour {
    SPARK_OBJECT(CursorOverlay, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<CursorOverlay>& t) {
        t.Field("shown", &CursorOverlay::_shown);
        t.Field("openHandImage", &CursorOverlay::openHandImage);
        t.Field("closedHandImage", &CursorOverlay::closedHandImage);
        t.Field("clickEffectImage", &CursorOverlay::clickEffectImage);
        t.Field("clickEffectDuration", &CursorOverlay::clickEffectDuration);
        t.Field("clickEffectStartScale", &CursorOverlay::clickEffectStartScale);
        t.Field("clickEffectEndScale", &CursorOverlay::clickEffectEndScale);
    }

    // Set in code (keys have no names in data files).
    engine::Input::Key toggleKey = engine::Input::Key::F2;
    engine::Handle<engine::Image> openHandImage;
    engine::Handle<engine::Image> closedHandImage;
    engine::Handle<engine::Image> clickEffectImage;
    // The ring grows from the start to the end scale and fades out, in seconds of real time
    // (it plays while the game is paused too).
    float clickEffectDuration = 0.35f;
    float clickEffectStartScale = 0.4f;
    float clickEffectEndScale = 1.4f;

    bool shown() const { return _shown; }
    void SetShown(bool value);
    void Toggle();
    bool clickEffectPlaying() const { return _effectPlaying; }

    void Awake() override;
    void LateUpdate() override;

    static void ResetStatics();

private:
    void BuildMissingImages();
    void ApplyShown();
    void SortAboveOtherCanvases();
    void Follow(engine::Image* image, glm::vec2 pointer);
    void StepClickEffect(glm::vec2 pointer);

    bool _shown = false;
    // The last toggle of this run, which overlays made after a scene load follow.
    static bool s_toggled;
    static bool s_toggledShown;
    engine::Handle<engine::Canvas> _canvas;
    bool _effectPlaying = false;
    float _effectTime = 0;
    std::vector<engine::Canvas*> _sorted;  // reused every frame
    // Sprites drawn in code for images that have none; they live as long as the overlay.
    std::unique_ptr<engine::Sprite> _openHandSprite;
    std::unique_ptr<engine::Sprite> _closedHandSprite;
    std::unique_ptr<engine::Sprite> _clickEffectSprite;
};

}  // namespace game
