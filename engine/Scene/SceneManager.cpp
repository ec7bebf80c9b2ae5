/*
 * Owns the scenes of one frame loop and drives from its phases the queued loads, the behaviour
 * callbacks and the deferred destroys. A load makes a scene, runs its builder with that scene as
 * the target for new objects, then tells the listeners. Behaviours sit in a slot list that is
 * walked by index, so removal leaves a hole and the list closes up later. Destroying has two
 * steps: callbacks run at once, and memory is released when the outermost destroy ends, so nested
 * destroys cannot free objects that are still being walked.
 */
#include "engine/Scene/SceneManager.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Guarded.h"
#include "engine/Core/Exception.h"

#include <algorithm>

namespace engine {
namespace {

enum Which { kFixed = 0, kUpdate = 1, kLate = 2 };

// A scene change goes on in the next frame (a queued load is made there, an unload's
// awaiter resumes there): that frame need not wait out the whole frame time. Scene
// changes are rare, so the loop's rate stays what it is.
void StartNextFrameSoon(FrameLoop& loop) {
  loop.PostAwaited([] {});
}
}  // namespace

std::vector<SceneObject*> Scene::GetRootGameObjects() const {
  std::vector<SceneObject*> out;
  for (auto& r : roots_) {
    // A destroyed root stays in roots_ until its release runs, so it has to be filtered out here.
    if (!r->IsDestroying()) out.push_back(r.get());
  }
  return out;
}

SceneManager::SceneManager(FrameLoop& loop) : loop_(loop) {
  persistent_ = std::make_unique<Scene>();
  persistent_->name_ = "KeepAcrossScenes";
  // The persistent scene is kept out of scenes_, so a Single load, which unloads everything in
  // that list, leaves it alone. Handles from NewScene start at 1 and cannot meet this -1.
  persistent_->handle_ = -1;
  persistent_->loaded_ = true;
  active_ = NewScene("Untitled");
  active_->loaded_ = true;
  handlers_.push_back(loop_.AddHandler(Phase::FixedStep, [this] { Dispatch(kFixed); }, -100));
  // Loads step at -200, ahead of the update dispatch at -100, so behaviours of a scene built in
  // this pass get OnStart and their first OnUpdate in the same frame.
  handlers_.push_back(loop_.AddHandler(Phase::Update, [this] { StepLoads(); }, -200));
  handlers_.push_back(loop_.AddHandler(Phase::Update, [this] { Dispatch(kUpdate); }, -100));
  handlers_.push_back(loop_.AddHandler(Phase::LateUpdate, [this] { Dispatch(kLate); }, -100));
  // After the waits of the phase: destroys requested by resumed tasks still apply this frame.
  handlers_.push_back(loop_.AddHandler(Phase::EndOfFrame, [this] { FlushDestroys(); }, 100));
}

SceneManager::~SceneManager() {
  shuttingDown_ = true;
  // Objects go first, while the scenes and the manager's lists still exist, because their
  // callbacks and Unregister still use them.
  for (auto& s : scenes_) {
    for (auto* r : s->GetRootGameObjects()) DestroyObjectNow(r);
  }
  for (auto* r : persistent_->GetRootGameObjects()) DestroyObjectNow(r);
  for (auto id : handlers_) loop_.RemoveHandler(id);
  scenes_.clear();
  persistent_.reset();
}

SceneManager& SceneManager::Instance() { return FrameLoop::Current().Service<SceneManager>(); }

Scene* SceneManager::NewScene(const std::string& name) {
  auto s = std::make_unique<Scene>();
  s->name_ = name;
  s->handle_ = nextHandle_++;
  Scene* raw = s.get();
  scenes_.push_back(std::move(s));
  return raw;
}

Scene* SceneManager::TargetSceneForNewObjects() {
  // A scene being built comes before the active one, so what a builder creates lands in its own
  // scene even in an additive load.
  if (building_) return building_;
  if (!active_) active_ = NewScene("Untitled");
  return active_;
}

std::vector<Scene*> SceneManager::AllScenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_) out.push_back(s.get());
  // Scenes not yet marked loaded are included, so a builder can look up what it has just made. The
  // persistent scene comes last, so look-ups that stop at the first match prefer the other scenes.
  out.push_back(persistent_.get());
  return out;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_) {
    if (s->loaded_) out.push_back(s.get());
  }
  return out;
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
  for (auto& s : scenes_) {
    if (s->name_ == name && s->loaded_) return s.get();
  }
  return nullptr;
}

