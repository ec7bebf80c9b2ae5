#pragma once
// SequentialAreaSceneLoader: the area-scene loader the app shell binds until world
// loading brings its own: it goes to an area through the sequential area-scene service,
// in the area's own scene or "Base".
//
//   hv::ServiceLocator::Bind<hv::IAreaSceneLoader, hv::SequentialAreaSceneLoader>();
//   auto reloading = hv::ServiceLocator::Get<hv::IAreaSceneLoader>()->ReplaceAreaAsync(address, std::nullopt);
//
// A scene address of the caller's choosing needs world loading: asking for one is a
// NotSupportedException. Main thread only.

#include "Base/ServiceLocator.h"
#include "Core/Service/Area/IAreaSceneLoader.h"

namespace hv {

class SequentialAreaSceneLoader final : public Service<SequentialAreaSceneLoader>, public IAreaSceneLoader {
 public:
  engine::Task<void> ReplaceAreaAsync(std::shared_ptr<const Address> address,
                                      std::optional<std::string> sceneAddress) override;
};

}  // namespace hv
