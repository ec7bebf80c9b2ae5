#pragma once
// PooledObject: the base of an element of an ObjectPoolHandler. The element tells its
// pool it is free again by calling its own ReturnToPool; the pool never destroys it.
//
//   class ThrownThing : public hv::PooledObject {
//     void OnReturnToPool() override { object().SetActive(false); }
//   };
//   thing->ReturnToPool();   // OnReturnToPool, then the pool hears it
//
// Main thread only.

#include "engine/Reactive/Observable.h"
#include "engine/Reactive/Subject.h"
#include "engine/Reactive/Unit.h"
#include "engine/Scene/Component.h"

namespace hv {

class PooledObject : public engine::Behaviour {
 public:
  PooledObject() = default;
  // A clone starts with no listeners of its own: its pool subscribes anew.
  PooledObject(const PooledObject& other) : engine::Behaviour(other) {}
  PooledObject& operator=(const PooledObject&) = delete;
  HV_CLONEABLE(PooledObject)

  void ReturnToPool() {
    OnReturnToPool();
    onReturnToPool_.OnNext(engine::Unit{});
  }
  engine::Observable<engine::Unit> OnReturnToPoolAsObservable() const { return onReturnToPool_.AsObservable(); }

 protected:
  virtual void OnReturnToPool() {}

 private:
  engine::Subject<engine::Unit> onReturnToPool_;
};

}  // namespace hv
