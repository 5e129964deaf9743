#include "platform/scene/scene.h"

#include <algorithm>
#include <functional>

#include "platform/assert.h"
#include "platform/physics/physics_world.h"

namespace dg {

namespace {
// A frame longer than this is simulated as this long, so one stall cannot make the physics
// run hundreds of steps to catch up.
constexpr double MAX_CATCH_UP = 0.25;
// Sums of float frame times drift; a step due within this margin runs now.
constexpr double STEP_SLACK = 1e-7;
}  // namespace

Scene::Scene(Engine& engine, std::string name, int buildIndex, Clock delayClock)
    : engine_(engine),
      name_(std::move(name)),
      buildIndex_(buildIndex),
      routines_(time_),
      delays_(std::move(delayClock)),
      physics_(std::make_unique<PhysicsWorld>(*this)) {}

Scene::~Scene() {
    // Unloading: every live component gets OnDisable and OnDestroy, as if destroyed.
    // Index loops: an OnDestroy may still create objects.
    for (size_t i = 0; i < objects_.size(); ++i) {
        if (objects_[i]->IsAlive() && !objects_[i]->transform().Parent()) DestroyNow(*objects_[i]);
    }
    for (size_t i = 0; i < objects_.size(); ++i) {
        if (objects_[i]->IsAlive()) DestroyNow(*objects_[i]);
    }
    fixedList_.clear();
    updateList_.clear();
    lateList_.clear();
    pendingStarts_.clear();
    graveyard_.clear();
    objects_.clear();
}

// --- creating ---------------------------------------------------------------------------------

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& go = *objects_.back();
    if (buildDepth_ > 0) {
        go.pendingBuild_ = true;
        builtObjects_.push_back(&go);
    }
    if (parent) go.transform().SetParent(parent, false);
    return go;
}

void Scene::BeginBuild() {
    ++buildDepth_;
}

void Scene::EndBuild() {
    DG_ASSERT(buildDepth_ > 0);  // every EndBuild closes a BeginBuild
    if (--buildDepth_ > 0) return;
    std::vector<GameObject*> built = std::move(builtObjects_);
    builtObjects_.clear();
    for (GameObject* o : built) {
        o->pendingBuild_ = false;
        // A copy's components are all there now: its list grew by doubling, and a pool
        // keeps thousands of copies.
        o->components_.shrink_to_fit();
    }
    for (GameObject* o : built) {
        if (o->IsAlive() && o->ActiveInHierarchy()) AwakeAndEnable(*o);
    }
}

GameObject& Scene::Instantiate(const Prefab& prefab, Transform* parent) {
    BeginBuild();
    GameObject& root = prefab.Build(*this);
    if (parent) root.transform().SetParent(parent, false);
    EndBuild();
    return root;
}

GameObject& Scene::Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                               Transform* parent) {
    BeginBuild();
    GameObject& root = prefab.Build(*this);
    root.transform().SetPositionAndRotation(position, rotation);
    if (parent) root.transform().SetParent(parent, true);
    EndBuild();
    return root;
}

GameObject& Scene::Instantiate(const Prefab& prefab, Vector3 position) {
    BeginBuild();
    GameObject& root = prefab.Build(*this);
    root.transform().SetPosition(position);
    EndBuild();
    return root;
}

const GameObject& Scene::PeekTemplate(const Prefab& prefab) {
    if (auto it = peeked_.find(&prefab); it != peeked_.end() && it->second->IsAlive()) {
        return *it->second;
    }
    if (!templateHolder_ || !templateHolder_->IsAlive()) {
        templateHolder_ = &CreateObject("[templates]");
        templateHolder_->SetActive(false);
    }
    BeginBuild();
    GameObject& root = prefab.Build(*this);
    root.transform().SetParent(&templateHolder_->transform(), false);
    EndBuild();
    peeked_[&prefab] = &root;
    return root;
}

// --- activity ---------------------------------------------------------------------------------

void Scene::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (size_t i = out.size() - 1; i < out.size(); ++i) {
        for (Transform* child : out[i]->transform().Children())
            out.push_back(&child->gameObject());
    }
}

void Scene::ActivityChanged(GameObject& root) {
    if (subtreeDepth_ == subtrees_.size()) subtrees_.emplace_back();
    std::vector<GameObject*>& subtree = subtrees_[subtreeDepth_];
    subtree.clear();
    struct Level {
        size_t& depth;
        ~Level() { --depth; }
    } level{++subtreeDepth_};
    CollectSubtree(root, subtree);
    // Breadth-first order: every parent's flag is settled before its children read it.
    for (GameObject* o : subtree) {
        Transform* parent = o->transform().Parent();
        o->activeInHierarchy_ =
            o->activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    }
    for (GameObject* o : subtree) {
        if (o->pendingBuild_ || !o->IsAlive()) continue;  // EndBuild calls them
        if (o->activeInHierarchy_) {
            AwakeAndEnable(*o);
        } else {
            for (size_t i = 0; i < o->components_.size(); ++i) {
                Component& c = *o->components_[i];
                DisableComponent(c);
                routines_.StopAll(&c);  // deactivation ends routines for good
            }
        }
    }
}

