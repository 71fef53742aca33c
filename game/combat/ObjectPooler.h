#pragma once
// The process-wide object pool: inactive clones of every pool definition, made when the game
// scene starts and handed out by key. An object counts as free while it is inactive in the
// hierarchy; users give it back simply by deactivating it. An effect handed out as a particle
// system goes back by itself when it has finished playing, so a pool of effects that nobody
// switches off stays as large as it was built.
//
// No pool holds more than kMaxPoolSize objects: a definition asking for more is refused at
// start-up (ContentRules), a pool made in code is filled up to the cap, and an Expand pool that
// has reached it recycles its oldest object as UseLast does. Building a pool takes time in
// proportion to its size: each clone is made at a parking place of its own, far below the
// track, so its collider never lands on the pile of clones made before it.
#include <glm/vec3.hpp>
#include <string>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/combat/ObjectPoolItem.h"

namespace game::G_Pooler {

class ObjectPooler : public engine::Behaviour {
    SPARK_OBJECT(ObjectPooler, engine::Behaviour)

public:
    static constexpr int32_t kMaxPoolSize = 1024;

    void Awake() override;

    // Rebuilds every pool from the definitions found among the resources.
    static void ResetPoolObjects(bool destroyOldObjects);
    // Registers one pool (or adds to the pool already under its tag) and fills it with
    // `amountToPool` inactive clones (up to kMaxPoolSize in all); `kind` is the component taken
    // from each clone.
    static void CreatePoolObject(ObjectPoolItem<engine::Component> newPoolItem,
                                 const engine::TypeInfo& kind);
    template <class T>
    static void CreatePoolObject(const ObjectPoolItem<T>& newPoolItem,
                                 const engine::TypeInfo& kind) {
        ObjectPoolItem<engine::Component> item;
        item.tag = newPoolItem.tag;
        item.objectToPool = newPoolItem.objectToPool;
        item.amountToPool = newPoolItem.amountToPool;
        item.expandType = newPoolItem.expandType;
        CreatePoolObject(std::move(item), kind);
    }

    // Takes an object, activates it and places it at the world pose (Euler degrees). Null when
    // the pool is exhausted and gives nothing. std::out_of_range naming "tag" for an unknown key.
    template <class T>
    static T* GetPoolObject(const std::string& tag, const glm::vec3& spawnPosition,
                            const glm::vec3& eulerAngles) {
        return dynamic_cast<T*>(Take(tag, spawnPosition, eulerAngles));
    }
    // As above, then parented to `attachTransform` keeping the world pose.
    template <class T>
    static T* GetPoolObject(const std::string& tag, const glm::vec3& spawnPosition,
                            const glm::vec3& eulerAngles, engine::Transform* attachTransform) {
        engine::Component* c = Take(tag, spawnPosition, eulerAngles);
        if (c) c->transform()->SetParent(attachTransform, true);
        return dynamic_cast<T*>(c);
    }
    template <class T>
    static T* GetPoolObject(const std::string& tag, engine::Transform* attachTransform) {
        return GetPoolObject<T>(tag, glm::vec3(0), glm::vec3(0), attachTransform);
    }

    static void AddPool(engine::GameObject* addedObject);
    static void AddPool(engine::Component* addedObject);
    // Gives the object back after `delay` scaled seconds (unless it is gone by then).
    static engine::RoutineHandle AddPoolWithDelay(engine::GameObject* selectedObject, float delay);
    static void StopAddPool(engine::RoutineHandle& routine);

    // The table, for inspection.
    static const std::unordered_map<std::string, ObjectPoolItem<engine::Component>>& pools() {
        return poolList;
    }
    static ObjectPooler* instance() { return _instance.get(); }

private:
    friend void ResetPoolerStatics();
    static engine::Component* Take(const std::string& tag, const glm::vec3& spawnPosition,
                                   const glm::vec3& eulerAngles);
    static engine::Component* SpawnPoolObject(ObjectPoolItem<engine::Component>& pool,
                                              const engine::Component& source,
                                              const engine::TypeInfo& kind);
    static engine::Component* Recycle(ObjectPoolItem<engine::Component>& pool);
    engine::Routine DisableWithDelay(engine::Handle<engine::GameObject> selectedObject,
                                     float delay);

    static engine::Handle<ObjectPooler> _instance;
    static std::unordered_map<std::string, ObjectPoolItem<engine::Component>> poolList;
    static int _parked;  // clones made so far, each at its own parking place
};

}  // namespace game::G_Pooler
