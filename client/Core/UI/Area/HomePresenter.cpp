/*
 * Raises the frame rate while the home scene lives and fetches an area's world information before
 * the base class switches to it.
 */
#include "Core/UI/Area/HomePresenter.h"

#include "Core/Services/User/AreaInformationService.h"

#include "engine/Core/FrameLoop.h"

namespace hv {

void HomePresenter::OnStart() {
  ScenePresenterBase::OnStart();
  // Read before the next line overwrites it; with 30 found here, OnDestroy sets 30 again, not 60.
  defaultFrameRate_ = engine::Time::targetFrameRate();
  engine::Time::SetTargetFrameRate(HomeFrameRate);
  frameRateRaised_ = true;
  if (areaIconButtonGroup_) {
    areaIconButtonGroup_->OnClickLoadAreaButtonObservable()
        .Subscribe([this](const Address& address) { StartLoadArea(address); })
        .AddTo(this);
  }
}

engine::Task<void> HomePresenter::LoadArea(Address address) {
  if (loadingImage_) loadingImage_->Play();
  // If this fails, the exception leaves LoadArea here and the area switch never starts.
  auto fetching = AreaInformationService::GetWorldInfo(address.areaName.value_or(std::string()));
  co_await fetching;
  auto loading = ScenePresenterBase::LoadArea(std::move(address));
  co_await loading;
}

void HomePresenter::OnDestroy() {
  // Only a presenter that started raised the rate; one destroyed before has nothing to give back.
  if (frameRateRaised_) engine::Time::SetTargetFrameRate(defaultFrameRate_);
  ScenePresenterBase::OnDestroy();
}

}  // namespace hv
