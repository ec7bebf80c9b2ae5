/*
 * Creates the model at start and lets each new text update the label and, from the current world
 * id, the icon.
 */
#include "Core/UI/Hud/AreaAddressPresenter.h"

#include "Core/Services/User/AreaInformationService.h"

namespace hv {

void AreaAddressPresenter::OnStart() {
  areaAddressModel_ = std::make_unique<AreaAddressModel>(*users_);
  areaAddressModel_->OnUpdateCurrentAreaName()
      .Subscribe([this](const std::string& text) {
        if (areaAddressView_) areaAddressView_->SetAddress(text);
        if (areaIconView_) areaIconView_->SetAreaIcon(AreaInformationService::GetCurrentWorldID());
      })
      .AddTo(this);
}

// The model is still null if OnStart has not run.
void AreaAddressPresenter::OnDestroy() {
  if (areaAddressModel_) areaAddressModel_->Dispose();
}

}  // namespace hv
