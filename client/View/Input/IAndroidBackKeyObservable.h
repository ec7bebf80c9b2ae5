#pragma once
// IAndroidBackKeyObservable: what receivers of the back key subscribe to, each with a
// priority; only the highest-priority subscriber hears a press.

#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/Unit.h"

#include <functional>

namespace hv {

class IAndroidBackKeyObservable {
 public:
  virtual ~IAndroidBackKeyObservable() = default;
  virtual engine::Disposable Subscribe(std::function<void(engine::Unit)> onKeyDown, int priority) = 0;
};

}  // namespace hv
