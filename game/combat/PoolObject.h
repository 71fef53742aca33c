#pragma once
// The authored definition of one pool, placed on a template among the loadable resources. The
// pooler clones the object that carries `objectToPool`; the clones lose this definition.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "game/combat/ExpandType.h"

namespace game::G_Pooler {

class PoolObject : public engine::Behaviour {
    SPARK_OBJECT(PoolObject, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<PoolObject>& t) {
        t.Field("poolTag", &PoolObject::poolTag);
        t.Field("objectToPool", &PoolObject::objectToPool);
        t.Field("amountToPool", &PoolObject::amountToPool);
        t.Field("expandType", &PoolObject::expandType);
    }

public:
    std::string poolTag;
    // The component handed out; its kind is the kind of every object of the pool.
    engine::Handle<engine::Component> objectToPool;
    int32_t amountToPool = 0;
    ExpandType expandType = ExpandType::None;
};

}  // namespace game::G_Pooler
