#pragma once
// DialogCanvasScale: the scale of a scene's dialog canvas. Dialogs are laid out in pixels
// of a 1280x720 screen; on a smaller screen they shrink by the HUD's own scale, so that
// they keep their share of it, and on a larger one they keep their size. Follows the
// screen as it turns or resizes. Main thread only.
//
//   canvasObject->AddComponent<hv::DialogCanvasScale>();   // beside its Canvas

#include "engine/Math/Vector2.h"
#include "engine/Scene/Component.h"

#include <cstdint>

namespace hv {

class DialogCanvasScale : public engine::Behaviour {
 public:
  DialogCanvasScale() = default;
  DialogCanvasScale(const DialogCanvasScale& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(DialogCanvasScale)

  // The scale for a screen of that size (pixels): the HUD's, at most 1.
  static float ScaleFor(engine::Vector2 screen);

 protected:
  void OnEnable() override;
  void OnUpdate() override;

 private:
  void Apply();
  uint64_t applied_ = 0;
};

}  // namespace hv
