/*
 * Both contact callbacks work out a contact point and pass it to HitReceiver, which builds the
 * AttackData and applies it. HitReceiver is static, so obstacles of other classes can deal the
 * same hit.
 */
#include "game/track/ObstacleBase.h"

#include "game/combat/IDamageable.h"

namespace game {

void ObstacleBase::HitReceiver(engine::GameObject* owner, engine::GameObject& target, float damage,
                               const glm::vec3& point) {
    auto* receiver = target.GetComponent<IDamageable>();
    if (!receiver) return;
    receiver->ApplyDamage(AttackData(engine::Handle<engine::GameObject>(owner),
                                     engine::Handle<IDamageable>(receiver), damage, point,
                                     AttackData::DamageType::Collision));
}

void ObstacleBase::OnTriggerEnter(engine::Collider& other) {
    // A trigger entry supplies no contact point, so the point on the other collider nearest this
    // obstacle's position is used.
    HitReceiver(gameObject(), *other.gameObject(), collisionDamage,
                other.ClosestPoint(transform()->position()));
}

void ObstacleBase::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* target = collision.gameObject();
    // GetContact(0) needs at least one contact.
    if (!target || collision.contactCount == 0) return;
    HitReceiver(gameObject(), *target, collisionDamage, collision.GetContact(0).point);
}

}  // namespace game
