#pragma once
// Ref<T>: a handle to an engine object (scene object or component) that reads as
// null once the object is destroyed. Keep Refs, never raw pointers, across a frame
// or an await.
//
//   engine::Ref<Label> label = obj->GetComponent<Label>();
//   co_await engine::Delay(500, ct);
//   if (label) label->SetText("done");   // safe: null if the label was destroyed
//
// Main thread only. A Ref does not keep its object alive.

#include <atomic>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace engine {

// Shared liveness flag of one engine object; outlives the object while Refs exist.
struct ObjectLife {
  bool alive = true;
};

// Base of everything a Ref can point to.
class EngineObject {
 public:
  EngineObject() : life_(std::make_shared<ObjectLife>()), instanceId_(NextInstanceId()) {}
  // A copy is a new object with its own identity.
  EngineObject(const EngineObject&) : EngineObject() {}
  EngineObject& operator=(const EngineObject&) { return *this; }
  virtual ~EngineObject() { life_->alive = false; }

  bool IsAlive() const { return life_->alive; }
  int64_t GetInstanceID() const { return instanceId_; }
  const std::shared_ptr<ObjectLife>& Life() const { return life_; }

 protected:
  // Marks the object gone before its memory is released (destroy is two-step).
  void MarkDestroyed() { life_->alive = false; }

 private:
  // Atomic: sounds are decoded into clips on worker threads.
  static int64_t NextInstanceId() {
    static std::atomic<int64_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed) + 1;
  }
  std::shared_ptr<ObjectLife> life_;
  int64_t instanceId_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : ptr_(object), life_(object ? object->Life() : nullptr) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : ptr_(other.Get()), life_(other.Get() ? other.Get()->Life() : nullptr) {}

  T* Get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() {
    ptr_ = nullptr;
    life_.reset();
  }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<ObjectLife> life_;
};

// Casts a Ref down; null when the object is of another type or gone.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
  return Ref<T>(dynamic_cast<T*>(r.Get()));
}

}  // namespace engine
