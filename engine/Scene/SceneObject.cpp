/*
 * Runs the life of scene objects and their components, from creation through activation and
 * cloning to destruction. Scenes own root objects, objects own their children and components, and
 * the raw pointers back up (parent_, scene_, object_) own nothing. A change of activity travels
 * down the tree, creates components that were still waiting and makes behaviours register with the
 * SceneManager or leave it. Both kinds of destroy are handed to that manager, which shares the
 * private state here. User callbacks may change the tree in the middle of a walk, so loops re-read
 * sizes and flags, and explicit stacks keep deep hierarchies off the call stack.
 */
#include "engine/Scene/SceneObject.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Guarded.h"
#include "engine/Core/Exception.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/SceneManager.h"

#include <algorithm>
#include <mutex>
#include <typeinfo>
#include <unordered_map>

namespace engine {
/* COMPONENT */

Component::Component(const Component& other) : EngineObject(other), IDisposableOwner(), tags_(other.tags_) {}

// Zero means "not looked up yet", which works because ids start at 1. The first call must come
// after construction: inside a base constructor typeid(*this) names the base, and that wrong id
// would be kept.
uint32_t Component::TypeIndex() const {
  if (typeIndex_ == 0) typeIndex_ = detail::ComponentTypeIndexOf(typeid(*this));
  return typeIndex_;
}

uint32_t detail::ComponentTypeIndexOf(const std::type_info& type) {
  // Keyed by the type_info's address, never its name: a type met through two copies
  // of its type_info gets two ids, each giving the same casts.
  // Never destroyed: components may still be looked up while statics go away.
  static auto* mutex = new std::mutex;
  static auto* ids = new std::unordered_map<const std::type_info*, uint32_t>;
  std::lock_guard lock(*mutex);
  // size() + 1 is worked out before the insertion, so the first type gets 1 and the second 2. For
  // a known type try_emplace changes nothing and the id already stored is returned.
  return ids->try_emplace(&type, static_cast<uint32_t>(ids->size() + 1)).first->second;
}

Component::~Component() = default;

Observable<Unit> Component::OnDestroyAsObservable() {
  if (!reactive_) reactive_ = std::make_unique<Reactive>();
  if (!reactive_->destroyed) {
    reactive_->destroyed = std::make_unique<Subject<Unit>>();
    // Already gone: a late subscriber still hears the end.
    if (destroying_) reactive_->destroyed->OnCompleted();
  }
  return reactive_->destroyed->AsObservable();
}

void Component::AddDisposable(Disposable disposable) {
  // Once destroy has begun the list may already have been disposed, so a late disposable is ended
  // here instead of being stored.
  if (destroying_) {
    disposable.Dispose();
    return;
  }
  if (!reactive_) reactive_ = std::make_unique<Reactive>();
  reactive_->disposables.Add(std::move(disposable));
}

// This and name() dereference object_, so they need a component that is attached to an object.
Transform& Component::transform() const { return object_->transform(); }
const std::string& Component::name() const { return object_->name(); }

// The source is made on first request, so components whose token nobody asks for carry none. Asked
// for during or after destroy, the token comes back already cancelled.
CancellationToken Component::DestroyToken() {
  if (!destroySource_) {
    destroySource_ = std::make_unique<CancellationTokenSource>();
    if (destroying_) destroySource_->Cancel();
  }
  return destroySource_->Token();
}

void Component::OnDestroyed(std::function<void()> callback) {
  if (destroying_ && !object_) {
    callback();
    return;
  }
  destroyedCallbacks_.push_back(std::move(callback));
}

// Reached by types with no Clone of their own or inherited. CloneOne lets the exception through,
// so a template holding such a component fails to instantiate instead of losing it in the copy.
std::unique_ptr<Component> Component::Clone() const {
  throw NotSupportedException("This component type cannot be cloned; give it HV_CLONEABLE.");
}

void Component::RunCreate() {
  if (created_ || destroying_) return;
  // Set before OnCreate runs: if OnCreate switches its own object off and on again, the nested
  // RunCreate returns at once and does not create twice.
  created_ = true;
  RunGuarded("OnCreate", [&] { OnCreate(); });
}

// Order matters to listeners: OnDestroy first, then token cancellation, callbacks, the destroyed
// subject and last the subscriptions. OnDestroy is skipped for a component that was never created,
// for example on an object that was never active, but the later steps still run.
void Component::RunDestroy() {
  destroying_ = true;
  // An object's destroy counts once, for its whole subtree, before its components go.
  if (object_ && !object_->IsDestroying()) object_->TouchSubtree();
  if (created_) RunGuarded("OnDestroy", [&] { OnDestroy(); });
  if (destroySource_) destroySource_->Cancel();
  // Moved to a local first, so that a callback registering another one cannot reallocate the
  // vector being looped over.
  auto callbacks = std::move(destroyedCallbacks_);
  destroyedCallbacks_.clear();
  for (auto& cb : callbacks) RunGuarded("a destroy callback", cb);
  if (reactive_) {
    if (reactive_->destroyed) {
      RunGuarded("a destroy subscriber", [&] {
        reactive_->destroyed->OnNext();
        reactive_->destroyed->OnCompleted();
      });
    }
    RunGuarded("disposing subscriptions", [&] { reactive_->disposables.Dispose(); });
  }
}

/* BEHAVIOUR */

Behaviour::~Behaviour() {
  if (slot_ >= 0) {
    if (auto* m = FrameLoop::Current().FindService<SceneManager>()) m->Unregister(this);
  }
}

void Behaviour::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  Refresh();
}

