#include "game/combat/ObjectPooler.h"

#include <algorithm>
#include <stdexcept>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/PoolObject.h"

namespace game::G_Pooler {

engine::Handle<ObjectPooler> ObjectPooler::_instance;
std::unordered_map<std::string, ObjectPoolItem<engine::Component>> ObjectPooler::poolList;
int ObjectPooler::_parked = 0;

void ResetPoolerStatics() {
    ObjectPooler::_instance.Reset();
    ObjectPooler::poolList.clear();
    ObjectPooler::_parked = 0;
}

namespace {
// Free clones wait far below the track, each at a place of its own on a grid 8 units apart: a
// collider joining the physics world where others already sit would be tested against each of
// them. The places are taken in a scattered order (the index times an odd constant, modulo the
// 65,536 places), which keeps the broadphase's tree shallow: filled row by row it would grow
// into a list.
glm::vec3 ParkingPlace(int n) {
    constexpr uint32_t kSide = 256;
    constexpr float kSpacing = 8.f;
    const uint32_t place = (static_cast<uint32_t>(n) * 2654435761u) % (kSide * kSide);
    return {static_cast<float>(place % kSide) * kSpacing, -10000.f,
            static_cast<float>(place / kSide) * kSpacing};
}
}  // namespace
SPARK_STATIC_RESET(ObjectPooler_Reset) {
    ResetPoolerStatics();
}

void ObjectPooler::Awake() {
    _instance = engine::Handle<ObjectPooler>(this);
    ResetPoolObjects(false);
}

void ObjectPooler::ResetPoolObjects(bool destroyOldObjects) {
    if (destroyOldObjects) {
        for (auto& [tag, pool] : poolList) {
            for (const auto& h : pool.poolObjects) {
                if (engine::Component* c = h.get()) engine::Destroy(c->gameObject());
            }
        }
    }
    poolList.clear();
    for (PoolObject* def : engine::AssetDatabase::Get().LoadAll<PoolObject>()) {
        engine::Component* source = def->objectToPool.get();
        if (!source) continue;  // a definition without a template has nothing to clone
        ObjectPoolItem<engine::Component> item;
        item.tag = def->poolTag;
        item.objectToPool = def->objectToPool;
        item.amountToPool = def->amountToPool;
        item.expandType = def->expandType;
        CreatePoolObject(std::move(item), source->GetType());
    }
    // Nothing to collect: clones are owned by the scene and freed with it.
}

void ObjectPooler::CreatePoolObject(ObjectPoolItem<engine::Component> newPoolItem,
                                    const engine::TypeInfo& kind) {
    const std::string tag = newPoolItem.tag;
    const engine::Handle<engine::Component> source = newPoolItem.objectToPool;
    const int amount = newPoolItem.amountToPool;
    auto it = poolList.find(tag);
    if (it == poolList.end()) {
        newPoolItem.poolObjects.clear();
        newPoolItem.poolObjects.reserve(amount > 0 ? amount : 0);
        it = poolList.emplace(tag, std::move(newPoolItem)).first;
    }
    // A second definition under a known tag adds clones of its own template to that pool.
    if (!source) return;
    const int room = kMaxPoolSize - static_cast<int>(it->second.poolObjects.size());
    if (amount > room) {
        engine::Log::Warning("pool \"{}\": {} objects asked for, {} made (at most {} a pool)", tag,
                             amount, std::max(room, 0), kMaxPoolSize);
    }
    for (int i = 0; i < std::min(amount, room); ++i) {
        if (engine::Component* c = SpawnPoolObject(it->second, *source, kind)) {
            c->gameObject()->SetActive(false);
        }
    }
}

engine::Component* ObjectPooler::SpawnPoolObject(ObjectPoolItem<engine::Component>& pool,
                                                 const engine::Component& source,
                                                 const engine::TypeInfo& kind) {
    const glm::vec3 place = ParkingPlace(_parked++);
    const glm::quat rotation = source.transform()->rotation();
    engine::GameObject* clone =
        engine::World::Current().Instantiate(source.gameObject(), nullptr, &place, &rotation);
    clone->SetName(pool.tag);
    engine::Component* picked = nullptr;
    for (engine::Component* c : clone->components()) {
        if (c->GetType().IsA(kind)) {
            picked = c;
            break;
        }
    }
    if (picked) pool.poolObjects.push_back(engine::Handle<engine::Component>(picked));
    // An effect nobody switches off goes back to the pool once it has played.
    if (auto* effect = dynamic_cast<engine::ParticleSystem*>(picked)) {
        const engine::Handle<engine::GameObject> object(clone);
        effect->finished.Add(effect, [object] {
            if (object) object->SetActive(false);
        });
    }
    // Clones carry no definition: a clone found among resources must not define a pool again.
    for (engine::Component* c : clone->components()) {
        if (dynamic_cast<PoolObject*>(c)) engine::Destroy(c);
    }
    return picked;
}

engine::Component* ObjectPooler::Take(const std::string& tag, const glm::vec3& spawnPosition,
                                      const glm::vec3& eulerAngles) {
    auto it = poolList.find(tag);
    if (it == poolList.end()) throw std::out_of_range("tag: no pool named \"" + tag + "\"");
    ObjectPoolItem<engine::Component>& pool = it->second;

    engine::Component* obj = nullptr;
    for (const auto& h : pool.poolObjects) {
        engine::Component* c = h.get();
        if (c && !c->IsDestroyMarked() && !c->gameObject()->activeInHierarchy()) {
            obj = c;
            break;
        }
    }
    if (!obj) {
        switch (pool.expandType) {
            case ExpandType::None:
                return nullptr;
            case ExpandType::UseLast:
                obj = Recycle(pool);
                break;
            case ExpandType::Expand: {
                engine::Component* source = pool.objectToPool.get();
                if (!source) return nullptr;
                obj = static_cast<int>(pool.poolObjects.size()) < kMaxPoolSize
                          ? SpawnPoolObject(pool, *source, source->GetType())
                          : Recycle(pool);
                break;
            }
            default:
                throw std::out_of_range("expandType: " +
                                        std::to_string(static_cast<int>(pool.expandType)));
        }
        if (!obj) return nullptr;
    }
    obj->gameObject()->SetActive(true);
    obj->transform()->SetPositionAndRotation(spawnPosition, engine::EulerToQuat(eulerAngles));
    return obj;
}

// The object at the head of the list, busy or not, moved to the tail: oldest first.
engine::Component* ObjectPooler::Recycle(ObjectPoolItem<engine::Component>& pool) {
    if (pool.poolObjects.empty()) return nullptr;
    const engine::Handle<engine::Component> head = pool.poolObjects.front();
    pool.poolObjects.erase(pool.poolObjects.begin());
    pool.poolObjects.push_back(head);
    return head.get();
}

void ObjectPooler::AddPool(engine::GameObject* addedObject) {
    if (addedObject) addedObject->SetActive(false);
}

void ObjectPooler::AddPool(engine::Component* addedObject) {
    if (addedObject) AddPool(addedObject->gameObject());
}

engine::RoutineHandle ObjectPooler::AddPoolWithDelay(engine::GameObject* selectedObject,
                                                     float delay) {
    ObjectPooler* host = _instance.get();
    if (!host) return {};
    return host->StartCoroutine(
        host->DisableWithDelay(engine::Handle<engine::GameObject>(selectedObject), delay));
}

void ObjectPooler::StopAddPool(engine::RoutineHandle& routine) {
    if (ObjectPooler* host = _instance.get()) host->StopCoroutine(routine);
}

engine::Routine ObjectPooler::DisableWithDelay(engine::Handle<engine::GameObject> selectedObject,
                                               float delay) {
    co_await engine::WaitSeconds{delay};
    if (engine::GameObject* go = selectedObject.get()) go->SetActive(false);
}

}  // namespace game::G_Pooler
