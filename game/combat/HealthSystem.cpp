#include "game/combat/HealthSystem.h"

namespace game {

void HealthSystem::Awake() {
    currentHealth = maxHealth;
}

void HealthSystem::SetMaxHealth(float newHealth) {
    maxHealth = newHealth;
    currentHealth = newHealth;
}

void HealthSystem::AddHealth(float addedHealth) {
    const float sum = currentHealth + addedHealth;
    currentHealth = sum < maxHealth ? sum : maxHealth;
    // Listeners hear what was asked for, not what was actually gained.
    OnHealed.Invoke(addedHealth);
}

void HealthSystem::ApplyDamage(AttackData attackData) {
    if (isDeath) return;
    currentHealth -= attackData.Damage;
    if (currentHealth > 0) {
        OnTakeDamage.Invoke(attackData);
        return;
    }
    // Dead before anyone hears of it, so a listener that hits again is ignored.
    isDeath = true;
    OnDeath.Invoke(attackData);
}

}  // namespace game
