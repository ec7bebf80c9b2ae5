#include "App/Scenes/SequentialAreaSceneLoader.h"

#include "App/Scenes/SequentialSceneService.h"

#include "engine/Core/Exception.h"

namespace hv {

engine::Task<void> SequentialAreaSceneLoader::ReplaceAreaAsync(std::shared_ptr<const Address> address,
                                                               std::optional<std::string> sceneAddress) {
  if (sceneAddress && !sceneAddress->empty()) {
    throw engine::NotSupportedException("An area in a scene of the caller's choosing needs world loading.");
  }
  // The service takes an address of its own: hand it a copy.
  auto own = address ? std::make_shared<Address>(*address) : nullptr;
  auto replacing = ServiceLocator::Get<SequentialSceneService>()->ReplaceAreaAsync(std::move(own));
  co_await replacing;
}

}  // namespace hv
