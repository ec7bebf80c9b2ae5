#pragma once
// GuidArrowView: a guide line from the player towards a target in the world. The
// line object is meant to hang directly under the player. Main thread only.

#include "engine/Render/LineRenderer.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/Transform.h"

namespace hv {

class GuidArrowView : public engine::Behaviour {
 public:
  GuidArrowView() = default;
  GuidArrowView(const GuidArrowView& other) = default;
  HV_CLONEABLE(GuidArrowView)

  engine::Ref<engine::LineRenderer> lineRenderer;

  void SetEnable(bool isActive);
  // Shows the line and points it from the player to the target; hides it when
  // either is missing or they (nearly) coincide.
  void SetPositions(const engine::Transform* playerTransform, const engine::Transform* endPosition);

 protected:
  void OnStart() override;
};

}  // namespace hv
