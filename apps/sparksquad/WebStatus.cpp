/*
 * Publishes the running game to the page through small JavaScript functions that write into
 * window.sparkSquad, which must exist before a WebStatus is made. State changes go out as they
 * happen, through a GameWatch subscription held for the object's lifetime; the other values go out
 * in AfterFrame, which keeps its totals between calls. UiRects shares none of that: it is static
 * and searches the current world afresh on each request.
 */
#include "apps/sparksquad/WebStatus.h"

#include <emscripten.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/PublisherSdk.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/DesktopApp.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameState.h"
#include "game/flow/GameWatch.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerStats.h"
#include "game/player/PlayerController.h"

namespace sparksquad {

namespace {

// JavaScript inside: clang-format would take it for C++.
// clang-format off

// A state's first arrival is kept with its time since the page began loading (ms), so the
// time to the menu can be read however late one looks.
EM_JS(void, StatusState, (const char* state), {
    const status = window.sparkSquad;
    const name = UTF8ToString(state);
    status.state = name;
    if (!(name in status.reached)) status.reached[name] = performance.now();
});

// The page's hook is optional; without it just the time is kept. AfterFrame calls this once per
// WebStatus, so a fresh start replaces the time with that of the new run's first frame.
EM_JS(void, StatusFirstFrame, (), {
    window.sparkSquad.firstFrameMs = performance.now();
    if (Module.sparkSquadFirstFrame) Module.sparkSquadFirstFrame();
});

// The yes/no values cross as ints and become booleans again here. Without a squad squadX is null,
// which a reader can tell from a squad standing at 0.
EM_JS(void, StatusFrame, (int frames, double workMs, double money, int level, int hasSquad,
                          double squadX, int pointerHeld, int consoleOpen), {
    const status = window.sparkSquad;
    status.frames = frames;
    status.workMs = workMs;
    status.money = money;
    status.level = level;
    status.squadX = hasSquad ? squadX : null;
    status.pointerHeld = pointerHeld !== 0;
    status.consoleOpen = consoleOpen !== 0;
});

EM_JS(void, StatusNotice, (const char* kind, int level), {
    window.sparkSquad.notices.push({event: UTF8ToString(kind), level: level});
});

// clang-format on

}  // namespace

WebStatus::WebStatus() {
    _stateChanged =
        game::GameWatch::StateChanged.Add(nullptr, [](game::GameState, game::GameState to) {
            StatusState(std::string(game::GameStateName(to)).c_str());
        });
    // The subscription reports changes only, so the state the game is already in is sent once by
    // hand.
    StatusState(std::string(game::GameStateName(game::GameManager::gameState)).c_str());
}

WebStatus::~WebStatus() {
    game::GameWatch::StateChanged.Remove(_stateChanged);
}

void WebStatus::AfterFrame(const engine::DesktopApp& app) {
    if (_firstFrame) {
        StatusFirstFrame();
        _firstFrame = false;
    }
    _workMs += app.lastWorkMs();
    const auto& notices = engine::PublisherSdk::Notices();
    // _noticesShown is the index of the next notice to send, so none goes out twice: with 3 sent
    // and 5 in the list, this sends indexes 3 and 4.
    for (; _noticesShown < notices.size(); ++_noticesShown) {
        const auto& n = notices[_noticesShown];
        StatusNotice(std::string(engine::PublisherSdk::KindName(n.kind)).c_str(), n.level);
    }
    const game::PlayerController* squad = game::PlayerController::Instance();
    StatusFrame(app.framesRun(), _workMs, game::PlayerStats::Money(),
                game::LevelManager::GameLevelIndex(), squad ? 1 : 0,
                squad ? squad->transform()->position().x : 0.0, engine::Input::PointerHeld(),
                app.console().initialised() && app.console().visible);
}

std::string WebStatus::UiRects(const std::string& path, glm::vec2 pixelScale) {
    std::vector<std::string> parts;
    std::stringstream split(path);
    for (std::string part; std::getline(split, part, '/');) parts.push_back(part);
    nlohmann::json out = nlohmann::json::array();
    engine::World* world = engine::World::FindCurrent();
    if (!world || parts.empty()) return out.dump();
    std::vector<engine::GameObject*> found;
    if (engine::GameObject* first = world->Find(parts[0])) found.push_back(first);
    // found holds the objects that match the path so far, and each further part replaces them with
    // their matching children. Siblings of the same name all match; an inactive child ends its
    // branch.
    for (size_t i = 1; i < parts.size(); ++i) {
        std::vector<engine::GameObject*> next;
        for (engine::GameObject* g : found) {
            for (engine::Transform* child : g->transform()->children()) {
                engine::GameObject* c = child->gameObject();
                if (c->activeInHierarchy() && (parts[i] == "*" || c->name() == parts[i]))
                    next.push_back(c);
            }
        }
        found = std::move(next);
    }
    const float screenHeight = static_cast<float>(engine::Screen::height());
    for (engine::GameObject* g : found) {
        auto* rt = g->GetComponent<engine::RectTransform>();
        if (!rt) continue;
        const auto corners = rt->GetWorldCorners();
        // Taking the extremes of all corners gives an upright bounding box, even for a turned or
        // mirrored rect.
        float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
        for (const auto& c : corners) {
            minX = std::min(minX, c.x);
            maxX = std::max(maxX, c.x);
            minY = std::min(minY, c.y);
            maxY = std::max(maxY, c.y);
        }
        // World y grows upwards and page y downwards, so the top edge is measured from the
        // screen's height: with height 1200, maxY 1100 and scale 2, y is (1200 - 1100) / 2 = 50.
        out.push_back({{"name", g->name()},
                       {"x", minX / pixelScale.x},
                       {"y", (screenHeight - maxY) / pixelScale.y},
                       {"width", (maxX - minX) / pixelScale.x},
                       {"height", (maxY - minY) / pixelScale.y}});
    }
    return out.dump();
}

}  // namespace sparksquad
