#pragma once
// Button: a click raises onClick — the authored calls first, then the listeners added in code.
// A button that is not interactable still takes the click (it is the nearest handler) and does
// nothing, so the tap does not fall through to whatever lies behind it.
#include "engine/core/AuthoredEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
    SPARK_OBJECT(Button, Selectable)
    static void Reflect(TypeBuilder<Button>& t) { t.Field("onClick", &Button::onClick); }

    AuthoredEvent<> onClick;

    void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace engine
