/*
 * Ends a proxy's life by having the world that holds its Bullet object, taking part or parked,
 * release it.
 */
#include "engine/physics/PhysicsProxy.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

PhysicsProxy::PhysicsProxy() = default;

PhysicsProxy::~PhysicsProxy() {
    if (_bulletWorld) _bulletWorld->Release(*this);
}

}  // namespace engine