void Scene::AwakeAndEnable(GameObject& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
        if (!o.activeInHierarchy_ || !o.IsAlive()) return;
        Component& c = *o.components_[i];
        if (!c.IsAlive() || c.destroyPending_) continue;
        if (!c.awoken_) {
            c.awoken_ = true;
            RegisterHooks(c);
            c.Awake();
        }
        if (c.enabled_ && o.activeInHierarchy_) EnableComponent(c);
    }
}

void Scene::EnableComponent(Component& c) {
    if (c.live_) return;
    c.live_ = true;
    // Before OnEnable: a component that disables itself there leaves again at once.
    JoinList(c);
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        pendingStarts_.emplace_back(&c);
    }
    c.OnEnable();
}

void Scene::DisableComponent(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    LeaveList(c);
    c.OnDisable();
}

int8_t Scene::ListSlot(const std::type_info* type) {
    if (!type) return -1;
    for (size_t i = 0; i < listTypes_.size(); ++i) {
        if (*listTypes_[i] == *type) return static_cast<int8_t>(i);
    }
    DG_ASSERT(listTypes_.size() < MAX_LISTED_CLASSES);  // a handful of listed classes
    listTypes_.push_back(type);
    lists_.emplace_back();
    return static_cast<int8_t>(listTypes_.size() - 1);
}

void Scene::OrderList(const std::type_info& type) {
    for (size_t slot = 0; slot < listTypes_.size(); ++slot) {
        if (*listTypes_[slot] != type) continue;
        std::vector<Component*>& list = lists_[slot];
        // Worth a sort (n log n, and a write to every entry) once an eighth of the list has
        // changed: with a crowd's deaths and respawns that is every few dozen frames.
        if (listChurn_[slot] <= list.size() / 8) return;
        listChurn_[slot] = 0;
        std::sort(list.begin(), list.end(), std::less<Component*>());
        for (size_t i = 0; i < list.size(); ++i)
            list[i]->listIndex_ = static_cast<uint32_t>(i);
        return;
    }
}

void Scene::JoinList(Component& c) {
    if (c.listSlot_ < 0) return;
    const size_t slot = static_cast<size_t>(c.listSlot_);
    std::vector<Component*>& list = lists_[slot];
    c.listIndex_ = static_cast<uint32_t>(list.size());
    list.push_back(&c);
    ++listChurn_[slot];
}

void Scene::LeaveList(Component& c) {
    if (c.listSlot_ < 0) return;
    std::vector<Component*>& list = lists_[static_cast<size_t>(c.listSlot_)];
    DG_ASSERT(c.listIndex_ < list.size() && list[c.listIndex_] == &c);  // live means listed
    Component* last = list.back();
    list[c.listIndex_] = last;
    last->listIndex_ = c.listIndex_;
    list.pop_back();
    ++listChurn_[static_cast<size_t>(c.listSlot_)];
}

uint16_t Scene::BeginNoteRound() {
    if (++noteRound_ == 0) {
        // Wrapped round: forget every note, so one left 65,535 rounds ago is not read again.
        for (const auto& o : objects_)
            o->noteRound_ = 0;
        noteRound_ = 1;
    }
    return noteRound_;
}

void Scene::RegisterHooks(Component& c) {
    if (c.hooks_ & detail::FixedUpdateHook) fixedList_.push_back(&c);
    if (c.hooks_ & detail::UpdateHook) updateList_.push_back(&c);
    if (c.hooks_ & detail::LateUpdateHook) lateList_.push_back(&c);
}

// --- destroying -------------------------------------------------------------------------------

void Scene::Destroy(GameObject* object) {
    if (!object || !object->IsAlive() || object->destroyPending_) return;
    object->destroyPending_ = true;
    pendingDestroy_.push_back(object);
}

void Scene::Destroy(Component* component) {
    if (!component || !component->IsAlive() || component->destroyPending_) return;
    component->destroyPending_ = true;
    pendingComponentDestroy_.push_back(component);
}

void Scene::NoteMoved(Transform& t) {
    if (moved_.size() >= MAX_MOVED) {  // past the point where walking the list pays
        DropMoved();
        return;
    }
    moved_.push_back(&t);
}

void Scene::DropMoved() {
    ForgetMoved();
    ++bulkPoseVersion_;
}

