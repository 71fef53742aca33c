#pragma once
// The runtime: objects, lifecycle, the frame loop, time, routines, scenes, subsystems.
//
// Frame order (one Step):
//   1 Input       systems' OnInput (pointer sampled, UI pointer events dispatched)
//   2 Start       Start for components not yet started (the queue may grow while it drains)
//   3 Fixed       while the accumulated scaled time holds a fixed step (at most 8 a frame):
//                 FixedUpdate, then systems' OnFixedStep (physics step and contact callbacks)
//   4 Update
//   5 Routines    resumed
//   6 Tweens      systems' OnTweens
//   7 Animators   systems' OnAnimators (state-enter hooks fire here)
//   8 LateUpdate
//   9 Simulate    systems' OnSimulate (particles, trails)
//  10 Render      systems' OnRender (windowed only)
//  11 EndOfFrame  marked objects destroyed (OnDisable, then OnDestroy, then freed), then a
//                 pending scene load (old scene torn down before the new scene's first Awake)
//
// Lifecycle inside one clone call or scene load: pose and parent first, then objects visited
// parents before children, depth first, components in order, Awake then OnEnable per component;
// active-in-hierarchy is re-checked at each object's turn. Exceptions in callbacks are logged
// with the object's name and the rest goes on.
//
// Names of look-ups, everywhere in the engine and the game:
//   World::Current()          the world being run; throws when there is none
//   World::FindCurrent()      the same, or nullptr
//   X::Get()                  this world's system X (or the world's one X), made on first use;
//                             a reference, never null (World::GetSystem<X>() behind it)
//   X::Find()                 the same when it already exists, or nullptr; never makes one
//   X::Instance()             the game's scene singletons: the first active one, or nullptr
// Predicates that compute an answer are operations (IsAlive(), IsPlaying(), IsInteractable());
// a flag read as a property keeps the property's name (enabled(), activeSelf(), isOn()).
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

enum class Phase {
    Idle,
    Input,
    Start,
    FixedUpdate,
    FixedStep,
    Update,
    Routines,
    Tweens,
    Animators,
    LateUpdate,
    Simulate,
    Render,
    EndOfFrame,
    SceneLoad,
};
const char* PhaseName(Phase p);

// An engine subsystem bound to the world (physics, tweens, UI events, audio, renderer...).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void OnInput() {}
    virtual void OnFixedStep(float /*step*/) {}
    virtual void OnTweens() {}
    virtual void OnAnimators() {}
    virtual void OnSimulate() {}
    virtual void OnRender() {}
    virtual void OnEndOfFrame() {}
    virtual void OnSceneUnloading(Scene& /*scene*/) {}
    virtual void OnSceneLoaded(Scene& /*scene*/) {}
};

struct RoutineRecord {
    Routine::Handle coroutine;
    Handle<Component> host;
    Handle<GameObject> hostObject;
    uint32_t generation = 1;
    bool running = false;
    bool executing = false;  // its segment is on the stack right now
    WaitKind wait = WaitKind::NextFrame;
    int waitFrame = 0;
    float waitSeconds = 0;
    float waited = 0;
    bool (*pred)(void*) = nullptr;
    void* predCtx = nullptr;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* FindCurrent() { return s_current; }

    // ---- frame loop ----
    void Step(float realDeltaTime);
    Phase phase() const { return _phase; }
    TimeState& time() { return _time; }
    const TimeState& time() const { return _time; }

    // ---- subsystems ----
    template <class T>
    T& GetSystem() {
        auto it = _systemIndex.find(typeid(T));
        if (it != _systemIndex.end()) return *static_cast<T*>(it->second);
        auto sys = std::make_unique<T>();
        T& ref = *sys;
        _systemIndex[typeid(T)] = sys.get();
        _systems.push_back(std::move(sys));
        return ref;
    }
    template <class T>
    T* FindSystem() const {
        auto it = _systemIndex.find(typeid(T));
        return it == _systemIndex.end() ? nullptr : static_cast<T*>(it->second);
    }

    // ---- scenes ----
    // Builds a scene's root objects from its file as inert objects; the world then moves them
    // into the new scene and awakens them. Set by the data loader.
    using SceneBuilder = std::function<std::vector<GameObject*>(const std::string& path)>;
    void SetSceneBuilder(SceneBuilder b) { _sceneBuilder = std::move(b); }
    void SetBuildScenes(std::vector<std::string> paths) { _buildScenes = std::move(paths); }
    const std::vector<std::string>& buildScenes() const { return _buildScenes; }
    void LoadScene(int buildIndex);                       // at the end of this frame
    void LoadSceneNow(int buildIndex);                    // at once (start-up, tools)
    Scene& CreateEmptyScene(std::string name = "Scene");  // tears down the current one first
    Scene& activeScene() { return *_scene; }
    // Moves inert objects (never awakened) into the active scene as roots and awakens them.
    void AdoptIntoScene(const std::vector<GameObject*>& roots);
    bool sceneLoadPending() const { return _pendingScene >= 0; }

