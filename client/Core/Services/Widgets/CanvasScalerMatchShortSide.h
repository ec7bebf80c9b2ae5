#pragma once
// CanvasScalerMatchShortSide: makes the canvas scaler on its object match the
// screen's width on screens taller than the reference, else its height.
//
// Main thread only.

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace engine {
class CanvasScaler;
}

namespace hv {

class CanvasScalerMatchShortSide : public engine::Behaviour {
 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  engine::Ref<engine::CanvasScaler> canvasScaler_;
};

}  // namespace hv
