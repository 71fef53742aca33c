#pragma once
// A headless world with an overlay canvas filling a 720 x 1280 screen, an event system and a
// scripted pointer; helpers to build rect nodes and step frames.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterUiTypes();
        engine::Screen::SetSize(720, 1280);
        pointer = &engine::Input::Install<engine::ScriptedInputBackend>();
        canvas = MakeCanvas("Canvas", 0);
        events = engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    }
    void TearDown() override { engine::Statics::ResetAll(); }

    engine::Canvas* MakeCanvas(const char* name, int order) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->AddComponent<engine::RectTransform>();
        auto* c = go->AddComponent<engine::Canvas>();
        c->sortingOrder = order;
        c->UpdateLayout();
        return c;
    }

    // A rect node centred at `center` (screen pixels while its parent is the canvas) of `size`.
    engine::GameObject* Node(const char* name, engine::Component* parent, glm::vec2 center,
                             glm::vec2 size) {
        engine::GameObject* go = engine::GameObject::Create(name, parent->transform());
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetSizeDelta(size);
        // The canvas root's rect starts at -screen/2 in its own space.
        rt->SetAnchoredPosition(center);
        return go;
    }
    engine::Image* ImageNode(const char* name, engine::Component* parent, glm::vec2 center,
                             glm::vec2 size) {
        return Node(name, parent, center, size)->AddComponent<engine::Image>();
    }

    void Frame() { world.Step(1.f / 60); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Press in one frame, release in the next.
    void Tap(glm::vec2 p) {
        pointer->Tap(p);
        Frames(2);
    }

    engine::World world;
    engine::ScriptedInputBackend* pointer = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::EventSystem* events = nullptr;
};
