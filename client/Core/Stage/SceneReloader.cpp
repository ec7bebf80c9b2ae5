/*
 * Reloads the current area by asking the area loader to replace it with the address it already
 * has, without waiting.
 */
#include "Core/Stage/SceneReloader.h"

#include "Base/ServiceLocator.h"
#include "Core/Repositories/User/UserRepository.h"
#include "Core/Service/Area/IAreaSceneLoader.h"

namespace hv {

void SceneReloader::ReloadScene() {
  auto address = UserRepository::GetInstance()->CurrentAddressObservable().Value();
  ServiceLocator::Get<IAreaSceneLoader>()->ReplaceAreaAsync(address, std::nullopt).Forget();
}

}  // namespace hv
