/*
 * Runs the single live World: it drives each frame's phases, owns the current scene's object trees
 * plus registered assets and systems, and handles creation, cloning, activation and destruction.
 * Step works through the phases in a fixed order, calling systems and the per-frame component
 * lists, and leaves freeing and scene changes to the end of the frame. Components reach those
 * lists through activation: Awake, then OnEnable, then a queued Start. Destroy only marks and
 * queues an object; ProcessDestroyQueue later runs the remaining callbacks and deletes it. Objects
 * without a scene are inert templates, which stay inactive until AdoptIntoScene takes them in.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"

namespace engine {

// Visits systems in the order they were added. The size is read again at every turn, so a system
// appended by a callback is visited in the same pass, and the pointer is fetched before the call
// because such an append may reallocate the vector.
template <class F>
void World::ForEachSystem(const char* what, F&& f) {
    for (size_t i = 0; i < _systems.size(); ++i) {
        WorldSystem* s = _systems[i].get();
        Guarded(what, nullptr, [&] { f(*s); });
    }
}

// Set by the constructor and cleared at the very end of the destructor; this is what limits the
// program to one World at a time.
World* World::s_current = nullptr;

const char* PhaseName(Phase p) {
    switch (p) {
        case Phase::Idle:
            return "Idle";
        case Phase::Input:
            return "Input";
        case Phase::Start:
            return "Start";
        case Phase::FixedUpdate:
            return "FixedUpdate";
        case Phase::FixedStep:
            return "FixedStep";
        case Phase::Update:
            return "Update";
        case Phase::Routines:
            return "Routines";
        case Phase::Tweens:
            return "Tweens";
        case Phase::Animators:
            return "Animators";
        case Phase::LateUpdate:
            return "LateUpdate";
        case Phase::Simulate:
            return "Simulate";
        case Phase::Render:
            return "Render";
        case Phase::EndOfFrame:
            return "EndOfFrame";
        case Phase::SceneLoad:
            return "SceneLoad";
    }
    // Reached only by a value that matches no case, such as an integer cast to Phase.
    return "?";
}

World::World() {
    if (s_current) throw std::logic_error("only one World may exist at a time");
    s_current = this;
    _scene = std::make_unique<Scene>();
    _scene->_name = "Empty";
    _routines.resize(1);
    // Reserving up front avoids reallocations in early frames; the lists may still grow past this.
    for (auto& l : _lists) l.reserve(1024);
    _startQueue.reserve(256);
    _destroyQueue.reserve(256);
}

World::~World() {
    // The order below matters: scene objects go first, then whatever is still queued, then assets,
    // then systems, so component callbacks can still use both assets and systems.
    _phase = Phase::SceneLoad;
    TearDownScene();
    // A destroyed asset still waiting in the queue is deleted and taken out of _assets here, so
    // the loop below meets only the remaining ones.
    ProcessDestroyQueue();
    for (Object* a : _assets) delete a;
    _assets.clear();
    // Systems go last, newest first: their components are gone by now. Each leaves the index
    // before it is destroyed, so a system whose destructor looks another one up never finds a
    // destroyed one (a system created on the way is destroyed in a later turn).
    while (!_systems.empty()) {
        std::unique_ptr<WorldSystem> system = std::move(_systems.back());
        _systems.pop_back();
        // Searches by value, since only the system pointer is known here and not its key in the
        // index.
        for (auto it = _systemIndex.begin(); it != _systemIndex.end(); ++it)
            if (it->second == system.get()) {
                _systemIndex.erase(it);
                break;
            }
        system.reset();
    }
    _systemIndex.clear();
    // Cleared last so that Current() keeps working for the callbacks and destructors that run
    // above.
    s_current = nullptr;
}

World& World::Current() {
    if (!s_current) throw std::logic_error("no World exists");
    return *s_current;
}

// ---------------------------------------------------------------- frame loop

void World::Step(float realDeltaTime) {
    TimeState& t = _time;
    // Negative times become 0 and long ones are cut to the maximum. With a maximum of 0.1 and a
    // scale of 2, a real 0.5 s gives an unscaled delta of 0.1 and a scaled delta of 0.2, while
    // realtimeSinceStartup still advances by 0.5.
    const float capped = std::min(std::max(realDeltaTime, 0.f), t.maximumDeltaTime);
    t.realDeltaTime = realDeltaTime;
    // The scale is captured once per frame, so a callback that changes timeScale affects deltaTime
    // only from the next Step.
    t.frameTimeScale = t.timeScale;
    t.unscaledDeltaTime = capped;
    t.deltaTime = capped * t.frameTimeScale;
    t.unscaledTime += capped;
    t.time += t.deltaTime;
    t.realtimeSinceStartup += realDeltaTime;
    ++t.frameCount;

    _phase = Phase::Input;
    ForEachSystem("input", [&](WorldSystem& s) { s.OnInput(); });

    // Start runs ahead of the fixed steps and Update, so a component started here can get its
    // first Update in this same frame.
    _phase = Phase::Start;
    RunStartQueue();

    RunFixedSteps();

    _phase = Phase::Update;
    RunList(0, Phase::Update);

    _phase = Phase::Routines;
    ResumeRoutines();

    _phase = Phase::Tweens;
    ForEachSystem("tweens", [&](WorldSystem& s) { s.OnTweens(); });
    _phase = Phase::Animators;
    ForEachSystem("animators", [&](WorldSystem& s) { s.OnAnimators(); });

    _phase = Phase::LateUpdate;
    RunList(1, Phase::LateUpdate);

    _phase = Phase::Simulate;
    ForEachSystem("simulate", [&](WorldSystem& s) { s.OnSimulate(); });
    _phase = Phase::Render;
    ForEachSystem("render", [&](WorldSystem& s) { s.OnRender(); });

    _phase = Phase::EndOfFrame;
    // Objects are freed here, after the update and render phases, so one destroyed during Update
    // still exists in memory, though marked, for the rest of the frame's phases.
    ProcessDestroyQueue();
    ForEachSystem("end of frame", [&](WorldSystem& s) { s.OnEndOfFrame(); });
    if (_pendingScene >= 0) {
        const int index = _pendingScene;
        // Cleared before building, so a LoadScene call made by an Awake in the new scene is kept
        // and carried out at the end of the next frame.
        _pendingScene = -1;
        _phase = Phase::SceneLoad;
        BuildScene(index);
    }
    // Compaction moves entries and rewrites their indices, so it waits until this frame's list
    // passes are over.
    if (_listsDirty) CompactLists();
    _phase = Phase::Idle;
}

void World::RunFixedSteps() {
    // Turns variable frame time into whole fixed steps and carries the remainder over. With a
    // fixed delta of 0.02 and 0.05 accumulated, two steps run and 0.01 stays for the next frame.
    TimeState& t = _time;
    t.fixedAccumulator += t.deltaTime;
    int steps = 0;
    const float frameDelta = t.deltaTime;
    while (t.fixedDeltaTime > 0 && t.fixedAccumulator >= t.fixedDeltaTime) {
        // Tested only when one more step is due. With a limit of 3, a fixed delta of 0.02 and 0.09
        // accumulated, three steps leave 0.03, and the remainder operation cuts that to 0.01.
        if (steps == t.maxFixedStepsPerFrame) {
            // Too far behind: drop the rest rather than spiral.
            t.fixedAccumulator = std::fmod(t.fixedAccumulator, t.fixedDeltaTime);
            break;
        }
        // Copied so that a callback changing fixedDeltaTime cannot alter the amount subtracted for
        // the step already under way.
        const float step = t.fixedDeltaTime;
        t.inFixedStep = true;
        // Callbacks inside a fixed step read the step length as deltaTime; the frame's own value
        // is put back after each step for the later phases.
        t.deltaTime = step;
        _phase = Phase::FixedUpdate;
        RunList(2, Phase::FixedUpdate);
        _phase = Phase::FixedStep;
        ForEachSystem("physics step", [&](WorldSystem& s) { s.OnFixedStep(step); });
        t.inFixedStep = false;
        t.deltaTime = frameDelta;
        t.fixedAccumulator -= step;
        ++steps;
    }
}

// The value of which must fit the phase: 0 for Update, 1 for LateUpdate, 2 for FixedUpdate, the
// same order AddToLists uses for its bits.
void World::RunList(int which, Phase phase) {
    std::vector<Component*>& list = _lists[which];
    // Index loop: components enabled during the pass are appended and wait for the next one.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        // Empty slots are left by RemoveFromLists when a component is disabled or destroyed,
        // possibly earlier in this very pass.
        if (!c || c->IsDestroyMarked()) continue;
        switch (phase) {
            case Phase::Update:
                Guarded("Update", c, [c] { c->Update(); });
                break;
            case Phase::LateUpdate:
                Guarded("LateUpdate", c, [c] { c->LateUpdate(); });
                break;
            default:
                Guarded("FixedUpdate", c, [c] { c->FixedUpdate(); });
                break;
        }
    }
}

// Gives each waiting component its Start, including those queued by another Start during the loop,
// and only then enters it into the per-frame lists. This keeps Update from running before Start.
void World::RunStartQueue() {
    for (size_t i = 0; i < _startQueue.size(); ++i) {  // grows while it runs
        Component* c = _startQueue[i].get();
        if (!c) continue;
        // Cleared before the checks: a component that was disabled while waiting is dropped here
        // without Start, and its next enabling can queue it again.
        c->_startQueued = false;
        if (c->_started || c->IsDestroyMarked() || !c->_enabledCalled) continue;
        // Set before the call, so if Start disables and re-enables its own component,
        // EnableComponent goes straight to the lists instead of queuing a second Start.
        c->_started = true;
        Guarded("Start", c, [c] { c->Start(); });
        if (c->_enabledCalled && !c->IsDestroyMarked()) AddToLists(c);
    }
    _startQueue.clear();
}

// ---------------------------------------------------------------- per-frame lists

void World::AddToLists(Component* c) {
    // The type's callback mask decides which lists a component joins. An index of -1 means not
    // listed, so calling this again for a listed component adds nothing.
    const unsigned mask = c->GetType().callbacks;
    const unsigned bits[3] = {kCallsUpdate, kCallsLateUpdate, kCallsFixedUpdate};
    for (int i = 0; i < 3; ++i) {
        if ((mask & bits[i]) && c->_updateIndex[i] < 0) {
            c->_updateIndex[i] = static_cast<int>(_lists[i].size());
            _lists[i].push_back(c);
        }
    }
}

// Empties the slot instead of erasing it, so the stored indices of other components stay right and
// a RunList pass in progress does not skip anyone. CompactLists closes the gaps later.
void World::RemoveFromLists(Component* c) {
    for (int i = 0; i < 3; ++i) {
        if (c->_updateIndex[i] >= 0) {
            _lists[i][c->_updateIndex[i]] = nullptr;
            c->_updateIndex[i] = -1;
            _listsDirty = true;
        }
    }
}

// Closes the gaps in place and keeps the order. A list of A, empty, B, empty, C becomes A, B, C,
// with B's index going from 2 to 1 and C's from 4 to 2. The write position cannot overtake the
// read position, so no entry is overwritten unread.
void World::CompactLists() {
    for (int i = 0; i < 3; ++i) {
        auto& l = _lists[i];
        size_t w = 0;
        for (size_t r = 0; r < l.size(); ++r) {
            if (Component* c = l[r]) {
                c->_updateIndex[i] = static_cast<int>(w);
                l[w++] = c;
            }
        }
        l.resize(w);
    }
    _listsDirty = false;
}

// ---------------------------------------------------------------- lifecycle

void World::EnableComponent(Component* c) {
    // Set before the callback so that an OnEnable which disables its own component is seen as a
    // real change by OnEnabledChanged and gets its OnDisable.
    c->_enabledCalled = true;
    Guarded("OnEnable", c, [c] { c->OnEnable(); });
    if (!c->_enabledCalled || c->IsDestroyMarked()) return;  // OnEnable turned it off again
    // A component that has had its Start rejoins the lists at once; otherwise it waits in the
    // queue. The _startQueued flag prevents a second entry when it is switched off and on before
    // the queue runs.
    if (c->_started) {
        AddToLists(c);
    } else if (!c->_startQueued) {
        c->_startQueued = true;
        _startQueue.emplace_back(c);
    }
}

// Leaves the lists before OnDisable runs. The _started flag is untouched, so enabling it again
// does not repeat Start.
void World::DisableComponent(Component* c) {
    c->_enabledCalled = false;
    RemoveFromLists(c);
    Guarded("OnDisable", c, [c] { c->OnDisable(); });
}

// Brings an object's effective state in line with its own flag, its parent's state, its scene and
// its destroy mark, and runs callbacks only if the result changed. A root counts as having an
// active parent when it belongs to a scene, so objects without one stay inactive.
void World::UpdateActivation(GameObject* go) {
    Transform* parent = go->_transform._parent;
    const bool parentActive =
        parent ? parent->gameObject()->_activeInHierarchy : go->_scene != nullptr;
    const bool now =
        parentActive && go->_activeSelf && go->_scene != nullptr && !go->IsDestroyMarked();
    if (now == go->_activeInHierarchy) return;
    if (now) {
        // The whole subtree reads as active before the first Awake, so a parent's Awake can find
        // its children's components; then callbacks run parents first, depth first.
        MarkActiveTree(go);
        AwakenTree(go);
        return;
    }
    go->_activeInHierarchy = false;
    // Indexed loops that re-read the size, because OnDisable may change the component or child
    // lists.
    for (size_t i = 0; i < go->_components.size(); ++i) {
        Component* c = go->_components[i];
        if (c->_enabledCalled) DisableComponent(c);
    }
    StopRoutinesOfObject(go);
    // The parent's flag is already false, so each child that was active now computes inactive and
    // passes the change down.
    for (size_t i = 0; i < go->_transform._children.size(); ++i) {
        UpdateActivation(go->_transform._children[i]->gameObject());
    }
}

// Sets flags only and runs no callbacks. A child that is switched off itself stops the descent, so
// everything under it stays inactive.
void World::MarkActiveTree(GameObject* go) {
    go->_activeInHierarchy = true;
    for (Transform* c : go->_transform._children) {
        GameObject* child = c->gameObject();
        if (child->_activeSelf && !child->IsDestroyMarked()) MarkActiveTree(child);
    }
}

void World::AwakenTree(GameObject* go) {
    for (size_t i = 0; i < go->_components.size(); ++i) {  // Awake may add components
        // Re-checked at every turn: an earlier Awake may have deactivated this object.
        if (!go->_activeInHierarchy) return;
        Component* c = go->_components[i];
        if (c->IsDestroyMarked()) continue;
        if (!c->_awakened) {
            // Set before the call so Awake runs once, even if the callback leads back to this
            // component.
            c->_awakened = true;
            Guarded("Awake", c, [c] { c->Awake(); });
        }
        // Everything is tested again after Awake, which may have disabled or destroyed the
        // component, deactivated the object, or already caused the enabling.
        if (c->_enabled && !c->_enabledCalled && go->_activeInHierarchy && !c->IsDestroyMarked()) {
            EnableComponent(c);
        }
    }
    if (!go->_activeInHierarchy) return;
    for (size_t i = 0; i < go->_transform._children.size(); ++i) {
        GameObject* child = go->_transform._children[i]->gameObject();
        if (child->_activeInHierarchy) AwakenTree(child);
    }
}

void World::OnActiveChanged(GameObject* go) {
    if (go->isTemplate()) return;
    UpdateActivation(go);
}

void World::OnComponentAdded(Component* c) {
    GameObject* go = c->_gameObject;
    // On an inactive object nothing runs yet; AwakenTree gives the component its Awake when the
    // object becomes active.
    if (go->isTemplate() || !go->_activeInHierarchy) return;
    c->_awakened = true;
    Guarded("Awake", c, [c] { c->Awake(); });
    if (c->_enabled && !c->_enabledCalled && go->_activeInHierarchy && !c->IsDestroyMarked()) {
        EnableComponent(c);
    }
}

void World::OnEnabledChanged(Component* c) {
    GameObject* go = c->_gameObject;
    if (go->isTemplate() || !go->_activeInHierarchy || c->IsDestroyMarked()) return;
    if (c->_enabled && !c->_enabledCalled) {
        // Possible while a tree is being activated: a parent's Awake can enable a component on a
        // child that AwakenTree has not reached. Awake then runs here, and the flags keep
        // AwakenTree from repeating it.
        if (!c->_awakened) {
            c->_awakened = true;
            Guarded("Awake", c, [c] { c->Awake(); });
        }
        if (c->_enabled && !c->_enabledCalled) EnableComponent(c);
    } else if (!c->_enabled && c->_enabledCalled) {
        DisableComponent(c);
    }
}

// ---------------------------------------------------------------- creation and cloning

void World::Attach(GameObject* go, Transform* parent, Scene* scene) {
    // Expects an object that is not linked anywhere yet. With neither parent nor scene it becomes
    // a free-standing root that the caller must keep track of.
    if (parent) {
        go->_transform._parent = parent;
        parent->_children.push_back(&go->_transform);
    } else if (scene) {
        scene->_roots.push_back(go);
    }
    go->_transform.MarkDirty();
}

GameObject* World::CreateObject(std::string name, Transform* parent) {
    if (parent && parent->gameObject()->isTemplate())
        return CreateTemplateObject(std::move(name), parent);
    auto* go = new GameObject();
    go->SetName(std::move(name));
    // The scene must be set and the object attached before UpdateActivation, which reads both to
    // decide whether the object is active.
    go->_scene = _scene.get();
    Attach(go, parent, _scene.get());
    UpdateActivation(go);
    return go;
}

GameObject* World::CreateTemplateObject(std::string name, Transform* parent) {
    auto* go = new GameObject();
    go->SetName(std::move(name));
    go->_scene = nullptr;
    Attach(go, parent, nullptr);
    return go;
}

void World::SetSceneRecursive(GameObject* g, Scene* scene) {
    g->_scene = scene;
    for (Transform* c : g->transform()->children()) SetSceneRecursive(c->gameObject(), scene);
}

// Moves inert, parentless trees into the current scene. All roots are linked before any is
// activated, so the first Awake already finds every root's scene pointer and place in the root
// list set.
void World::AdoptIntoScene(const std::vector<GameObject*>& roots) {
    for (GameObject* r : roots) {
        if (!r->isTemplate() || r->transform()->parent())
            throw std::logic_error("AdoptIntoScene takes inert roots");
        SetSceneRecursive(r, _scene.get());
        _scene->_roots.push_back(r);
    }
    for (GameObject* r : roots) UpdateActivation(r);
}

// Copies the hierarchy and basic properties, creating blank components whose fields the caller
// copies afterwards. Each source remembers its clone in _cloneTarget and is added to sources,
// which the caller must use to clear those marks. The returned root is not attached to anything.
GameObject* World::CloneTree(const GameObject* src, Scene* scene, std::vector<Object*>& sources) {
    auto* go = new GameObject();
    go->_name = src->_name;
    go->_scene = scene;
    go->_activeSelf = src->_activeSelf;
    go->_layer = src->_layer;
    go->_tag = src->_tag;
    go->_transform._localPosition = src->_transform._localPosition;
    go->_transform._localRotation = src->_transform._localRotation;
    go->_transform._localScale = src->_transform._localScale;
    // The source is const to callers; the only thing written to it is the temporary _cloneTarget
    // mark.
    auto* s = const_cast<GameObject*>(src);
    s->_cloneTarget = go;
    s->_transform._cloneTarget = &go->_transform;
    sources.push_back(s);
    sources.push_back(&s->_transform);
    go->_components.reserve(src->_components.size());
    for (Component* sc : src->_components) {
        const TypeInfo& type = sc->GetType();
        if (!type.create)
            throw std::logic_error("cannot clone component of abstract type " + type.name);
        auto* c = static_cast<Component*>(type.create());
        c->_gameObject = go;
        c->_enabled = sc->_enabled;
        c->_name = sc->_name;
        go->_components.push_back(c);
        sc->_cloneTarget = c;
        sources.push_back(sc);
    }
    go->_transform._children.reserve(src->_transform._children.size());
    for (Transform* child : src->_transform._children) {
        GameObject* cc = CloneTree(child->gameObject(), scene, sources);
        cc->_transform._parent = &go->_transform;
        go->_transform._children.push_back(&cc->_transform);
    }
    return go;
}

GameObject* World::Instantiate(const GameObject* src, Transform* parent, const glm::vec3* position,
                               const glm::quat* rotation, const Object* match, Object** matched) {
    if (!src) throw MissingReferenceError("Instantiate: the object to clone is missing");
    // Cloning under a template parent yields another template: no scene, and no callbacks from
    // activation.
    const bool inert = parent && parent->gameObject()->isTemplate();
    Scene* scene = inert ? nullptr : _scene.get();
    std::vector<Object*> sources;
    sources.reserve(16);
    GameObject* root = CloneTree(src, scene, sources);
    // Copy fields once every source knows its clone, so inner references remap.
    for (Object* s : sources) {
        // Transforms are skipped because CloneTree has already copied their local values by hand.
        if (auto* sc = dynamic_cast<Component*>(s); sc && !dynamic_cast<Transform*>(s)) {
            sc->GetType().CopyFields(sc->_cloneTarget, sc);
        }
    }
    // Translates an object inside the source tree, such as one component, into its counterpart in
    // the clone. This must be read before the next line clears the marks.
    if (match && matched) *matched = match->_cloneTarget;
    // Left in place, these marks would make a later clone remap its references to this one's
    // objects.
    for (Object* s : sources) s->_cloneTarget = nullptr;

    root->_name = src->_name + " (Clone)";
    Attach(root, parent, scene);
    // Applied after Attach, so the parent is already in place when position and rotation are set.
    if (position) {
        root->_transform.SetPosition(*position);
        if (rotation) root->_transform.SetRotation(*rotation);
    } else if (rotation) {
        root->_transform.SetRotation(*rotation);
    }
    // Activation comes last so that Awake sees the copied fields, final name, parent and
    // placement.
    if (!inert) UpdateActivation(root);
    return root;
}

// Makes an inert copy that keeps the source's name without a suffix and runs no activation. A copy
// made without a parent is held by the caller, who can release it with FreeTemplate.
GameObject* World::InstantiateTemplate(const GameObject* src, Transform* parent) {
    if (parent && !parent->gameObject()->isTemplate())
        throw std::logic_error("InstantiateTemplate under a live parent");
    std::vector<Object*> sources;
    GameObject* root = CloneTree(src, nullptr, sources);
    for (Object* s : sources) {
        if (auto* sc = dynamic_cast<Component*>(s); sc && !dynamic_cast<Transform*>(s)) {
            sc->GetType().CopyFields(sc->_cloneTarget, sc);
        }
    }
    for (Object* s : sources) s->_cloneTarget = nullptr;
    Attach(root, parent, nullptr);
    return root;
}

Object* World::CloneAsset(const Object* src) {
    if (!src) throw MissingReferenceError("CloneAsset: the asset to copy is missing");
    const TypeInfo& type = src->GetType();
    if (!type.create) throw std::logic_error("cannot copy asset of abstract type " + type.name);
    Object* copy = type.create();
    copy->_name = src->_name;
    type.CopyFields(copy, src);
    // The World now owns the copy and deletes it when it is destroyed or when the World ends.
    _assets.push_back(copy);
    return copy;
}

Object* World::CreateAsset(const TypeInfo& type) {
    if (!type.create) throw std::logic_error("cannot create asset of abstract type " + type.name);
    Object* o = type.create();
    _assets.push_back(o);
    return o;
}

// Hands ownership to the World. Pass an asset only once, since the destructor deletes every entry
// in the list.
void World::AdoptAsset(Object* asset) {
    _assets.push_back(asset);
}

// ---------------------------------------------------------------- destruction

void World::MarkTree(GameObject* go) {
    // Marks the whole subtree and takes its components out of the per-frame lists at once, so they
    // get no more updates this frame. Components already marked are skipped, which keeps
    // OnDestroyMarked from running twice.
    go->MarkDestroyedInternal();
    go->_transform.MarkDestroyedInternal();
    for (Component* c : go->_components) {
        if (!c->IsDestroyMarked()) {
            c->MarkDestroyedInternal();
            RemoveFromLists(c);
            Guarded("OnDestroyMarked", c, [c] { c->OnDestroyMarked(); });
        }
    }
    for (Transform* child : go->_transform._children) MarkTree(child->gameObject());
}

void World::Destroy(Object* o) {
    // Null and already marked objects are ignored, so destroying the same thing twice queues it
    // once.
    if (!o || o->IsDestroyMarked()) return;
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        MarkTree(go);
    } else if (dynamic_cast<Transform*>(o)) {
        throw std::logic_error("destroy the game object, not its transform");
    } else if (auto* c = dynamic_cast<Component*>(o)) {
        c->MarkDestroyedInternal();
        RemoveFromLists(c);
        Guarded("OnDestroyMarked", c, [c] { c->OnDestroyMarked(); });
    } else {
        o->MarkDestroyedInternal();
    }
    // The queue stores handles, so a child queued separately reads as null once its parent's tree
    // has been freed.
    _destroyQueue.emplace_back(o);
}

// Shuts down a subtree that is about to be destroyed, parents first, without the recalculation
// UpdateActivation does. Components that are not enabled get no OnDisable.
void World::DisableTree(GameObject* go) {
    for (Component* c : go->_components) {
        if (c->_enabledCalled) DisableComponent(c);
    }
    go->_activeInHierarchy = false;
    StopRoutinesOfObject(go);
    for (Transform* child : go->_transform._children) DisableTree(child->gameObject());
}

void World::DestroyTree(GameObject* go) {
    for (Component* c : go->_components) {
        // OnDestroy is paired with Awake: a component that was never awakened gets none, and
        // clearing the flag prevents a second call.
        if (c->_awakened) {
            c->_awakened = false;
            Guarded("OnDestroy", c, [c] { c->OnDestroy(); });
        }
    }
    for (Transform* child : go->_transform._children) DestroyTree(child->gameObject());
}

// Releases memory without calling OnDisable or OnDestroy; those must have run before. The caller
// must already have unlinked the top object from its parent or scene, or a dangling pointer stays
// there.
void World::FreeTree(GameObject* go) {
    for (Transform* child : go->_transform._children) {
        child->_parent = nullptr;
        FreeTree(child->gameObject());
    }
    go->_transform._children.clear();
    for (Component* c : go->_components) {
        // A per-frame list must not keep a pointer to a component that is about to be deleted.
        RemoveFromLists(c);
        delete c;
    }
    go->_components.clear();
    delete go;
}

// For inert trees only; live objects go through Destroy so that they get their callbacks.
void World::FreeTemplate(GameObject* root) {
    if (!root) return;
    if (!root->isTemplate()) throw std::logic_error("FreeTemplate on a live object");
    root->_transform.DetachFromParent();
    FreeTree(root);
}

// Runs OnDisable, stops the routines and runs OnDestroy while the component is still in its
// object's list; only then is it unlinked and deleted.
void World::DestroyComponentNow(Component* c) {
    if (c->_enabledCalled) DisableComponent(c);
    StopRoutinesOf(c);
    if (c->_awakened) {
        c->_awakened = false;
        Guarded("OnDestroy", c, [c] { c->OnDestroy(); });
    }
    auto& list = c->_gameObject->_components;
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
    RemoveFromLists(c);
    delete c;
}

void World::ProcessDestroyQueue() {
    // OnDestroy may destroy more; keep going until nothing is left.
    while (!_destroyQueue.empty()) {
        std::vector<Handle<Object>> batch;
        // Swapped out because callbacks may call Destroy, which appends to _destroyQueue and would
        // invalidate a loop over it. New entries form the next batch.
        batch.swap(_destroyQueue);
        for (auto& h : batch) {
            Object* o = h.get();
            if (!o) continue;  // freed with an ancestor
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                DisableTree(go);
                DestroyTree(go);
                // An OnDestroy may have destroyed an ancestor too; free from here regardless.
                if (!h.get()) continue;
                // The tree is unlinked from its parent or the scene's roots before it is freed, so
                // neither keeps a pointer to it.
                if (go->_transform._parent) {
                    go->_transform.DetachFromParent();
                } else if (go->_scene) {
                    auto& roots = go->_scene->_roots;
                    roots.erase(std::remove(roots.begin(), roots.end(), go), roots.end());
                }
                FreeTree(go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                DestroyComponentNow(c);
            } else {
                auto it = std::find(_assets.begin(), _assets.end(), o);
                if (it != _assets.end()) {
                    _assets.erase(it);
                    delete o;
                }
                // Loaded assets belong to the data loader and are only marked.
            }
        }
    }
}

// ---------------------------------------------------------------- scenes

void World::TearDownScene() {
    // Works in passes over the whole scene: all OnDisable calls, then all OnDestroy calls, then
    // the systems are told, and only then is anything freed. Callbacks can therefore still reach
    // objects under other roots.
    if (!_scene) return;
    // A copy, because callbacks may add or remove roots while the loops run.
    const std::vector<GameObject*> roots = _scene->_roots;
    for (GameObject* r : roots) {
        if (r->_activeInHierarchy) DisableTree(r);
    }
    for (GameObject* r : roots) DestroyTree(r);
    ForEachSystem("scene unloading", [&](WorldSystem& s) { s.OnSceneUnloading(*_scene); });
    // Uses the current root list rather than the copy, so roots created by the callbacks above are
    // marked and freed too.
    for (GameObject* r : _scene->_roots) {
        MarkTree(r);
    }
    const std::vector<GameObject*> toFree = _scene->_roots;
    _scene->_roots.clear();
    for (GameObject* r : toFree) FreeTree(r);
    _startQueue.clear();
    CompactLists();
}

void World::LoadScene(int buildIndex) {
    // Only records the request; Step carries it out at the end of the frame, and a later call
    // replaces an earlier one. With three build scenes, indices 0 to 2 are accepted.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(_buildScenes.size())) {
        throw std::out_of_range("buildIndex");
    }
    _pendingScene = buildIndex;
}

void World::LoadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(_buildScenes.size())) {
        throw std::out_of_range("buildIndex");
    }
    // Replaces the scene before returning, so pointers to the old scene's objects are invalid
    // afterwards. The caller's phase is restored because this may run in the middle of a frame.
    const Phase old = _phase;
    _phase = Phase::SceneLoad;
    BuildScene(buildIndex);
    _phase = old;
}

void World::BuildScene(int buildIndex) {
    TearDownScene();
    _scene = std::make_unique<Scene>();
    _scene->_buildIndex = buildIndex;
    _scene->_path = _buildScenes[buildIndex];
    _scene->_name = _scene->_path;
    if (!_sceneBuilder) throw std::logic_error("no scene builder installed");
    // The builder must return inert roots without parents, or AdoptIntoScene throws.
    const std::vector<GameObject*> roots = _sceneBuilder(_scene->_path);
    // Systems hear of the scene before the returned roots are adopted, so they can prepare before
    // the first Awake of those objects.
    ForEachSystem("scene loaded", [&](WorldSystem& s) { s.OnSceneLoaded(*_scene); });
    AdoptIntoScene(roots);
}

// Tears down the old scene but sends no OnSceneLoaded. The returned reference is valid until the
// scene is replaced again.
Scene& World::CreateEmptyScene(std::string name) {
    TearDownScene();
    _scene = std::make_unique<Scene>();
    _scene->_name = std::move(name);
    return *_scene;
}

// ---------------------------------------------------------------- finding

static GameObject* FindIn(GameObject* g, std::string_view name, bool byTag) {
    // An inactive or destroyed object hides its whole subtree from the search. Otherwise the
    // search is depth first, testing an object before its children, and the first match wins.
    if (g->IsDestroyMarked() || !g->activeInHierarchy()) return nullptr;
    if (byTag ? g->tag() == name : g->name() == name) return g;
    for (Transform* c : g->transform()->children()) {
        if (GameObject* f = FindIn(c->gameObject(), name, byTag)) return f;
    }
    return nullptr;
}

// Compares whole names, so a path with separators is not split up. Returns null when no active
// object matches.
GameObject* World::Find(std::string_view name) const {
    for (GameObject* r : _scene->_roots) {
        if (GameObject* f = FindIn(r, name, false)) return f;
    }
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (GameObject* r : _scene->_roots) {
        if (GameObject* f = FindIn(r, tag, true)) return f;
    }
    return nullptr;
}

// ---------------------------------------------------------------- free functions

GameObject* Instantiate(const GameObject* src, Transform* parent) {
    // These shortcuts go through Current(), which throws when no World exists.
    return World::Current().Instantiate(src, parent);
}
GameObject* Instantiate(const GameObject* src, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    return World::Current().Instantiate(src, parent, &position, &rotation);
}
void Destroy(Object* o) {
    World::Current().Destroy(o);
}

}  // namespace engine