bool SceneManager::SetActiveScene(Scene* scene) {
  if (!scene || !scene->loaded_ || scene == persistent_.get()) return false;
  // Choosing the scene that is already active succeeds without calling the listeners.
  if (scene == active_) return true;
  Scene* old = active_;
  active_ = scene;
  activeListeners_.Invoke(old, scene);
  return true;
}

/* LOADING */

void SceneManager::RegisterScene(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }

void SceneManager::Build(Scene* scene, const std::string& name) {
  // Builders may load other scenes, so the previous target is remembered and put back, also when
  // the builder throws. Otherwise later objects would keep landing in this scene.
  Scene* previous = building_;
  building_ = scene;
  try {
    builders_.at(name)(*scene);
  } catch (...) {
    building_ = previous;
    throw;
  }
  building_ = previous;
  scene->loaded_ = true;
}

Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  // The name is checked before anything is unloaded, so a wrong name leaves the current scenes as
  // they were.
  if (!HasScene(name)) throw ArgumentException("Scene '" + name + "' is not registered.");
  if (mode == LoadSceneMode::Single) {
    // UnloadNow erases from scenes_, so the loop walks a copy of the list.
    std::vector<Scene*> old;
    for (auto& s : scenes_) old.push_back(s.get());
    for (auto* s : old) UnloadNow(s);
  }
  Scene* scene = NewScene(name);
  Build(scene, name);
  // Loaded listeners run before the new scene is made active, so they must not count on
  // GetActiveScene returning it.
  loadedListeners_.Invoke(scene, mode);
  if (mode == LoadSceneMode::Single || !active_) SetActiveScene(scene);
  return scene;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  auto op = std::make_shared<SceneLoadOperation>();
  op->name_ = name;
  op->mode_ = mode;
  if (!HasScene(name)) {
    Debug::LogError("Scene '{}' is not registered", name);
    // An unknown name does not throw here, unlike in LoadScene: the operation comes back already
    // done and its Completion carries the exception.
    op->done_ = true;
    op->completion_.TrySetException(
        std::make_exception_ptr(ArgumentException("Scene '" + name + "' is not registered.")));
    return op;
  }
  loads_.push_back(op);
  StartNextFrameSoon(loop_);
  return op;
}

void SceneManager::StepLoads() {
  if (loads_.empty()) return;
  // Loads finish in the order they were started, the way a loading queue does.
  auto pending = loads_;
  // Builders and listeners run inside FinishLoad and may queue further loads, so the loop walks a
  // copy. Every path past the done_ check ends in a break, so one operation moves on per call.
  for (auto& op : pending) {
    if (op->done_) continue;
    if (op->stage_ == 0) {
      op->stage_ = 1;
      op->progress_ = 0.9f;
      // Nothing is read from disk: a load allowed to activate need not sit out a frame at 0.9.
      if (op->allowActivation_) FinishLoad(op);
      break;
    }
    // A held load also holds back those queued behind it, which keeps the finishing order equal to
    // the starting order.
    if (!op->allowActivation_) break;
    FinishLoad(op);
    break;
  }
  loads_.erase(std::remove_if(loads_.begin(), loads_.end(), [](auto& o) { return o->done_; }), loads_.end());
  // One load a frame: the next in line is made in the next, unless it is held back.
  if (!loads_.empty() && loads_.front()->allowActivation_) StartNextFrameSoon(loop_);
}

void SceneManager::FinishLoad(const std::shared_ptr<SceneLoadOperation>& op) {
  try {
    op->scene_ = LoadScene(op->name_, op->mode_);
    // The scene, progress and done_ are set before the completion, so code resumed by it sees a
    // finished operation. On failure progress stays at 0.9 and the exception goes to the awaiter,
    // not into the frame loop.
    op->progress_ = 1.0f;
    op->done_ = true;
    op->completion_.TrySetResult();
  } catch (...) {
    op->done_ = true;
    op->completion_.TrySetException(std::current_exception());
  }
}

void SceneManager::UnloadNow(Scene* scene) {
  for (auto* r : scene->GetRootGameObjects()) DestroyObjectNow(r);
  scene->loaded_ = false;
  // Listeners still get a valid scene: it is marked unloaded and its roots are destroyed, but it
  // is not freed yet.
  unloadedListeners_.Invoke(scene);
  bool wasActive = scene == active_;
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == scene; });
  if (it != scenes_.end()) {
    // std::function needs a copyable callable, so ownership moves from the unique_ptr to a
    // shared_ptr. When the unload happens inside a destroy, Release keeps the scene until that
    // ends, since objects being destroyed may still point to it.
    std::shared_ptr<Scene> owned(std::move(*it));
    scenes_.erase(it);
    Release([owned]() mutable { owned.reset(); });
  }
  // The first remaining scene takes over without a call to the active-scene listeners. With none
  // left active_ is null, and TargetSceneForNewObjects makes a scene on demand.
  if (wasActive) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
}

