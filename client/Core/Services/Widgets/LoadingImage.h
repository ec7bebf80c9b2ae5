#pragma once
// LoadingImage: a spinning busy image, hidden from the moment it exists until a
// caller shows it.

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/Transform.h"

namespace hv {

class LoadingImage : public engine::Behaviour {
 public:
  LoadingImage() = default;
  LoadingImage(const LoadingImage& other) = default;
  HV_CLONEABLE(LoadingImage)

  // Authored: the transform that spins.
  void SetLoadingImage(engine::Transform* spinning) { loadingImage_ = spinning; }
  engine::Transform* loadingImage() const { return loadingImage_.Get(); }

  void SetActiveLoadingImage(bool isActive);

 protected:
  void OnCreate() override;

 private:
  engine::Ref<engine::Transform> loadingImage_;
  bool isControlled_ = false;
};

}  // namespace hv
