/*
 * Makes the UI's types known at startup by calling StaticType on each, and sets up the text loader
 * and a content rule for labels. The results are discarded, so the calls matter only for their
 * effect.
 */
#include "engine/ui/UiTypes.h"

#include "engine/assets/ContentCheck.h"
#include "engine/assets/TextAsset.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteSet.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiParticleEmitter.h"

namespace engine {

void RegisterUiTypes() {
    // Text files shown in labels (the privacy notice) are assets of their own.
    TextAsset::StaticType();
    // Text files need a loader as well as a type.
    TextAsset::RegisterLoader();
    Sprite::StaticType();
    SpriteSet::StaticType();
    RectTransform::StaticType();
    Canvas::StaticType();
    CanvasGroup::StaticType();
    CanvasScaler::StaticType();
    Graphic::StaticType();
    Image::StaticType();
    Text::StaticType();
    Selectable::StaticType();
    Button::StaticType();
    Toggle::StaticType();
    Slider::StaticType();
    EventSystem::StaticType();
    UiParticleEmitter::StaticType();
    // A static local is initialised once, so calling this function again does not register the
    // rule twice. The lambda returns a bool only to give the variable a value.
    static const bool rules = [] {
        ContentCheck::Register<Text>(
            [](const Text& t, const ContentCheck::Site& s) { Font::CheckFace(t.font, false, s); });
        return true;
    }();
    (void)rules;
}

}  // namespace engine