Task<void> SceneManager::UnloadSceneAsync(Scene* scene) {
  if (!scene || scene == persistent_.get()) {
    return FromException<void>(std::make_exception_ptr(ArgumentException("Scene cannot be unloaded.")));
  }
  // The unload is complete when this call returns, so the returned task is already finished.
  UnloadNow(scene);
  StartNextFrameSoon(loop_);
  return CompletedTask();
}

/* LISTENERS */

Disposable SceneManager::AddSceneLoaded(SceneLoaded cb) {
  return loadedListeners_.AddListener([cb = std::move(cb)](Scene* scene, LoadSceneMode mode) {
    RunGuarded("a scene-loaded listener", [&] { cb(scene, mode); });
  });
}
Disposable SceneManager::AddActiveSceneChanged(ActiveChanged cb) {
  return activeListeners_.AddListener([cb = std::move(cb)](Scene* previous, Scene* next) {
    RunGuarded("an active-scene listener", [&] { cb(previous, next); });
  });
}
Disposable SceneManager::AddSceneUnloaded(SceneUnloaded cb) {
  return unloadedListeners_.AddListener([cb = std::move(cb)](Scene* scene) {
    RunGuarded("a scene-unloaded listener", [&] { cb(scene); });
  });
}

/* LOOK-UPS */

namespace {
// Active objects below o (o first), depth first in child order, until visit gives false.
template <class F>
void walkActive(SceneObject* o, F&& visit) {
  std::vector<SceneObject*> stack{o};
  while (!stack.empty()) {
    SceneObject* x = stack.back();
    stack.pop_back();
    // An inactive or destroying object is skipped together with everything below it.
    if (!x->IsActiveInHierarchy() || x->IsDestroying()) continue;
    if (!visit(x)) return;
    // Pushed in reverse because the stack pops the last one first: children A, B go in as B, A,
    // and A is visited with its whole subtree before B.
    for (auto c = x->children().rbegin(); c != x->children().rend(); ++c) stack.push_back(c->get());
  }
}
SceneObject* findActive(SceneObject* o, std::string_view name) {
  SceneObject* found = nullptr;
  walkActive(o, [&](SceneObject* x) {
    if (x->name() == name) found = x;
    return found == nullptr;
  });
  return found;
}
void collectTag(SceneObject* o, std::string_view tag, std::vector<SceneObject*>& out) {
  walkActive(o, [&](SceneObject* x) {
    if (x->HasTag(tag)) out.push_back(x);
    return true;
  });
}
}  // namespace

SceneObject* SceneManager::FindObjectByName(std::string_view name) const {
  auto slash = name.find('/');
  for (auto* s : AllScenes()) {
    for (auto& r : s->roots_) {
      if (slash != std::string_view::npos) {
        // A path from a root object.
        if (r->IsDestroying() || !r->IsActiveInHierarchy() || r->name() != name.substr(0, slash)) continue;
        // The name splits at the first slash: "A/B/C" looks for a root "A" and then for "B/C"
        // below it. If that fails, the next root is tried, as several roots can share a name.
        Transform* t = r->transform().Find(name.substr(slash + 1));
        if (t && t->object().IsActiveInHierarchy()) return &t->object();
        continue;
      }
      if (auto* f = findActive(r.get(), name)) return f;
    }
  }
  return nullptr;
}

SceneObject* SceneManager::FindWithTag(std::string_view tag) const {
  auto all = FindObjectsWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

std::vector<SceneObject*> SceneManager::FindObjectsWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (auto* s : AllScenes()) {
    for (auto& r : s->roots_) collectTag(r.get(), tag, out);
  }
  return out;
}

/* BEHAVIOUR DISPATCH */

void SceneManager::Register(Behaviour* b) {
  // The slot is the behaviour's index in running_, which lets Unregister find it without a search.
  // The start queue holds Refs, so a behaviour destroyed before its start reads null there.
  b->slot_ = static_cast<int32_t>(running_.size());
  running_.push_back(b);
  if (!b->started_) startQueue_.emplace_back(b);
}

