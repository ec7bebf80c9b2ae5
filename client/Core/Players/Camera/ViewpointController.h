#pragma once
// ViewpointController: feeds the viewpoint input into the free-look rig's two axes
// every frame. Enabled, it waits for its input handler and switches it on; disabled,
// it switches the handler off and zeroes both axes, so the rig stops turning.
//
//   controller->Constructor(rig, viewpointInputHandler);
//
// Main thread only.

#include "Core/Players/Camera/ViewpointInputHandler.h"

#include "engine/CameraRig/OrbitRig.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class ViewpointController : public engine::Behaviour {
 public:
  void Constructor(engine::OrbitRig* rig, ViewpointInputHandler* viewpointInputHandler);
  bool IsRotatingViewpoint() const;

 protected:
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;

 private:
  engine::Task<void> EnableInputHandlerWhenReady();

  engine::Ref<engine::OrbitRig> rig_;
  engine::Ref<ViewpointInputHandler> viewpointInputHandler_;
};

}  // namespace hv
