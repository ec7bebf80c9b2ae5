#pragma once
// IAreaScenePreProcesses: work queued for the start of the next area change (run once,
// then dropped). The app shell's sequential scene service implements it; world objects
// of the current area (the player spawner's warp-count reset) queue through it.

#include "Base/ServiceLocator.h"

#include "engine/Async/Task.h"

#include <functional>

namespace hv {

class IAreaScenePreProcesses : public virtual IServiceBase {
 public:
  virtual void AddPreProcess(std::function<engine::Task<void>()> preProcess) = 0;
};

}  // namespace hv
