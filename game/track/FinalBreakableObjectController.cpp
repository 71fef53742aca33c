/*
 * Init must run before the prize can take hits: it looks up the health system and label, binds the
 * two handlers and applies the row's health. From then on HealthSystem events drive the prize,
 * with damage refreshing the label and death paying out and deactivating the object. A separate
 * path, OnTriggerEnter, ends the game when the player touches it.
 */
#include "game/track/FinalBreakableObjectController.h"

#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "game/combat/ObjectPooler.h"
#include "game/common/FunctionHelpers.h"
#include "game/common/SoundManager.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerController.h"
#include "game/track/TrackMoney.h"

namespace game {

void FinalBreakableObjectController::Init(BreakableObjectProperties breakableObjectProperties) {
    // A HealthSystem on this same object is required, while the label may sit on a child and may
    // be absent.
    _healthSystem = engine::Handle<HealthSystem>(GetComponent<HealthSystem>());
    _healthText =
        engine::Handle<engine::TextLabel>(GetComponentInChildren<engine::TextLabel>(true));
    _breakableObjectProperty = breakableObjectProperties;
    HealthSystem* health = _healthSystem.get();
    // Both events are emptied before binding, so a repeated Init does not stack handlers and pay
    // twice. Listeners added by others before Init are dropped as well.
    health->OnTakeDamage.Clear();
    health->OnTakeDamage.Add(this, &FinalBreakableObjectController::HealthSystem_OnTakeDamage);
    health->OnDeath.Clear();
    health->OnDeath.Add(this, &FinalBreakableObjectController::HealthSystem_OnDeath);
    // This comes last because it uses both handles set above.
    SetHealth(breakableObjectProperties.health);
}

void FinalBreakableObjectController::SetHealth(float health) {
    _healthSystem->SetMaxHealth(health);
    ShowHealth();
}

void FinalBreakableObjectController::ShowHealth() {
    if (engine::TextLabel* text = _healthText.get()) {
        text->SetText(FunctionHelpers::ToMoney(_healthSystem->currentHealth));
    }
}

void FinalBreakableObjectController::HealthSystem_OnTakeDamage(AttackData) {
    ShowHealth();
    engine::Transform* node = transform();
    engine::Tween::CompleteAll(node, false);
    engine::Tween::PunchScale(node, glm::vec3(0.1f), 0.4f, 10, 1.f);
    SoundManager::PlaySound(AudioResourceEnum::BulbFracture, 0.2f);
}

void FinalBreakableObjectController::HealthSystem_OnDeath(AttackData) {
    const glm::vec3 position = transform()->position();
    TrackMoney::Pay(_breakableObjectProperty.money, position);
    SoundManager::PlaySound(AudioResourceEnum::BulbBreak, 0.2f);
    // The burst is a pooled object of its own, placed two units above the prize, so it does not
    // depend on the prize that is deactivated next.
    G_Pooler::ObjectPooler::GetPoolObject<engine::ParticleSystem>(
        "BulbExplosion", position + glm::vec3(0, 2, 0), glm::vec3(0));
    gameObject()->SetActive(false);
}

void FinalBreakableObjectController::OnTriggerEnter(engine::Collider& other) {
    auto* player = other.gameObject()->GetComponent<PlayerController>();
    if (!player) return;
    player->Death();
    GameManager::EndGame(true);
}

}  // namespace game