void Behaviour::SetActiveState(bool active) {
  objectActive_ = active;
  Refresh();
}

void Behaviour::Refresh() {
  // Running is derived from four conditions, so callers just change one of them and call Refresh.
  // Enabling a behaviour on an inactive object, for instance, records enabled_ and does nothing
  // more until the object becomes active.
  bool should = enabled_ && objectActive_ && IsCreated() && !IsDestroying();
  if (should == running_) return;
  auto& manager = SceneManager::Instance();
  // Updated before the callbacks: an OnEnable that calls SetEnabled(false) re-enters here, sees
  // running_ as true, and so unregisters and gets its OnDisable.
  running_ = should;
  if (should) {
    manager.Register(this);
    RunGuarded("OnEnable", [&] { OnEnable(); });
  } else {
    manager.Unregister(this);
    RunGuarded("OnDisable", [&] { OnDisable(); });
  }
}

/* SCENE OBJECT */

SceneObject::SceneObject(std::string name, std::unique_ptr<Transform> transform) : name_(std::move(name)) {
  // The transform is always components_[0], which CloneOne relies on. Its created_ flag is set by
  // hand, so a later RunCreate on it does nothing. The pointer must not be null; CreateWith fills
  // in a plain Transform when given none.
  transform_ = transform.get();
  transform_->object_ = this;
  transform_->created_ = true;
  components_.push_back(std::move(transform));
}

SceneObject::~SceneObject() {
  // Children would otherwise go in nested destructors, one stack frame per level of a
  // hierarchy that may be deep: take the tree apart level by level and release it from
  // the bottom, so that each object still goes after everything below it.
  if (children_.empty()) return;
  std::vector<std::unique_ptr<SceneObject>> all = std::move(children_);
  children_.clear();
  // The list grows as it is read, so it is walked by index. Roots A and C, with B under A, give A,
  // C, B and are released as B, C, A. Every object is childless by then, so its own destructor
  // returns early.
  for (size_t i = 0; i < all.size(); ++i) {
    SceneObject* o = all[i].get();
    for (auto& c : o->children_) all.push_back(std::move(c));
    o->children_.clear();
  }
  while (!all.empty()) all.pop_back();
}

// The new object is owned by its parent or by a scene's root list, and the caller gets a plain
// pointer. With a parent given, the scene argument is ignored and the parent's scene is used.
SceneObject* SceneObject::CreateWith(std::string name, std::unique_ptr<Transform> transform, SceneObject* parent,
                                     Scene* scene) {
  if (!transform) transform = std::make_unique<Transform>();
  std::unique_ptr<SceneObject> owned(new SceneObject(std::move(name), std::move(transform)));
  SceneObject* raw = owned.get();
  raw->transform_->MarkWorldStale();
  if (parent) {
    raw->parent_ = parent;
    raw->scene_ = parent->scene_;
    // Not counted as a change below the parent: the new object holds only its transform
    // until a component is attached (which counts), and a chain made link by link would
    // otherwise walk up the whole chain for each link.
    parent->children_.push_back(std::move(owned));
    raw->hierarchyActive_ = parent->hierarchyActive_ && raw->selfActive_;
  } else {
    Scene* target = scene ? scene : SceneManager::Instance().TargetSceneForNewObjects();
    raw->scene_ = target;
    target->roots_.push_back(std::move(owned));
    raw->hierarchyActive_ = raw->selfActive_;
  }
  return raw;
}

