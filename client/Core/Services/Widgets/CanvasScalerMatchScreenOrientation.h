#pragma once
// CanvasScalerMatchScreenOrientation: gives the canvas scaler on its object the
// authored (landscape) reference resolution in landscape and the swapped one in
// portrait.
//
// Main thread only.

#include "engine/Math/Vector2.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace engine {
class CanvasScaler;
}

namespace hv {

class CanvasScalerMatchScreenOrientation : public engine::Behaviour {
 public:
  engine::Vector2 DefaultReferenceResolution() const { return defaultReferenceResolution_; }

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  engine::Ref<engine::CanvasScaler> canvasScaler_;
  engine::Vector2 defaultReferenceResolution_;
};

}  // namespace hv
