#pragma once
// Slider: a value between minValue and maxValue (whole numbers if asked), always clamped, shown
// by a fill rect that stretches along the direction and a handle placed at the value. Pressing
// or dragging on it sets the value from the pointer when it is interactable.
#include "engine/core/AuthoredEvent.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Slider : public Selectable, public IDragHandler {
    SPARK_OBJECT(Slider, Selectable)
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    static void Reflect(TypeBuilder<Slider>& t) {
        t.Field("minValue", &Slider::_minValue);
        t.Field("maxValue", &Slider::_maxValue);
        t.Field("wholeNumbers", &Slider::_wholeNumbers);
        t.Field("value", &Slider::_value);
        t.Field("direction", &Slider::direction);
        t.Field("fillRect", &Slider::fillRect);
        t.Field("handleRect", &Slider::handleRect);
        t.Field("onValueChanged", &Slider::onValueChanged);
    }

    Direction direction = Direction::LeftToRight;
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    AuthoredEvent<float> onValueChanged;

    float minValue() const { return _minValue; }
    float maxValue() const { return _maxValue; }
    bool wholeNumbers() const { return _wholeNumbers; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool v);

    // The stored value, clamped (and rounded) now even if authored outside the range.
    float value() const { return Constrain(_value); }
    // Clamps, rounds when whole numbers, and raises onValueChanged when the value changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void Awake() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

private:
    float Constrain(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(glm::vec2 screenPoint);

    float _minValue = 0.f;
    float _maxValue = 1.f;
    bool _wholeNumbers = false;
    float _value = 0.f;
};

template <>
struct EnumNames<Slider::Direction> {
    static constexpr std::pair<const char*, Slider::Direction> entries[] = {
        {"LeftToRight", Slider::Direction::LeftToRight},
        {"RightToLeft", Slider::Direction::RightToLeft},
        {"BottomToTop", Slider::Direction::BottomToTop},
        {"TopToBottom", Slider::Direction::TopToBottom}};
};

}  // namespace engine
