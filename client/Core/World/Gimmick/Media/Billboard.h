#pragma once
// Billboard: turns a world node about its vertical axis so that its forward axis
// faces the main camera (taken at the node's own height), every frame.

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/Transform.h"

namespace hv {

class Billboard : public engine::Behaviour {
 public:
  HV_CLONEABLE(Billboard)

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  engine::Ref<engine::Transform> cameraTransform_;
};

}  // namespace hv
