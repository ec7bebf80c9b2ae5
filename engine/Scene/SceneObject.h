#pragma once
// SceneObject: a named node of a scene that owns its components and children.
//
//   auto* obj = engine::SceneObject::Create("Player");          // in the active scene
//   auto* body = engine::SceneObject::Create("Body", obj);      // child
//   body->AddComponent<Spinner>();
//   engine::Destroy(obj);          // takes effect at the end of the frame
//
// Destroy is deferred to the end of the frame; DestroyNow exists for tests and
// tools. Other code holds Ref<SceneObject>, which reads null once destroyed.
// Main thread only.

#include "engine/Scene/Component.h"
#include "engine/Scene/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;

class SceneObject : public EngineObject {
 public:
  // A new active object at the root of the active scene (or under parent). TTransform
  // lets UI objects carry a RectTransform.
  template <class TTransform = Transform>
  static SceneObject* Create(std::string name, SceneObject* parent = nullptr) {
    return CreateWith(std::move(name), std::make_unique<TTransform>(), parent);
  }
  static SceneObject* CreateWith(std::string name, std::unique_ptr<Transform> transform, SceneObject* parent,
                                 Scene* scene = nullptr);
  ~SceneObject() override;

  /* IDENTITY */
  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool HasTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  // Marks the app's own plumbing (the service objects) apart from scene content.
  bool IsHidden() const { return hidden_; }
  void SetHidden(bool hidden) { hidden_ = hidden; }
  Scene* scene() const;

  /* ACTIVATION */
  bool IsActiveSelf() const { return selfActive_; }
  bool IsActiveInHierarchy() const { return hierarchyActive_; }
  void SetActive(bool active);
  // Moves this root object into the scene that survives scene changes.
  void KeepAcrossScenes();
  bool IsDestroying() const { return destroying_; }

  /* HIERARCHY */
  Transform& transform() const { return *transform_; }
  SceneObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
  // Changes whenever a component or object is added, destroyed, moved or reordered in
  // this object's subtree (activation does not count), so a search below it can be
  // cached against it.
  uint64_t SubtreeVersion() const { return subtreeVersion_; }

  /* COMPONENTS */
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  Component* AddComponentInstance(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_) {
      if (c->IsDestroying()) continue;
      if (auto* t = ComponentCast<T>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  bool TryGetComponent(T*& out) const {
    out = GetComponent<T>();
    return out != nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_) {
      if (c->IsDestroying()) continue;
      if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    }
    return out;
  }
  // Self first, then children depth first in order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    WalkDepthFirst(includeInactive, [&](const SceneObject& o) {
      found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // Self first, then up the parent chain.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const SceneObject* o = this; o; o = o->parent_) {
      if (!includeInactive && !o->hierarchyActive_) continue;
      if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Transform;
  friend class SceneManager;
  friend class Scene;
  friend class Component;
  SceneObject(std::string name, std::unique_ptr<Transform> transform);
  void Attach(std::unique_ptr<Component> component);
  // Bumps the subtree version of this object and of each one above it.
  void TouchSubtree() {
    for (SceneObject* o = this; o; o = o->parent_) ++o->subtreeVersion_;
  }
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    WalkDepthFirst(includeInactive, [&](const SceneObject& o) {
      for (auto* t : o.GetComponents<T>()) out.push_back(t);
      return true;
    });
  }
  // Calls visit(object) for this object and those below, depth first in child order,
  // skipping inactive subtrees unless includeInactive, until visit gives false. A loop:
  // hierarchies from model files may be deep.
  template <class F>
  void WalkDepthFirst(bool includeInactive, F&& visit) const {
    std::vector<const SceneObject*> stack{this};
    while (!stack.empty()) {
      const SceneObject* o = stack.back();
      stack.pop_back();
      if (!includeInactive && !o->hierarchyActive_) continue;
      if (!visit(*o)) return;
      for (auto c = o->children_.rbegin(); c != o->children_.rend(); ++c) stack.push_back(c->get());
    }
  }
  // One object's part of UpdateActiveInHierarchy; true when its children must follow.
  bool ApplyActiveInHierarchy(bool parentActive);
  void UpdateActiveInHierarchy(bool parentActive);
  void RemoveComponentNow(Component* c);
  void SetSceneRecursive(Scene* scene);
  static std::unique_ptr<SceneObject> CloneTree(const SceneObject* src);
  // The object and its components, without children.
  static std::unique_ptr<SceneObject> CloneOne(const SceneObject* src);
  friend SceneObject* Instantiate(const SceneObject*, SceneObject*);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool hidden_ = false;
  bool selfActive_ = true;
  bool hierarchyActive_ = false;
  bool destroying_ = false;
  uint64_t subtreeVersion_ = 0;
  Transform* transform_ = nullptr;
  SceneObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<SceneObject>> children_;
};

template <class T>
T* Component::GetComponent() const {
  return object_ ? object_->GetComponent<T>() : nullptr;
}

/* DESTROY AND CLONE */
// Deferred to the end of the frame.
void Destroy(SceneObject* object);
void Destroy(Component* component);
// At once (tests and tools). Called while another destroy runs (from OnDestroy, a
// destroy callback or a wait that destroy cancelled), its callbacks run at once and
// its memory is released when the outermost destroy ends.
void DestroyNow(SceneObject* object);
void DestroyNow(Component* component);
// A copy of the template's tree with its components, under parent (or at the root
// of the active scene), keeping the template's local pose.
SceneObject* Instantiate(const SceneObject* original, SceneObject* parent = nullptr);
SceneObject* Instantiate(const SceneObject* original, SceneObject* parent, Vector3 position, Quaternion rotation);
template <class T>
T* Instantiate(const T* componentOfTemplate, SceneObject* parent = nullptr) {
  SceneObject* copy = Instantiate(&componentOfTemplate->object(), parent);
  return copy->GetComponent<T>();
}

}  // namespace engine
