#pragma once
// Component and Behaviour: what is attached to a SceneObject. Behaviours get the
// per-frame callbacks.
//
//   class Spinner : public engine::Behaviour {
//     void OnStart() override { speed_ = 90; }
//     void OnUpdate() override { transform().Rotate(0, speed_ * engine::Time::deltaTime(), 0); }
//     float speed_ = 0;
//   };
//   auto* s = obj->AddComponent<Spinner>();   // OnCreate and OnEnable run here
//
// Order: OnCreate inside AddComponent (or at the first activation of an inactive
// object), OnEnable when it becomes active and enabled, OnStart before its first
// OnUpdate, then OnFixedStep / OnUpdate / OnLateUpdate each frame, OnDisable when
// it stops being active, OnDestroy at the end of the frame in which it was
// destroyed. DestroyToken() is cancelled at destroy. Main thread only; keep
// Ref<T>, never raw pointers, across frames.
//
// A member coroutine returning engine::Task is bound to its component: each of its
// waits ends with OperationCanceledException when the component is destroyed (see
// engine/Async/Task.h), so code after an await never runs on a destroyed component.

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/Observable.h"
#include "engine/Reactive/Subject.h"
#include "engine/Reactive/Unit.h"
#include "engine/Scene/Ref.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class SceneObject;
class Transform;
class SceneManager;

class Component : public EngineObject, public IDisposableOwner {
 public:
  Component() = default;
  Component(const Component& other);
  Component& operator=(const Component&) = delete;
  ~Component() override;

  SceneObject& object() const { return *object_; }
  SceneObject* owner() const { return object_; }
  Transform& transform() const;
  const std::string& name() const;

  // Cancelled when this component (or its object) is destroyed.
  CancellationToken DestroyToken();
  // Runs once when the component is destroyed (after OnDestroy).
  void OnDestroyed(std::function<void()> callback);
  // Publishes once, at destroy, then completes.
  Observable<Unit> OnDestroyAsObservable();
  // subscription.AddTo(this): ends with this component.
  void AddDisposable(Disposable disposable) override;
  bool IsDestroying() const { return destroying_; }
  bool IsCreated() const { return created_; }

  // A copy of this component for Instantiate; types that can be cloned override it
  // (HV_CLONEABLE does it for copyable types).
  virtual std::unique_ptr<Component> Clone() const;

  template <class T>
  T* GetComponent() const;

  // A dense id of this component's dynamic type, given out when it joins an object.
  uint32_t TypeIndex() const;

  // Type tags for hot loops that would otherwise dynamic_cast every component of every
  // object (the UI's hit test); a class sets its own in its constructor.
  enum class Tag : uint8_t { Graphic = 1, Canvas = 2, Mask = 4, RectTransform = 8 };
  bool HasTag(Tag tag) const { return (tags_ & static_cast<uint8_t>(tag)) != 0; }

 protected:
  void AddTag(Tag tag) { tags_ |= static_cast<uint8_t>(tag); }

  friend class SceneObject;
  friend class SceneManager;
  virtual void OnCreate() {}
  virtual void OnDestroy() {}
  // Behaviours hook activation; plain components don't.
  virtual void SetActiveState(bool /*active*/) {}

 private:
  void RunCreate();
  void RunDestroy();
  SceneObject* object_ = nullptr;
  bool created_ = false;
  bool destroying_ = false;
  uint8_t tags_ = 0;
  mutable uint32_t typeIndex_ = 0;  // 0: not yet known
  std::unique_ptr<CancellationTokenSource> destroySource_;
  std::vector<std::function<void()>> destroyedCallbacks_;
  struct Reactive {
    CompositeDisposable disposables;
    std::unique_ptr<Subject<Unit>> destroyed;
  };
  std::unique_ptr<Reactive> reactive_;
};

class Behaviour : public Component {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool IsActiveAndEnabled() const { return running_; }

