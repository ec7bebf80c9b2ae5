#pragma once
// AreaAddressPresenter: keeps the HUD's area address and icon on the current world and
// room from its first frame on.

#include "Base/AppService.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/UI/Hud/AreaAddressModel.h"
#include "Core/UI/Hud/AreaAddressView.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <memory>

namespace hv {

class AreaAddressPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  AreaAddressPresenter() = default;
  AreaAddressPresenter(const AreaAddressPresenter& other)
      : engine::Behaviour(other), areaAddressView_(other.areaAddressView_), areaIconView_(other.areaIconView_) {}
  HV_CLONEABLE(AreaAddressPresenter)

  // From the HUD's scope.
  HV_INJECT(AppService<UserRepositorySlot>)
  void Construct(UserRepositorySlot* users) { users_ = users; }

  void SetViews(AreaAddressView* address, AreaIconView* icon) {
    areaAddressView_ = address;
    areaIconView_ = icon;
  }

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  UserRepositorySlot* users_ = nullptr;
  engine::Ref<AreaAddressView> areaAddressView_;
  engine::Ref<AreaIconView> areaIconView_;
  std::unique_ptr<AreaAddressModel> areaAddressModel_;
};

}  // namespace hv
