#pragma once
// WorldSpaceCanvasCameraSetter: gives a world-space canvas the main camera when its
// scene starts, so its widgets take pointer events.

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Canvas.h"

namespace hv {

class WorldSpaceCanvasCameraSetter : public engine::Behaviour {
 public:
  HV_CLONEABLE(WorldSpaceCanvasCameraSetter)
  void SetTargetCanvas(engine::Canvas* canvas) { targetCanvas_ = engine::Ref<engine::Canvas>(canvas); }

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Canvas> targetCanvas_;
};

}  // namespace hv
