/*
 * A click only writes the shared model; the buttons swap when the model reports its value, so a
 * switch made elsewhere moves them too.
 */
#include "Core/UI/Camera/FirstPersonButtonPresenter.h"

#include "Core/UI/Camera/FirstPersonCameraModel.h"

#include "engine/Scene/SceneObject.h"
#include "engine/UI/Button.h"

namespace hv {

void FirstPersonButtonPresenter::OnStart() {
  if (engine::Button* fp = firstPersonButton.Get()) fp->object().SetActive(true);
  if (engine::Button* tp = thirdPersonButton.Get()) tp->object().SetActive(false);
  if (engine::Button* fp = firstPersonButton.Get()) fp->onClick.AddListener([this] { SetEnabled(true); }).AddTo(this);
  if (engine::Button* tp = thirdPersonButton.Get()) tp->onClick.AddListener([this] { SetEnabled(false); }).AddTo(this);
  model_ = FirstPersonCameraModel::GetOrRegister();
  // Subscribing delivers the current value at once, which corrects the third-person layout set
  // above if first person is already on.
  model_->IsEnabled()
      .Subscribe([this](bool enabled) {
        if (engine::Button* fp = firstPersonButton.Get()) fp->object().SetActive(!enabled);
        if (engine::Button* tp = thirdPersonButton.Get()) tp->object().SetActive(enabled);
      })
      .AddTo(this);
}

void FirstPersonButtonPresenter::SetEnabled(bool enabled) {
  if (model_) model_->IsEnabled().SetValue(enabled);
}

}  // namespace hv