void SceneManager::Unregister(Behaviour* b) {
  if (b->slot_ < 0) return;
  // A hole is left instead of erasing, because a pass may be walking the list by index. A slot of
  // -1 makes a second call do nothing.
  running_[b->slot_] = nullptr;
  b->slot_ = -1;
  ++holes_;
  // Outside a pass the list closes up only once half of it is holes, so that many
  // removals in a row (a crowd leaving) cost the same each, not the list's length each.
  if (dispatchDepth_ == 0 && holes_ * 2 > running_.size()) Compact();
}

void SceneManager::Compact() {
  if (holes_ == 0) return;
  size_t w = 0;
  for (size_t r = 0; r < running_.size(); ++r) {
    Behaviour* b = running_[r];
    if (!b) continue;
    // Survivors keep their order, and each slot_ must follow its behaviour, or a later Unregister
    // would clear another one's entry.
    b->slot_ = static_cast<int32_t>(w);
    running_[w++] = b;
  }
  running_.resize(w);
  holes_ = 0;
}

template <class F>
void SceneManager::RunEach(size_t n, F&& call) {
  // Indexing each time: callbacks may append to running_ (and so move its storage).
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = running_[i];
    // A behaviour registered by another's OnStart is already counted in n but has not started
    // itself, so it is passed over until a later Update pass starts it.
    if (!b || !b->started_) [[unlikely]] continue;
    try {
      call(b);
    } catch (...) {
      Debug::LogError("exception in a behaviour update: {}", DescribeException(std::current_exception()));
    }
  }
}

void SceneManager::Dispatch(int which) {
  // While the depth is above zero Unregister does not compact, so the indices of a running pass
  // stay valid. The outermost pass closes the holes at its end.
  ++dispatchDepth_;
  if (which == kUpdate && !startQueue_.empty()) {
    // The queue is taken whole, so behaviours registered by an OnStart go into a fresh queue and
    // start in the next Update pass.
    auto starting = std::move(startQueue_);
    startQueue_.clear();
    for (auto& ref : starting) {
      Behaviour* b = ref.Get();
      // One that was switched off before its start is dropped here, and the next Register queues
      // it again because started_ is still false. The started_ check also covers a behaviour
      // queued twice.
      if (!b || !b->running_ || b->started_) continue;
      // Set before the call, so an OnStart that throws is not run again.
      b->started_ = true;
      RunGuarded("OnStart", [&] { b->OnStart(); });
    }
  }
  // Behaviours enabled during this pass wait for the next frame.
  const size_t n = running_.size();
  switch (which) {
    case kFixed: RunEach(n, [](Behaviour* b) { b->OnFixedStep(); }); break;
    case kUpdate: RunEach(n, [](Behaviour* b) { b->OnUpdate(); }); break;
    default: RunEach(n, [](Behaviour* b) { b->OnLateUpdate(); }); break;
  }
  --dispatchDepth_;
  if (dispatchDepth_ == 0) Compact();
}

void SceneManager::BroadcastPause(bool paused) {
  auto snapshot = running_;
  for (auto* b : snapshot) {
    if (b && b->running_) RunGuarded("OnPause", [&] { b->OnPause(paused); });
  }
}
void SceneManager::BroadcastFocus(bool focused) {
  auto snapshot = running_;
  for (auto* b : snapshot) {
    if (b && b->running_) RunGuarded("OnFocus", [&] { b->OnFocus(focused); });
  }
}
void SceneManager::BroadcastQuit() {
  auto snapshot = running_;
  for (auto* b : snapshot) {
    if (b && b->running_) RunGuarded("OnQuit", [&] { b->OnQuit(); });
  }
}

/* DESTROY */

void SceneManager::QueueDestroy(SceneObject* o) { pendingObjects_.emplace_back(o); }
void SceneManager::QueueDestroy(Component* c) {
  if (c->owner() && c == &c->owner()->transform()) {
    Debug::LogError("A transform cannot be destroyed; destroy its object instead.");
    return;
  }
  pendingComponents_.emplace_back(c);
}

void SceneManager::FlushDestroys() {
  // OnDestroy may destroy more: keep going until nothing is pending (bounded).
  for (int round = 0; round < 64 && (!pendingObjects_.empty() || !pendingComponents_.empty()); ++round) {
    // Each list is taken before it is walked, so requests made by callbacks gather in the emptied
    // list and are handled in a following round of the same flush. Anything left after 64 rounds
    // waits for the next flush. Entries already destroyed and released read null and are skipped.
    auto comps = std::move(pendingComponents_);
    pendingComponents_.clear();
    for (auto& r : comps) {
      if (Component* c = r.Get()) DestroyComponentNow(c);
    }
    auto objs = std::move(pendingObjects_);
    pendingObjects_.clear();
    for (auto& r : objs) {
      if (SceneObject* o = r.Get()) DestroyObjectNow(o);
    }
  }
}

