#pragma once
// IAreaSceneReplacer: the last step of an area change: run the queued pre-processes
// and load the scene named by the scene address ("Base" when none, or when no scene
// of that name exists); the new scene then builds the area of the current address.
// The app shell's sequential scene service implements it.

#include "Base/ServiceLocator.h"
#include "Core/Records/Address/Address.h"

#include "engine/Async/Task.h"

#include <optional>

namespace hv {

class IAreaSceneReplacer : public virtual IServiceBase {
 public:
  virtual engine::Task<void> ReplaceAreaSceneAsync(std::optional<Address> sceneAddress) = 0;
};

}  // namespace hv
