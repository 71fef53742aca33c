#include "game/player/PlayerCombatTypes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"

#include "game/combat/BulletController.h"
#include "game/combat/DamagePopup.h"
#include "game/combat/DamagePopup3D.h"
#include "game/combat/DamagePopupUI.h"
#include "game/combat/ElectricBallWeaponController.h"
#include "game/combat/HealthSystem.h"
#include "game/combat/ObjectPooler.h"
#include "game/combat/PoolObject.h"
#include "game/combat/WeaponHandler.h"
#include "game/combat/WeaponWithBulletController.h"
#include "game/common/ClearTrailRendererWhenDisable.h"
#include "game/common/HitFlash.h"
#include "game/common/Rotator.h"
#include "game/player/ElectricCharacterController.h"
#include "game/player/InputHandler.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerLinearMovement.h"
#include "game/player/PlayerStateTransition.h"
#include "game/player/WinCelebration.h"

namespace game {

void RegisterPlayerCombatTypes() {
    // The squad's forms carry animators: its template loads wherever these types are known.
    engine::Animator::StaticType();
    engine::AnimatorController::StaticType();
    engine::AnimationClip::StaticType();
    // The squad's ball spins and trails arcs, and the bullets trail too: the same goes for the
    // small scene behaviours they carry.
    Rotator::StaticType();
    ClearTrailRendererWhenDisable::StaticType();
    HealthSystem::StaticType();
    WeaponHandler::StaticType();
    G_Pooler::PoolObject::StaticType();
    G_Pooler::ObjectPooler::StaticType();
    WeaponWithBulletController::StaticType();
    ElectricBallWeaponController::StaticType();
    BulletController::StaticType();
    DamagePopup3D::StaticType();
    DamagePopup::StaticType();
    DamagePopupUI::StaticType();
    InputHandler::StaticType();
    PlayerLinearMovement::StaticType();
    PlayerStateTransition::StaticType();
    ElectricCharacterController::StaticType();
    HitFlash::StaticType();
    PlayerController::StaticType();
    WinCelebration::StaticType();
}

}  // namespace game
