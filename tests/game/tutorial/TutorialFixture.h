#pragma once
// A headless world with the UI, physics, render and tutorial types, a fresh in-memory save, a
// scripted pointer and keyboard, a full-screen overlay canvas with an event system, and a probe
// section that logs its calls with the frame they came in.
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialSectionGroup.h"
#include "game/tutorial/TutorialTypes.h"
#include "tests/support/WorldFixture.h"

namespace tutorialtest {

// Ends once it has been ticked ticksToEnd times (0: finished before its first tick).
class ProbeSection : public game::TutorialSection {
    SPARK_OBJECT(ProbeSection, game::TutorialSection)
    static void Reflect(engine::TypeBuilder<ProbeSection>& t) {
        t.Field("label", &ProbeSection::label);
        t.Field("ticksToEnd", &ProbeSection::ticksToEnd);
    }
    std::string label;
    int ticksToEnd = 1;
    int ticks = 0;

    bool EndCheck() override { return ticks >= ticksToEnd; }
    void OnTutorialStart() override { testsupport::Trace::Add(label, "start"); }
    void OnTutorialEnded() override { testsupport::Trace::Add(label, "end"); }
    void Tick() override {
        ++ticks;
        testsupport::Trace::Add(label, "tick");
    }
};

class TutorialFixture : public testsupport::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::RegisterUiTypes();
        engine::RegisterPhysicsTypes();
        engine::RegisterRenderTypes();
        game::RegisterTutorialTypes();
        ProbeSection::StaticType();
        engine::PlayerPrefs::OpenInMemory();
        engine::Screen::SetSize(720, 1280);
        input = &engine::Input::Install<engine::ScriptedInputBackend>();
        canvas = MakeCanvas("GameCanvas", 0);
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    }

    engine::Canvas* MakeCanvas(const std::string& name, int order) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->AddComponent<engine::RectTransform>();
        auto* c = go->AddComponent<engine::Canvas>();
        c->sortingOrder = order;
        c->UpdateLayout();
        return c;
    }

    // A rect node centred on a screen point, under the game canvas unless told otherwise.
    engine::RectTransform* Node(const std::string& name, glm::vec2 center, glm::vec2 size,
                                engine::Transform* parent = nullptr) {
        engine::GameObject* go =
            engine::GameObject::Create(name, parent ? parent : canvas->transform());
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(center);
        return rt;
    }
    engine::Button* MakeButton(const std::string& name, glm::vec2 center,
                               glm::vec2 size = {200, 80}) {
        engine::RectTransform* rt = Node(name, center, size);
        auto* image = rt->gameObject()->AddComponent<engine::Image>();
        auto* button = rt->gameObject()->AddComponent<engine::Button>();
        button->targetGraphic = image;
        return button;
    }

    // The manager with its overlay, from the template the game scene uses.
    game::TutorialManager* SpawnManager() {
        engine::GameObject* tpl =
            engine::AssetDatabase::Get().LoadTemplate("data/tutorial/TutorialManager.json");
        return engine::Instantiate(tpl)->GetComponent<game::TutorialManager>();
    }

    ProbeSection* Probe(const std::string& label, int ticksToEnd) {
        auto* p = static_cast<ProbeSection*>(world->CreateAsset(ProbeSection::StaticType()));
        p->label = label;
        p->ticksToEnd = ticksToEnd;
        return p;
    }
    // A named group of probes labelled name.0, name.1, ... ending after the given tick counts.
    game::TutorialSectionGroup* ProbeGroup(const std::string& name,
                                           const std::vector<int>& ticksToEnd) {
        game::TutorialSectionGroup* g = game::TutorialSectionGroup::New();
        g->GroupName = name;
        for (size_t i = 0; i < ticksToEnd.size(); ++i)
            g->Add(Probe(name + "." + std::to_string(i), ticksToEnd[i]));
        return g;
    }

    std::vector<std::string> TraceLines() const { return testsupport::Trace::Lines(); }

    engine::ScriptedInputBackend* input = nullptr;
    engine::Canvas* canvas = nullptr;
};

}  // namespace tutorialtest
