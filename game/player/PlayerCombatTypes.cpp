#include "game/player/PlayerCombatTypes.h"

#include "game/combat/HealthSystem.h"
#include "game/combat/ObjectPooler.h"
#include "game/combat/PoolObject.h"
#include "game/combat/WeaponHandler.h"
#include "game/player/InputHandler.h"
#include "game/player/PlayerLinearMovement.h"
#include "game/track/DoorController.h"

namespace game {

void RegisterPlayerCombatTypes() {
    HealthSystem::StaticType();
    WeaponHandler::StaticType();
    G_Pooler::PoolObject::StaticType();
    G_Pooler::ObjectPooler::StaticType();
    InputHandler::StaticType();
    PlayerLinearMovement::StaticType();
}

}  // namespace game
