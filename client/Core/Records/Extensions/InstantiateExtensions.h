#pragma once
// InstantiateExtensions: copies engine objects one per frame, in the order the copies
// were asked for. Each call takes a ticket in one queue of the run (InstantiateTickets), copies when its
// ticket reaches the head, and gives the ticket up one frame later.
//
//   Enemy* enemy = co_await hv::InstantiateExtensions::InstantiateAsync(enemyTemplate, &field->transform());
//
// T is SceneObject or a component type; a component's copy is the same component on
// the copied object. A call holds Refs while it waits: an original or parent destroyed
// meanwhile fails the call with ArgumentNullException. Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Async/Task.h"
#include "engine/Async/Waits.h"
#include "engine/Core/Exception.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Scene/Transform.h"

#include <deque>
#include <string>
#include <type_traits>

namespace hv {

// The tickets of InstantiateExtensions, one queue per locator.
class InstantiateTickets : public Service<InstantiateTickets> {
 public:
  std::deque<std::string> order;
};

class InstantiateExtensions {
 public:
  template <class T>
  static engine::Task<T*> InstantiateAsync(T* original) {
    return Queue<T>([o = engine::Ref<T>(original)] { return Instantiate<T>(Live(o, "original")); });
  }
  template <class T>
  static engine::Task<T*> InstantiateAsync(T* original, engine::Transform* parent) {
    return InstantiateAsync<T>(original, parent, false);
  }
  template <class T>
  static engine::Task<T*> InstantiateAsync(T* original, engine::Transform* parent, bool worldPositionStays) {
    return Queue<T>([o = engine::Ref<T>(original), p = engine::Ref<engine::Transform>(parent), worldPositionStays] {
      return Instantiate<T>(Live(o, "original"), Live(p, "parent"), worldPositionStays);
    });
  }
  template <class T>
  static engine::Task<T*> InstantiateAsync(T* original, engine::Vector3 position, engine::Quaternion rotation) {
    return Queue<T>([o = engine::Ref<T>(original), position, rotation] {
      return Instantiate<T>(Live(o, "original"), position, rotation);
    });
  }
  template <class T>
  static engine::Task<T*> InstantiateAsync(T* original, engine::Vector3 position, engine::Quaternion rotation,
                                           engine::Transform* parent) {
    return Queue<T>([o = engine::Ref<T>(original), position, rotation, p = engine::Ref<engine::Transform>(parent)] {
      return Instantiate<T>(Live(o, "original"), position, rotation, Live(p, "parent"));
    });
  }

  // Tickets of pending calls and of copies made in the last frame, oldest first.
  static const std::deque<std::string>& PendingTickets() { return instantiateOrder(); }

 private:
  static std::deque<std::string>& instantiateOrder();
  static std::string SubscribeOrder();
  static engine::Task<void> Release(std::string guid);

  template <class T, class Make>
  static engine::Task<T*> Queue(Make make) {
    std::string guid = SubscribeOrder();
    engine::Task<void> turn = engine::WaitUntil([guid] {
      auto& order = instantiateOrder();
      return !order.empty() && order.front() == guid;
    });
    co_await turn;
    std::exception_ptr failure;
    T* copy = nullptr;
    try {
      copy = make();
    } catch (...) {
      failure = std::current_exception();
    }
    // A failed copy gives its ticket up too; else every later call would wait for ever.
    Release(guid).Forget();
    if (failure) std::rethrow_exception(failure);
    co_return copy;
  }

  template <class U>
  static U* Live(const engine::Ref<U>& ref, const char* name) {
    U* object = ref.Get();
    if (!object) throw engine::ArgumentNullException(name);
    return object;
  }

  template <class T>
  static const engine::SceneObject* ObjectOf(const T* original) {
    if constexpr (std::is_base_of_v<engine::SceneObject, T>) {
      return original;
    } else {
      return &original->object();
    }
  }
  template <class T>
  static T* Result(engine::SceneObject* copy) {
    if constexpr (std::is_base_of_v<engine::SceneObject, T>) {
      return static_cast<T*>(copy);
    } else {
      return copy->GetComponent<T>();
    }
  }

  template <class T>
  static T* Instantiate(T* original) {
    return Result<T>(engine::Instantiate(ObjectOf(original)));
  }
  template <class T>
  static T* Instantiate(T* original, engine::Transform* parent, bool worldPositionStays) {
    const engine::SceneObject* source = ObjectOf(original);
    if (!worldPositionStays) return Result<T>(engine::Instantiate(source, &parent->object()));
    engine::SceneObject* copy = engine::Instantiate(source);
    const engine::Transform& from = source->transform();
    copy->transform().SetPositionAndRotation(from.position(), from.rotation());
    copy->transform().SetLocalScale(from.worldScale());
    copy->transform().SetParent(parent, true);
    return Result<T>(copy);
  }
  template <class T>
  static T* Instantiate(T* original, engine::Vector3 position, engine::Quaternion rotation) {
    return Result<T>(engine::Instantiate(ObjectOf(original), nullptr, position, rotation));
  }
  template <class T>
  static T* Instantiate(T* original, engine::Vector3 position, engine::Quaternion rotation,
                        engine::Transform* parent) {
    return Result<T>(engine::Instantiate(ObjectOf(original), &parent->object(), position, rotation));
  }
};

}  // namespace hv
