#pragma once
// LabelBillboard: keeps a world-space label square to the main camera (its rotation is
// the camera's), so that it reads the right way round from wherever the camera looks.
//
//   labelCanvas->AddComponent<hv::LabelBillboard>();
//
// Main thread only.

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace engine {
class Camera;
}

namespace hv {

class LabelBillboard : public engine::Behaviour {
 public:
  HV_CLONEABLE(LabelBillboard)

  // Turns now (also called after each frame's animation).
  void Face();

 protected:
  void OnLateUpdate() override { Face(); }

 private:
  engine::Ref<engine::Camera> camera_;
};

}  // namespace hv
