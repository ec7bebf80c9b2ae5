#include "Core/World/Stage/SceneReloader.h"

#include "Base/ServiceLocator.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/World/Area/IAreaSceneLoader.h"

namespace hv {

void SceneReloader::ReloadScene() {
  auto address = UserRepository::GetInstance()->CurrentAddressObservable().Value();
  ServiceLocator::Get<IAreaSceneLoader>()->ReplaceAreaAsync(address, std::nullopt).Forget();
}

}  // namespace hv