void Scene::DestroyNow(GameObject& root) {
    if (!root.IsAlive()) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    for (GameObject* o : subtree) {
        // The moved list must not outlive what it points at.
        if (o->transform_.movedEpoch_ == moveEpoch_) DropMoved();
        o->destroyPending_ = true;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            DisableComponent(c);
            routines_.StopAll(&c);
        }
    }
    for (GameObject* o : subtree) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.awoken_ && c.IsAlive()) {
                c.awoken_ = false;  // OnDestroy once
                c.OnDestroy();
            }
        }
    }
    root.transform().DetachFromParent();
    for (GameObject* o : subtree) {
        for (auto& c : o->components_)
            c->MarkDead();
        o->MarkDead();
    }
    anyDestroyed_ = true;
}

void Scene::DestroyComponentNow(Component& c) {
    if (!c.IsAlive()) return;
    DisableComponent(c);
    routines_.StopAll(&c);
    if (c.awoken_) {
        c.awoken_ = false;
        c.OnDestroy();
    }
    c.MarkDead();
    auto& list = c.gameObject_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    DG_ASSERT(it != list.end());  // a live component is on its object's list
    graveyard_.push_back(std::move(*it));
    list.erase(it);
    GameObject& owner = *c.gameObject_;
    owner.hooks_ = 0;
    for (const auto& rest : list)
        owner.hooks_ |= rest->hooks_;
    anyDestroyed_ = true;
}

void Scene::FlushDestroyed() {
    size_t ci = 0, oi = 0;
    while (ci < pendingComponentDestroy_.size() || oi < pendingDestroy_.size()) {
        while (ci < pendingComponentDestroy_.size())
            DestroyComponentNow(*pendingComponentDestroy_[ci++]);
        while (oi < pendingDestroy_.size())
            DestroyNow(*pendingDestroy_[oi++]);
    }
    pendingComponentDestroy_.clear();
    pendingDestroy_.clear();
    if (!anyDestroyed_) return;
    anyDestroyed_ = false;
    auto dead = [](Component* c) { return !c->IsAlive(); };
    std::erase_if(fixedList_, dead);
    std::erase_if(updateList_, dead);
    std::erase_if(lateList_, dead);
    std::erase_if(pendingStarts_, dead);
    // A batch of starts under way still holds the dead: they are freed by the next call.
    if (flushingStarts_ > 0) {
        anyDestroyed_ = true;
        return;
    }
    graveyard_.clear();
    std::erase_if(objects_, [](const auto& o) { return !o->IsAlive(); });
}

// --- the frame --------------------------------------------------------------------------------

void Scene::FlushStarts() {
    struct Depth {
        int& count;
        explicit Depth(int& c) : count(c) { ++count; }
        ~Depth() { --count; }
    } depth(flushingStarts_);
    while (!pendingStarts_.empty()) {
        std::vector<Component*> batch;
        batch.swap(pendingStarts_);
        for (Component* c : batch) {
            if (!c->IsAlive()) continue;
            c->startQueued_ = false;
            // A component disabled before its turn is queued again by its next OnEnable.
            if (c->started_ || !c->live_) continue;
            c->started_ = true;
            c->Start();
        }
        // Hand the batch's memory back when nothing new came in meanwhile, so queueing the
        // starts of re-enabled pooled objects allocates nothing once the list has grown; not
        // the list of a whole pool's first starts, which no frame of play comes near.
        batch.clear();
        if (pendingStarts_.empty() && batch.capacity() <= KEPT_STARTS) pendingStarts_.swap(batch);
    }
}

void Scene::RunHook(std::vector<Component*>& list, void (Component::*hook)()) {
    // Components registered during the pass have not started yet, so they wait. Most calls
    // are short (a crowd of mobs with nothing to do this frame): the components a few places
    // on are fetched while these run, or each call would start by waiting for memory.
    constexpr size_t AHEAD = 8;
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + AHEAD < count) __builtin_prefetch(list[i + AHEAD]);
        Component* c = list[i];
        if (c->live_ && c->started_ && c->IsAlive()) (c->*hook)();
    }
}

void Scene::Tick(float unscaledDeltaTime) {
    const float deltaTime = unscaledDeltaTime * time_.EffectiveScale();
    time_.unscaledDeltaTime = unscaledDeltaTime;
    time_.unscaledTimeSinceLevelLoad += unscaledDeltaTime;
    time_.deltaTime = deltaTime;
    time_.timeSinceLevelLoad += deltaTime;
    time_.frameCount++;

    accumulator_ = std::min(accumulator_ + deltaTime, MAX_CATCH_UP);
    const double step = time_.fixedDeltaTime;
    while (accumulator_ + STEP_SLACK >= step) {
        accumulator_ -= step;
        FlushStarts();
        RunHook(fixedList_, &Component::FixedUpdate);
        physics_->Step(time_.fixedDeltaTime);
    }
    FlushStarts();
    RunHook(updateList_, &Component::Update);
    routines_.ResumeDue();
    FlushStarts();
    RunHook(lateList_, &Component::LateUpdate);
    delays_.RunDue();
    FlushDestroyed();
}

}  // namespace dg