Scene* SceneObject::scene() const { return scene_; }

void SceneObject::Attach(std::unique_ptr<Component> component) {
  if (destroying_) throw InvalidOperationException("Cannot add a component to a destroyed object.");
  Component* c = component.get();
  c->object_ = this;
  c->TypeIndex();  // fully made here: its dynamic type is final
  components_.push_back(std::move(component));
  TouchSubtree();
  // On an inactive object nothing runs yet; ApplyActiveInHierarchy creates the component when the
  // object first becomes active.
  if (hierarchyActive_) {
    c->RunCreate();
    if (c->IsAlive() && !c->IsDestroying()) c->SetActiveState(true);
  }
}

void SceneObject::SetActive(bool active) {
  // The object's own flag is kept even under an inactive parent. There the combined state stays
  // false, so no callback runs until the parent is activated.
  if (selfActive_ == active) return;
  selfActive_ = active;
  UpdateActiveInHierarchy(parent_ ? parent_->hierarchyActive_ : true);
}

bool SceneObject::ApplyActiveInHierarchy(bool parentActive) {
  bool now = parentActive && selfActive_ && !destroying_;
  // An unchanged state ends the walk for this branch, since the children depend on it and would
  // not change either.
  if (now == hierarchyActive_) return false;
  hierarchyActive_ = now;
  // Index loops: callbacks may add components or children.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->IsDestroying()) continue;
    // Creation has to come before SetActiveState, because Refresh does not start a behaviour that
    // is not yet created.
    if (now) c->RunCreate();
    c->SetActiveState(now);
    if (hierarchyActive_ != now) return false;  // a callback changed our state; it handled the rest
  }
  return true;
}

void SceneObject::UpdateActiveInHierarchy(bool parentActive) {
  if (!ApplyActiveInHierarchy(parentActive)) return;
  // Depth first in child order, as a recursion would go, without its stack depth.
  struct Step {
    SceneObject* object;
    size_t next;
  };
  std::vector<Step> stack{{this, 0}};
  while (!stack.empty()) {
    Step& top = stack.back();
    if (top.next >= top.object->children_.size()) {
      stack.pop_back();
      continue;
    }
    // The index moves on before any callback runs, and the child count is read again on each
    // round, so children appended by a callback are visited too. The push may reallocate the
    // stack, so top is not used after it.
    SceneObject* child = top.object->children_[top.next++].get();
    if (child->ApplyActiveInHierarchy(top.object->hierarchyActive_)) stack.push_back({child, 0});
  }
}

void SceneObject::KeepAcrossScenes() {
  if (parent_) {
    Debug::LogWarning("KeepAcrossScenes applies to root objects; moving the root of '{}'", name_);
    SceneObject* root = this;
    while (root->parent_) root = root->parent_;
    root->KeepAcrossScenes();
    return;
  }
  Scene* target = SceneManager::Instance().PersistentScene();
  if (scene_ == target) return;
  auto& roots = scene_->roots_;
  auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == this; });
  if (it == roots.end()) return;
  // Ownership is taken out before the erase; erasing the slot while it still held the pointer
  // would delete this object in the middle of its own method.
  auto owned = std::move(*it);
  roots.erase(it);
  target->roots_.push_back(std::move(owned));
  SetSceneRecursive(target);
}

void SceneObject::RemoveComponentNow(Component* c) {
  auto it = std::find_if(components_.begin(), components_.end(), [&](auto& p) { return p.get() == c; });
  if (it == components_.end()) return;
  // Taken out before the erase so that the component's destructor runs when components_ no longer
  // lists it. A pointer that is not found is ignored.
  auto owned = std::move(*it);
  components_.erase(it);
  owned.reset();
}

