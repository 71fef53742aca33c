#pragma once
// Selectable: the base of the widgets that take input (buttons, toggles, sliders). It tracks
// the pointer (inside, pressed) and the selection, works out a selection state from them, and
// shows each state through its transition: a colour tint on the target graphic, a sprite swap on
// the target image, or an animation trigger. DoStateTransition is virtual so a widget can
// replace the look entirely.
//
// A widget is interactable when its own flag is set and no canvas group above says otherwise.
// Its state: Disabled when not interactable; else Pressed while the pointer that pressed it is
// down over it; else Selected when it is the selected object; else Highlighted while the pointer
// is over it; else Normal.
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Image;

// The tints of the colour-tint transition, one per state, times colorMultiplier.
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.f;
    float fadeDuration = 0.1f;  // seconds of unscaled time

    static void Reflect(TypeBuilder<ColorBlock>& t) {
        t.Field("normalColor", &ColorBlock::normalColor);
        t.Field("highlightedColor", &ColorBlock::highlightedColor);
        t.Field("pressedColor", &ColorBlock::pressedColor);
        t.Field("selectedColor", &ColorBlock::selectedColor);
        t.Field("disabledColor", &ColorBlock::disabledColor);
        t.Field("colorMultiplier", &ColorBlock::colorMultiplier);
        t.Field("fadeDuration", &ColorBlock::fadeDuration);
    }
};

// The sprites of the sprite-swap transition; Normal shows the image's own sprite.
struct SpriteState {
    Handle<Sprite> highlightedSprite;
    Handle<Sprite> pressedSprite;
    Handle<Sprite> selectedSprite;
    Handle<Sprite> disabledSprite;

    static void Reflect(TypeBuilder<SpriteState>& t) {
        t.Field("highlightedSprite", &SpriteState::highlightedSprite);
        t.Field("pressedSprite", &SpriteState::pressedSprite);
        t.Field("selectedSprite", &SpriteState::selectedSprite);
        t.Field("disabledSprite", &SpriteState::disabledSprite);
    }
};

// The trigger names of the animation transition.
struct AnimationTriggers {
    std::string normalTrigger = "Normal";
    std::string highlightedTrigger = "Highlighted";
    std::string pressedTrigger = "Pressed";
    std::string selectedTrigger = "Selected";
    std::string disabledTrigger = "Disabled";

    static void Reflect(TypeBuilder<AnimationTriggers>& t) {
        t.Field("normalTrigger", &AnimationTriggers::normalTrigger);
        t.Field("highlightedTrigger", &AnimationTriggers::highlightedTrigger);
        t.Field("pressedTrigger", &AnimationTriggers::pressedTrigger);
        t.Field("selectedTrigger", &AnimationTriggers::selectedTrigger);
        t.Field("disabledTrigger", &AnimationTriggers::disabledTrigger);
    }
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
    SPARK_OBJECT(Selectable, Behaviour)
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
    enum class Transition { None, ColorTint, SpriteSwap, Animation };

    static void Reflect(TypeBuilder<Selectable>& t) {
        t.Field("interactable", &Selectable::_interactable);
        t.Field("transition", &Selectable::transition);
        t.Field("colors", &Selectable::colors);
        t.Field("spriteState", &Selectable::spriteState);
        t.Field("animationTriggers", &Selectable::animationTriggers);
        t.Field("targetGraphic", &Selectable::targetGraphic);
    }

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    SpriteState spriteState;
    AnimationTriggers animationTriggers;
    Handle<Graphic> targetGraphic;
    // The animation transition's triggers, for whoever drives the widget's animator.
    Event<const std::string&> OnAnimationTrigger;

    bool interactable() const { return _interactable; }
    void SetInteractable(bool value);
    // Own flag and every canvas group above.
    bool IsInteractable() const;
    // The target graphic as an image (sprite swap), or nullptr.
    Image* image() const;

    SelectionState currentSelectionState() const { return _state; }
    bool isPointerInside() const { return _pointerInside; }
    bool isPointerDown() const { return _pointerDown; }
    bool hasSelection() const { return _hasSelection; }

    // Makes this the event system's selected object.
    void Select();

    // Re-evaluates the state and shows it when it changed (the event system calls this every
    // frame, so a canvas group turning interaction off shows at once).
    void RefreshState();

    // The enabled selectables, in enabling order.
    static std::vector<Selectable*> AllSelectables();
    static void AllSelectables(std::vector<Selectable*>& out);  // allocation-free once warmed up

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void ResetStatics();

protected:
    SelectionState EvaluateState() const;
    // Shows `state`. An out-of-range transition or state raises std::out_of_range naming it.
    virtual void DoStateTransition(SelectionState state, bool instant);
    void EvaluateAndTransition(bool instant);

private:
    bool _interactable = true;
    bool _pointerInside = false;
    bool _pointerDown = false;
    bool _hasSelection = false;
    bool _shownOnce = false;
    SelectionState _state = SelectionState::Normal;
    static std::vector<Handle<Selectable>> s_enabled;
};

template <>
struct EnumNames<Selectable::Transition> {
    static constexpr std::pair<const char*, Selectable::Transition> entries[] = {
        {"None", Selectable::Transition::None},
        {"ColorTint", Selectable::Transition::ColorTint},
        {"SpriteSwap", Selectable::Transition::SpriteSwap},
        {"Animation", Selectable::Transition::Animation}};
};
template <>
struct EnumNames<Selectable::SelectionState> {
    static constexpr std::pair<const char*, Selectable::SelectionState> entries[] = {
        {"Normal", Selectable::SelectionState::Normal},
        {"Highlighted", Selectable::SelectionState::Highlighted},
        {"Pressed", Selectable::SelectionState::Pressed},
        {"Selected", Selectable::SelectionState::Selected},
        {"Disabled", Selectable::SelectionState::Disabled}};
};

}  // namespace engine