 protected:
  friend class SceneManager;
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnUpdate() {}
  virtual void OnFixedStep() {}
  virtual void OnLateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnPause(bool /*paused*/) {}
  virtual void OnFocus(bool /*focused*/) {}
  virtual void OnQuit() {}

 private:
  void SetActiveState(bool active) override;
  void Refresh();
  bool enabled_ = true;
  bool objectActive_ = false;
  bool running_ = false;  // OnEnable called, OnDisable not yet
  bool started_ = false;
  int32_t slot_ = -1;     // index in the scene manager's dispatch list
};

namespace detail {
// The id TypeIndex gives every component of this dynamic type (any thread).
uint32_t ComponentTypeIndexOf(const std::type_info& type);

// What a dynamic_cast<T*> of a component gives, kept per dynamic type: the cast's
// result for one type of component is the same for all of them, so only the first
// of each type pays dynamic_cast's walk of the class tree and its type-name compares.
// A cache per thread (of a pure answer), indexed by TypeIndex.
template <class T>
struct ComponentCasts {
  static constexpr std::ptrdiff_t kUnknown = PTRDIFF_MIN;
  static constexpr std::ptrdiff_t kNone = PTRDIFF_MIN + 1;
  static std::vector<std::ptrdiff_t>& Offsets() {
    thread_local std::vector<std::ptrdiff_t> offsets;  // cache: dynamic_cast's answers
    return offsets;
  }
};
}  // namespace detail

// dynamic_cast<T*>(component), without its cost after the first component of each type.
template <class T>
T* ComponentCast(Component* component) {
  using U = std::remove_cv_t<T>;
  if constexpr (std::is_same_v<U, Component>) {
    return component;
  } else {
    if (!component) return nullptr;
    auto& offsets = detail::ComponentCasts<U>::Offsets();
    const uint32_t id = component->TypeIndex();
    if (id >= offsets.size()) offsets.resize(id + 1, detail::ComponentCasts<U>::kUnknown);
    std::ptrdiff_t& offset = offsets[id];
    char* base = reinterpret_cast<char*>(component);
    if (offset == detail::ComponentCasts<U>::kUnknown) {
      U* cast = dynamic_cast<U*>(component);
      offset = cast ? reinterpret_cast<char*>(cast) - base : detail::ComponentCasts<U>::kNone;
    }
    if (offset == detail::ComponentCasts<U>::kNone) return nullptr;
    return reinterpret_cast<U*>(base + offset);
  }
}

}  // namespace engine

namespace engine::detail {
// The promise of a component's coroutine: its first argument (for a member
// coroutine, *this) is the component that its waits are bound to. Forwarding
// references, because g++ 12 passes *this as an xvalue rather than an lvalue.
template <class T>
struct ComponentPromise : BoundPromise<T> {
  template <class Owner, class... Args>
  explicit ComponentPromise(Owner&& owner, Args&&...) : BoundPromise<T>(BindingOf(owner)) {}

 private:
  static OwnerBinding BindingOf(const Component& owner) {
    // DestroyToken() makes its source on first use: not a change a caller can see.
    auto& self = const_cast<Component&>(owner);
    const std::shared_ptr<ObjectLife>& life = owner.Life();
    return OwnerBinding{self.DestroyToken(), std::shared_ptr<const bool>(life, &life->alive)};
  }
};

// Complete types only: a lambda's closure, incomplete inside its own body, is never a component.
template <class T>
concept CompleteComponent = requires { sizeof(T); } && std::derived_from<std::remove_cv_t<T>, Component>;
}  // namespace engine::detail

// Coroutines whose first parameter is a component (member coroutines of components)
// take the bound promise.
template <class T, class Self, class... Args>
  requires engine::detail::CompleteComponent<Self>
struct std::coroutine_traits<engine::Task<T>, Self&, Args...> {
  using promise_type = engine::detail::ComponentPromise<T>;
};

// Gives a copyable component type its Clone().
#define HV_CLONEABLE(Type) \
  std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<Type>(*this); }

// GetComponent<T>() is defined with SceneObject; every user of Component gets it.
#include "engine/Scene/SceneObject.h"
