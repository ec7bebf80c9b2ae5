#pragma once
// BillBoardView: turns a world object about the vertical axis so that it faces the
// main camera while staying upright.
//
// Main thread only.

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace engine {
class Transform;
}

namespace hv {

class BillBoardView : public engine::Behaviour {
 protected:
  void OnStart() override;
  void OnLateUpdate() override;

 private:
  engine::Ref<engine::Transform> cameraTransform_;
};

}  // namespace hv
