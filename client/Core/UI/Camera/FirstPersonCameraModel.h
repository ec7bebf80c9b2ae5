#pragma once
// FirstPersonCameraModel: whether the local camera looks through the avatar's eyes.
// Shared through the model registry: every reader takes it with GetOrSet, and the
// first-person camera presenter removes it when it ends.
//
//   auto model = hv::FirstPersonCameraModel::GetOrRegister();
//   model->IsEnabled().Subscribe([](bool on) { ... }).AddTo(this);
//
// Main thread only.

#include "Core/Services/ModelLocator/ModelBase.h"
#include "Core/Services/ModelLocator/ModelLocator.h"

#include "engine/Reactive/ReactiveProperty.h"

#include <memory>

namespace hv {

class FirstPersonCameraModel : public ModelBase {
 public:
  engine::ReactiveProperty<bool>& IsEnabled() { return isEnabled_; }
  const engine::ReactiveProperty<bool>& IsEnabled() const { return isEnabled_; }

  // The registered model, or a fresh one registered now (a spare is disposed).
  static std::shared_ptr<FirstPersonCameraModel> GetOrRegister() {
    return ModelLocator::GetOrSet(std::make_shared<FirstPersonCameraModel>(), true);
  }

 private:
  engine::ReactiveProperty<bool> isEnabled_{false};
};

}  // namespace hv
