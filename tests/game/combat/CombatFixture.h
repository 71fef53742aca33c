#pragma once
// A headless world with the physics, render and game types registered, and helpers to make
// objects in it.
#include <string>

#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "game/player/PlayerCombatTypes.h"
#include "tests/support/WorldFixture.h"

namespace combattest {

class CombatFixture : public testsupport::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::RegisterPhysicsTypes();
        engine::RegisterRenderTypes();
        game::RegisterPlayerCombatTypes();
        // The game's own layer table (Player, PlayerBullet, Collectable...).
        engine::AssetDatabase::Get().LoadProjectSettings();
    }
    engine::GameObject* Object(const std::string& name, glm::vec3 position = glm::vec3(0)) {
        engine::GameObject* go = world->CreateObject(name);
        go->transform()->SetPosition(position);
        return go;
    }
};

}  // namespace combattest