namespace {
// o and everything below it, parents before children, depth first in child order.
void markDestroying(SceneObject* o, std::vector<SceneObject*>& order) {
  // Unlike walkActive this takes inactive objects too, since they must be destroyed with the rest.
  std::vector<SceneObject*> stack{o};
  while (!stack.empty()) {
    SceneObject* x = stack.back();
    stack.pop_back();
    order.push_back(x);
    for (auto c = x->children().rbegin(); c != x->children().rend(); ++c) stack.push_back(c->get());
  }
}
}  // namespace

// One destroy in progress; the outermost one releases what the nested ones left.
class SceneManager::DestroyPass {
 public:
  explicit DestroyPass(SceneManager& manager) : manager_(manager) { ++manager_.destroyDepth_; }
  ~DestroyPass() {
    // The depth reaches zero before the releases run, so a destroy started by a destructor below
    // is an outermost pass of its own and releases its own items.
    if (--manager_.destroyDepth_ > 0) return;
    // Releasing runs destructors, which may destroy more: take the list each round.
    while (!manager_.releases_.empty()) {
      auto releases = std::move(manager_.releases_);
      manager_.releases_.clear();
      for (auto& release : releases) release();
    }
  }
  DestroyPass(const DestroyPass&) = delete;
  DestroyPass& operator=(const DestroyPass&) = delete;

 private:
  SceneManager& manager_;
};

void SceneManager::Release(std::function<void()> fn) {
  if (destroyDepth_ > 0) {
    releases_.push_back(std::move(fn));
  } else {
    fn();
  }
}

void SceneManager::DestroyComponentNow(Component* c) {
  if (!c || c->IsDestroying()) return;
  DestroyPass pass(*this);
  c->SetActiveState(false);
  c->RunDestroy();
  // A Ref is captured, not the pointer, because the component may already have gone with its
  // object when this runs.
  releases_.push_back([component = Ref<Component>(c)] {
    Component* alive = component.Get();
    if (SceneObject* o = alive ? alive->owner() : nullptr) o->RemoveComponentNow(alive);
  });
}

void SceneManager::DestroyObjectNow(SceneObject* o) {
  // This makes a repeated call harmless, such as an OnDestroy that destroys its own object.
  if (!o || o->destroying_) return;
  DestroyPass pass(*this);
  // Disable first (OnDisable everywhere), then OnDestroy parent before children.
  o->UpdateActiveInHierarchy(false);
  // Gathered after the disabling, so changes that OnDisable makes to the hierarchy are taken into
  // account.
  std::vector<SceneObject*> order;
  markDestroying(o, order);
  o->TouchSubtree();
  // The whole subtree is flagged before the first OnDestroy, so look-ups made from those callbacks
  // no longer find any part of it.
  for (auto* x : order) x->destroying_ = true;
  for (auto* x : order) {
    // Indexed, with the size read each time, because OnDestroy may add components and move the
    // storage.
    for (size_t i = 0; i < x->components_.size(); ++i) {
      Component* c = x->components_[i].get();
      // Components destroyed earlier whose release is still pending are in the list too, and must
      // not get OnDestroy twice.
      if (!c->IsDestroying()) c->RunDestroy();
    }
  }
  // Release the memory: Refs read null from here on.
  releases_.push_back([object = Ref<SceneObject>(o)] {
    SceneObject* alive = object.Get();
    if (!alive) return;  // went with a parent or a scene released before it
    std::vector<std::unique_ptr<SceneObject>>* owner = nullptr;
    // The owning list is looked up at release time, since callbacks may have moved the object
    // after the destroy began.
    if (alive->parent_) {
      owner = &alive->parent_->children_;
    } else if (alive->scene_) {
      owner = &alive->scene_->roots_;
    }
    if (!owner) return;
    auto it = std::find_if(owner->begin(), owner->end(), [&](auto& p) { return p.get() == alive; });
    if (it != owner->end()) {
      // Taken out of the list before it is freed, so destructors that reach the list find it whole
      // and without this object.
      auto owned = std::move(*it);
      owner->erase(it);
      owned.reset();
    }
  });
}

}  // namespace engine
