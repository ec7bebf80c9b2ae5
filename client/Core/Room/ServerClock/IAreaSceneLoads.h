#pragma once
// IAreaSceneLoads: "an area scene has finished loading", for Core services that act
// after each area change (the server clock measures again). The app shell's sequential
// scene service implements it; without a binding nothing is told.

#include "Base/ServiceLocator.h"

#include "engine/Reactive/Disposable.h"

#include <functional>

namespace hv {

class IAreaSceneLoads : public virtual IServiceBase {
 public:
  // Runs fn once after each area scene that starts loading from now on has loaded,
  // until the handle is disposed.
  virtual engine::Disposable SubscribeAreaLoaded(std::function<void()> fn) = 0;
};

}  // namespace hv
