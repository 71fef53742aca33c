/*
 * Keeps a number within a range, shows it by moving the anchors of a fill and a handle, and sets
 * it from the pointer. Every change of value, range or rounding goes through Set, which
 * constrains, redraws and then raises the event if asked. Pointer input becomes a fraction along
 * the slider's axis and takes the same path.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

float Slider::Constrain(float v) const {
    // The limits may be given in either order; std::clamp requires the lower one first.
    const float lo = std::min(_minValue, _maxValue), hi = std::max(_minValue, _maxValue);
    v = std::clamp(v, lo, hi);
    if (_wholeNumbers) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    const float before = value();
    _value = Constrain(v);
    // The visuals are updated before the event, so listeners find the fill and handle already in
    // place.
    UpdateVisuals();
    if (notify && _value != before) onValueChanged.Invoke(_value);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::SetMinValue(float v) {
    _minValue = v;
    Set(_value, true);
}

void Slider::SetMaxValue(float v) {
    _maxValue = v;
    Set(_value, true);
}

void Slider::SetWholeNumbers(bool v) {
    _wholeNumbers = v;
    Set(_value, true);
}

float Slider::normalizedValue() const {
    // Avoids dividing by zero for an empty range. A reversed range works because both signs
    // cancel: min 10, max 0 and value 2.5 give -7.5 / -10 = 0.75.
    if (_maxValue == _minValue) return 0.f;
    return std::clamp((value() - _minValue) / (_maxValue - _minValue), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(_minValue + (_maxValue - _minValue) * std::clamp(t, 0.f, 1.f));
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool vertical =
        direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reversed =
        direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    // Just this axis is changed, leaving the anchors across the slider as authored. At t 0.3
    // reversed, the fill spans 0.7 to 1 and the handle sits at 0.7.
    const int axis = vertical ? 1 : 0;
    if (RectTransform* fill = fillRect.get()) {
        glm::vec2 lo = fill->anchorMin(), hi = fill->anchorMax();
        lo[axis] = reversed ? 1.f - t : 0.f;
        hi[axis] = reversed ? 1.f : t;
        fill->SetAnchorMin(lo);
        fill->SetAnchorMax(hi);
    }
    if (RectTransform* handle = handleRect.get()) {
        glm::vec2 lo = handle->anchorMin(), hi = handle->anchorMax();
        lo[axis] = hi[axis] = reversed ? 1.f - t : t;
        handle->SetAnchorMin(lo);
        handle->SetAnchorMax(hi);
    }
}

void Slider::SetFromPointer(glm::vec2 screenPoint) {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const auto corners = rt->GetWorldCorners();  // bl, tl, tr, br
    const bool vertical =
        direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const glm::vec2 origin(corners[0]);
    const glm::vec2 axis =
        vertical ? glm::vec2(corners[1]) - origin : glm::vec2(corners[3]) - origin;
    const float len2 = axis.x * axis.x + axis.y * axis.y;
    if (len2 <= 0) return;
    // Projects the pointer onto the slider's edge, so rotation and scale are covered and movement
    // across it has no effect. With an edge from (0, 0) to (200, 0), a pointer at x 50 gives 50 *
    // 200 / 40000 = 0.25, or 0.75 when reversed.
    float t = ((screenPoint.x - origin.x) * axis.x + (screenPoint.y - origin.y) * axis.y) / len2;
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1.f - t;
    SetNormalizedValue(t);
}

void Slider::Awake() {
    Selectable::Awake();
    // Brings a loaded value into range without raising the event.
    _value = Constrain(_value);
    UpdateVisuals();
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

}  // namespace engine