/* DESTROY */

void Destroy(SceneObject* object) {
  if (object) SceneManager::Instance().QueueDestroy(object);
}
void Destroy(Component* component) {
  if (component) SceneManager::Instance().QueueDestroy(component);
}

void DestroyNow(Component* component) {
  if (!component || component->IsDestroying()) return;
  SceneObject* o = component->owner();
  // An object reaches its transform through a bare pointer for as long as it lives, so the
  // transform can only go together with the object.
  if (o && component == &o->transform()) {
    throw InvalidOperationException("A transform cannot be destroyed; destroy its object instead.");
  }
  SceneManager::Instance().DestroyComponentNow(component);
}

void DestroyNow(SceneObject* object) {
  if (!object || object->IsDestroying()) return;
  SceneManager::Instance().DestroyObjectNow(object);
}

/* INSTANTIATE */

std::unique_ptr<SceneObject> SceneObject::CloneOne(const SceneObject* src) {
  auto transformCopy = src->transform_->Clone();
  std::unique_ptr<Transform> t(static_cast<Transform*>(transformCopy.release()));
  std::unique_ptr<SceneObject> copy(new SceneObject(src->name_, std::move(t)));
  copy->tag_ = src->tag_;
  copy->layer_ = src->layer_;
  copy->hidden_ = src->hidden_;
  // hierarchyActive_ is deliberately not copied. It stays false, so the activation at the end of
  // Instantiate sees a change and runs the callbacks.
  copy->selfActive_ = src->selfActive_;
  // Starts at 1 because slot 0 is the transform, already copied above.
  for (size_t i = 1; i < src->components_.size(); ++i) {
    const Component* c = src->components_[i].get();
    if (c->IsDestroying()) continue;
    auto cc = c->Clone();
    cc->object_ = copy.get();
    cc->TypeIndex();
    copy->components_.push_back(std::move(cc));
  }
  return copy;
}

std::unique_ptr<SceneObject> SceneObject::CloneTree(const SceneObject* src) {
  auto root = CloneOne(src);
  std::vector<std::pair<const SceneObject*, SceneObject*>> stack{{src, root.get()}};
  while (!stack.empty()) {
    // The pair is copied out before the pop. Pop order does not affect sibling order, since all
    // children of one object are appended in a single pass.
    auto [from, to] = stack.back();
    stack.pop_back();
    for (auto& child : from->children_) {
      if (child->destroying_) continue;
      auto cc = CloneOne(child.get());
      cc->parent_ = to;
      stack.emplace_back(child.get(), cc.get());
      to->children_.push_back(std::move(cc));
    }
  }
  return root;
}

void SceneObject::SetSceneRecursive(Scene* scene) {
  std::vector<SceneObject*> stack{this};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    o->scene_ = scene;
    for (auto& c : o->children_) stack.push_back(c.get());
  }
}

SceneObject* Instantiate(const SceneObject* original, SceneObject* parent) {
  if (!original) throw ArgumentNullException("original");
  // The copy is finished before it joins the tree, so a parent inside the original is fine: the
  // walk never meets its own output.
  auto copy = SceneObject::CloneTree(original);
  SceneObject* raw = copy.get();
  if (parent) {
    raw->parent_ = parent;
    raw->SetSceneRecursive(parent->scene_);
    parent->children_.push_back(std::move(copy));
    // Unlike a bare new object in CreateWith, a copy can bring components with it, so searches
    // cached above must be invalidated.
    parent->TouchSubtree();
  } else {
    Scene* target = SceneManager::Instance().TargetSceneForNewObjects();
    raw->SetSceneRecursive(target);
    target->RootsForTransform().push_back(std::move(copy));
  }
  // Components get their callbacks only once the whole tree is in place.
  raw->UpdateActiveInHierarchy(parent ? parent->hierarchyActive_ : true);
  return raw;
}

SceneObject* Instantiate(const SceneObject* original, SceneObject* parent, Vector3 position, Quaternion rotation) {
  // OnCreate and OnEnable have already run when the pose is set, so they see the template's local
  // pose and not the one passed in.
  SceneObject* raw = Instantiate(original, parent);
  raw->transform().SetPositionAndRotation(position, rotation);
  return raw;
}

}  // namespace engine
