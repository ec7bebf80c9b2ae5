#include "Core/UI/Area/ScenePresenterBase.h"

#include "Core/World/Area/SceneLoader.h"
#include "Core/World/Area/IAreaSceneLoader.h"
#include "Core/Services/DeepLink/DeepLinkService.h"

#include "engine/Core/Debug.h"

#include <memory>

namespace hv {

void ScenePresenterBase::OnStart() {
  deepLinks_->OnActivatedDeepLinkObservable()
      .Subscribe([this](const DeepLinkEvent& link) {
        // AreaWorldId answers none for other commands, a missing "param", "web" and
        // anything that is no world id.
        if (auto area = DeepLinkService::AreaWorldId(link)) RequestOutsideAreaChange(Address(*area, std::string()));
      })
      .AddTo(this);
}

engine::Task<void> ScenePresenterBase::LoadArea(Address address) {
  auto setting = SceneLoader::SetCurrentAddress(address, DestroyToken());
  co_await setting;
  // The switcher replaces this scene: its load is not bound to the presenter.
  auto replacing = areaLoader_->ReplaceAreaAsync(
      std::make_shared<const Address>(std::move(address)), std::nullopt);
  co_await replacing;
}

void ScenePresenterBase::StartLoadArea(Address address) { LoadArea(std::move(address)).Forget(); }

void ScenePresenterBase::RequestOutsideAreaChange(Address address) {
  const std::string area = address.areaName.value_or(std::string());
  if (!DeepLinkService::IsWorldId(area)) {
    // Outside text: its size only, never the text itself.
    engine::Debug::LogWarning("area change: a requested area name ({} bytes) is no world id; ignored", area.size());
    return;
  }
  // The area switcher itself refuses a world the server does not have.
  StartLoadArea(std::move(address));
}

}  // namespace hv
