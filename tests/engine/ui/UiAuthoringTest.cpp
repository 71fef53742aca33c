/*
 * Loads UI templates from JSON and checks what reaches the components. The first test reads a
 * popup through TemplateFromJson, clones it with Instantiate, compares the clone's fields with the
 * authored ones, and then taps its button through a scripted pointer to see whose method runs. The
 * second feeds in an unknown enum name and inspects the DataError. SetUp must register the types
 * first, since the JSON names components by string.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTypes.h"
#include "tests/support/WorldFixture.h"

namespace {

// Target for the button's onClick entry. Close is registered under the name that the JSON uses,
// and the counter tells afterwards which instance, template or clone, received the call.
class PopupCloser : public engine::Behaviour {
    SPARK_OBJECT(PopupCloser, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<PopupCloser>& t) {
        t.Method("Close", &PopupCloser::Close);
    }
    void Close() { ++closed; }
    int closed = 0;
};

class UiAuthoringTest : public testsupport::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::RegisterUiTypes();
        PopupCloser::StaticType();
    }
};

constexpr const char* kPopup = R"({
  "name": "Popup",
  "components": [
    {"type": "RectTransform"},
    {"type": "Canvas", "fields": {"sortingOrder": 3}},
    {"type": "CanvasGroup", "fields": {"alpha": 0.5}},
    {"type": "PopupCloser"}
  ],
  "children": [
    {"name": "Bar", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0],
                                           "pivot": [0.5, 0], "sizeDelta": [0, 20]}},
      {"type": "Image", "fields": {"type": "Filled", "fillMethod": "Vertical", "fillAmount": 0.25,
                                   "color": "#FF0000"}}]},
    {"name": "Close", "components": [
      {"type": "RectTransform", "fields": {"anchoredPosition": [100, 200], "sizeDelta": [50, 50]}},
      {"type": "Image"},
      {"type": "Button", "fields": {
        "transition": "SpriteSwap", "colors": {"pressedColor": [0.5, 0.5, 0.5]},
        "onClick": [{"target": {"ref": ".", "component": "PopupCloser"}, "method": "Close"}]}}]},
    {"name": "Switch", "components": [
      {"type": "RectTransform"}, {"type": "Image"},
      {"type": "Toggle", "fields": {"isOn": true, "transition": "ColorTint"}}]},
    {"name": "Label", "components": [
      {"type": "RectTransform"},
      {"type": "Text", "fields": {"text": "<sprite=0> 5", "alignment": "Center", "fontSize": 48}}]},
    {"name": "Voltage", "components": [
      {"type": "RectTransform"},
      {"type": "Slider", "fields": {"minValue": 0, "maxValue": 20, "value": 30}}]}
  ]
})";

TEST_F(UiAuthoringTest, WidgetsBindFromJsonAndClonesCallTheirOwnTargets) {
    engine::GameObject* tmpl = TemplateFromJson(kPopup, "templates/Popup.json");
    engine::GameObject* popup = engine::Instantiate(tmpl);
    // The name must belong to a child of the popup, because the result of Find is used without a
    // check.
    auto find = [&](const char* n) { return popup->transform()->Find(n)->gameObject(); };

    EXPECT_EQ(popup->GetComponent<engine::Canvas>()->sortingOrder, 3);
    EXPECT_FLOAT_EQ(popup->GetComponent<engine::CanvasGroup>()->alpha, 0.5f);
    auto* bar = find("Bar")->GetComponent<engine::Image>();
    EXPECT_EQ(bar->type, engine::Image::Type::Filled);
    EXPECT_EQ(bar->fillMethod, engine::Image::FillMethod::Vertical);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.25f);
    // The authored colour "#FF0000" gives no alpha of its own; the 0.5 comes from the CanvasGroup
    // on the popup's root, so this also checks that a group reaches its children.
    EXPECT_FLOAT_EQ(bar->DrawColor().a, 0.5f);
    // Horizontal anchors from 0 to 1 with a size delta of 0 take the parent's whole width, 720.
    // Both vertical anchors are 0, so the height is just the delta, 20.
    EXPECT_EQ(bar->rectTransform()->rect().size(), glm::vec2(720, 20));
    EXPECT_TRUE(find("Switch")->GetComponent<engine::Toggle>()->isOn());
    // The JSON asks for 30 with a maximum of 20, so the loaded value must be clamped.
    EXPECT_FLOAT_EQ(find("Voltage")->GetComponent<engine::Slider>()->value(), 20.f);
    auto* label = find("Label")->GetComponent<engine::Text>();
    EXPECT_EQ(label->alignment, engine::Text::Alignment::Center);
    // The text "<sprite=0> 5" parses into a sprite run and the text run " 5".
    EXPECT_EQ(label->runs().size(), 2u);
    auto* close = find("Close")->GetComponent<engine::Button>();
    EXPECT_EQ(close->transition, engine::Selectable::Transition::SpriteSwap);
    EXPECT_EQ(close->colors.pressedColor, engine::Color(0.5f, 0.5f, 0.5f));

    // A tap on the clone's close button reaches the clone's closer, not the template's.
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    auto& pointer = engine::Input::Install<engine::ScriptedInputBackend>();
    const glm::vec2 at(close->transform()->position());
    pointer.Tap(at);
    // A tap presses in one frame and releases in the next, so the click needs two steps to arrive.
    Step(2);
    EXPECT_EQ(popup->GetComponent<PopupCloser>()->closed, 1);
    EXPECT_EQ(tmpl->GetComponent<PopupCloser>()->closed, 0);
}

TEST_F(UiAuthoringTest, BadEnumNameNamesTheField) {
    try {
        TemplateFromJson(R"({"name": "Bad", "components": [{"type": "RectTransform"},
            {"type": "Image", "fields": {"fillMethod": "Diagonal"}}]})",
                         "templates/Bad.json");
        // Reached only when loading did not throw, which would otherwise let the test pass without
        // checking anything.
        FAIL() << "expected a DataError";
    } catch (const engine::DataError& e) {
        EXPECT_EQ(e.file, "templates/Bad.json");
        // Only the field's name is looked for, so the rest of the path may change its format; the
        // full path is printed on failure.
        EXPECT_NE(e.path.find("fillMethod"), std::string::npos) << e.path;
    }
}

}  // namespace
