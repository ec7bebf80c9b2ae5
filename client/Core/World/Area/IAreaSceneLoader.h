#pragma once
// IAreaSceneLoader: the world runtime's loader of area scenes, as far as the app shell
// calls it: go to the area of an address. World loading implements it; until then the
// app shell binds the sequential area-scene loader under it.
//
//   auto* loader = hv::ServiceLocator::Get<hv::IAreaSceneLoader>();
//   auto replacing = loader->ReplaceAreaAsync(hv::UserRepository::GetInstance()->CurrentAddressObservable().Value(), {});
//   co_await replacing;
//
// The load outlives the scene that asked for it (it replaces that scene), so it takes
// no cancellation token of the caller. Main thread only.

#include "Base/ServiceLocator.h"
#include "Core/Records/Address/Address.h"

#include "engine/Async/Task.h"

#include <memory>
#include <optional>
#include <string>

namespace hv {

class IAreaSceneLoader : public virtual IServiceBase {
 public:
  // Goes to the area of `address` (none: the default area) in the scene at
  // `sceneAddress`, or in the area's own scene when none is given. A failure ends the
  // task with its error.
  virtual engine::Task<void> ReplaceAreaAsync(std::shared_ptr<const Address> address,
                                              std::optional<std::string> sceneAddress) = 0;
};

}  // namespace hv