    // ---- objects ----
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    GameObject* CreateTemplateObject(std::string name, Transform* parent = nullptr);
    // Clones src and its children. At a position and rotation when given, else keeping the
    // template's local pose; under `parent` or at the scene root. Live clones are awakened
    // before the call returns. The clone is named like src + " (Clone)".
    // `match`, when given, is an object inside src whose clone is returned through `matched`.
    GameObject* Instantiate(const GameObject* src, Transform* parent = nullptr,
                            const glm::vec3* position = nullptr,
                            const glm::quat* rotation = nullptr, const Object* match = nullptr,
                            Object** matched = nullptr);
    // An inert copy (for building templates from templates).
    GameObject* InstantiateTemplate(const GameObject* src, Transform* parent = nullptr);
    // A copy of a data asset: same name, shares its references to other assets.
    Object* CloneAsset(const Object* src);
    // A new data asset with default values, owned by the world.
    Object* CreateAsset(const TypeInfo& type);
    void AdoptAsset(Object* asset);  // the world frees it at teardown (or when destroyed)

    void Destroy(Object* o);
    // Frees an inert template hierarchy at once (asset unloading).
    void FreeTemplate(GameObject* root);

    // ---- finding ----
    GameObject* Find(std::string_view name) const;  // active object by name
    GameObject* FindWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        VisitLive(includeInactive, [&](GameObject* g) {
            found = g->GetComponent<T>();
            return found != nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitLive(includeInactive, [&](GameObject* g) {
            for (Component* c : g->components()) {
                if (auto* t = dynamic_cast<T*>(c)) {
                    if (!c->IsDestroyMarked()) out.push_back(t);
                }
            }
            return false;
        });
        return out;
    }

    // ---- routines ----
    RoutineHandle StartRoutine(Component* host, Routine routine);
    void StopRoutine(RoutineHandle& h);
    void StopRoutinesOf(const Component* host);
    bool IsRoutineRunning(const RoutineHandle& h) const;
    size_t RunningRoutineCount() const;
    RoutineRecord& routineRecord(uint32_t index) { return _routines[index]; }

    // ---- lifecycle entry points used by GameObject and Component ----
    void OnActiveChanged(GameObject* go);
    void OnComponentAdded(Component* c);
    void OnEnabledChanged(Component* c);

private:
    friend class GameObject;
    template <class F>
    void VisitLive(bool includeInactive, F&& f) const {
        for (GameObject* root : _scene->_roots) {
            if (VisitTree(root, includeInactive, f)) return;
        }
    }
    template <class F>
    static bool VisitTree(GameObject* g, bool includeInactive, F& f) {
        if (g->IsDestroyMarked()) return false;
        if (!includeInactive && !g->activeInHierarchy()) return false;
        if (f(g)) return true;
        for (Transform* c : g->transform()->children()) {
            if (VisitTree(c->gameObject(), includeInactive, f)) return true;
        }
        return false;
    }

    // Calls f on every system through the callback guard. By index, so a system that a hook
    // creates (a first GetSystem call) does not pull the list out from under the loop; it takes
    // its turn in the same pass.
    template <class F>
    void ForEachSystem(const char* what, F&& f);

    void UpdateActivation(GameObject* go);
    void MarkActiveTree(GameObject* go);
    void AwakenTree(GameObject* go);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void AddToLists(Component* c);
    void RemoveFromLists(Component* c);
    void CompactLists();
    void RunStartQueue();
    void RunList(int which, Phase phase);
    void RunFixedSteps();
    void ResumeRoutines();
    void ProcessDestroyQueue();
    void MarkTree(GameObject* go);
    void DisableTree(GameObject* go);
    void DestroyTree(GameObject* go);
    void FreeTree(GameObject* go);
    void DestroyComponentNow(Component* c);
    void TearDownScene();
    void BuildScene(int buildIndex);
    void StopRoutinesOfObject(const GameObject* go);
    GameObject* CloneTree(const GameObject* src, Scene* scene, std::vector<Object*>& sources);
    void Attach(GameObject* go, Transform* parent, Scene* scene);
    static void SetSceneRecursive(GameObject* g, Scene* scene);

    static World* s_current;

    TimeState _time;
    Phase _phase = Phase::Idle;
    std::unique_ptr<Scene> _scene;
    std::vector<std::string> _buildScenes;
    SceneBuilder _sceneBuilder;
    int _pendingScene = -1;

    std::vector<std::unique_ptr<WorldSystem>> _systems;
    std::unordered_map<std::type_index, WorldSystem*> _systemIndex;

    std::vector<Component*> _lists[3];  // Update, LateUpdate, FixedUpdate; null = removed
    bool _listsDirty = false;
    std::vector<Handle<Component>> _startQueue;
    std::vector<Handle<Object>> _destroyQueue;
    std::vector<Object*> _assets;  // run-time assets owned by the world

    std::vector<RoutineRecord> _routines;  // slot 0 unused
    std::vector<uint32_t> _routineOrder;   // running routines in start order
    std::vector<uint32_t> _freeRoutines;
};

// Cloning, destroying and finding in the current world: the World members above, called on
// World::Current() (so they throw when there is no world).
GameObject* Instantiate(const GameObject* src, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* src, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
// Given a component of a template, returns the matching component of the clone.
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* src, Transform* parent = nullptr) {
    Object* matched = nullptr;
    World::Current().Instantiate(src->gameObject(), parent, nullptr, nullptr, src, &matched);
    return static_cast<T*>(matched);
}
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* src, const glm::vec3& position,
                                                        const glm::quat& rotation,
                                                        Transform* parent = nullptr) {
    Object* matched = nullptr;
    World::Current().Instantiate(src->gameObject(), parent, &position, &rotation, src, &matched);
    return static_cast<T*>(matched);
}
void Destroy(Object* o);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::Current().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::Current().FindObjectsOfType<T>(includeInactive);
}

}  // namespace engine
