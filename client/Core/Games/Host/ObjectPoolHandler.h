#pragma once
// ObjectPoolHandler<T>: a pool of recycled game objects (thrown things, effects,
// numbers) whose elements derive from PooledObject. GetObject hands out the oldest free
// element, or a new copy of the template when none is free; an element comes back
// through its own ReturnToPool. The pool has no upper bound and never destroys an
// element; one destroyed by someone else is skipped and forgotten, never handed out.
//
//   class SparkPool : public hv::ObjectPoolHandler<Spark> {
//     void OnInstantiate(Spark* spark) override { spark->SetOwner(this); }
//   };
//   pool->SetTemplate(sparkTemplate);
//   Spark* spark = pool->GetObject();   // as it was returned: the caller places it
//   spark->ReturnToPool();
//
// Main thread only.

#include "Core/Games/Host/PooledObject.h"

#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/Unit.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <type_traits>
#include <vector>

namespace hv {

template <class T>
class ObjectPoolHandler : public engine::Behaviour {
  static_assert(std::is_base_of_v<PooledObject, T>, "pool elements derive from PooledObject");

 public:
  void SetTemplate(T* element) { template_ = engine::Ref<T>(element); }
  T* Template() const { return template_.Get(); }

  // The oldest free element that still exists, else a new one (null without a template).
  T* GetObject() {
    while (!objectPool_.empty()) {
      engine::Ref<T> next = objectPool_.front();
      objectPool_.pop_front();
      if (T* element = next.Get()) {
        activeObjectList_.push_back(next);
        return element;
      }
    }
    T* original = template_.Get();
    if (original == nullptr) return nullptr;
    T* element = engine::Instantiate(original, nullptr);
    engine::Ref<T> handle(element);
    element->OnReturnToPoolAsObservable()
        .Subscribe([this, handle](engine::Unit) {
          if (T* returned = handle.Get()) ReturnObject(returned);
        })
        .AddTo(this);
    OnInstantiate(element);
    activeObjectList_.push_back(handle);
    return element;
  }

  // Takes a handed-out element back; a second return, or a foreign element, changes nothing.
  virtual void ReturnObject(T* obj) {
    auto it = std::find_if(activeObjectList_.begin(), activeObjectList_.end(),
                           [obj](const engine::Ref<T>& e) { return e.Get() == obj; });
    if (obj == nullptr || it == activeObjectList_.end()) return;
    activeObjectList_.erase(it);
    objectPool_.push_back(engine::Ref<T>(obj));
  }

  std::size_t FreeCount() const { return objectPool_.size(); }
  std::size_t ActiveCount() const { return activeObjectList_.size(); }
  // The handed-out elements, oldest first.
  const std::vector<engine::Ref<T>>& ActiveObjectList() const { return activeObjectList_; }

 protected:
  // Once for each new element, before it is handed out.
  virtual void OnInstantiate(T* /*obj*/) {}

 private:
  engine::Ref<T> template_;
  std::deque<engine::Ref<T>> objectPool_;
  std::vector<engine::Ref<T>> activeObjectList_;
};

}  // namespace hv
