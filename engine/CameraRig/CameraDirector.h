#pragma once
// CameraDirector: sits on the real Camera and shows the live rig camera: the enabled
// RigCamera of highest priority (ties: the one enabled last). When the live camera
// changes it blends from the previous one over the blend's time (Cut: at once).
//
//   auto* director = mainCamera->object().AddComponent<engine::CameraDirector>();
//   director->defaultBlend = {engine::CameraBlendStyle::EaseInOut, 0.5f};
//   closeUp->SetPriority(30);               // takes over with a half-second blend
//
// Every LateUpdate (after Update moved the targets and the animators posed them)
// the director updates every enabled rig camera's pose with the frame's delta
// (unscaled with ignoreTimeScale), picks the live one, blends, and writes the pose
// and field of view to its object and Camera. A blend runs from the outgoing
// camera's pose as it goes on updating (its last pose once it is disabled or gone);
// a change during a blend starts the new blend from the pose shown at that moment.
// One director per frame loop: each updates every rig camera of the loop. Main
// thread only.

#include "engine/CameraRig/RigCamera.h"

namespace engine {

enum class CameraBlendStyle { Cut, Linear, EaseInOut };

struct CameraBlend {
  CameraBlendStyle style = CameraBlendStyle::EaseInOut;
  float time = 2.f;
};

class CameraDirector : public Behaviour {
 public:
  HV_CLONEABLE(CameraDirector)

  CameraBlend defaultBlend;
  bool ignoreTimeScale = false;

  RigCamera* liveCamera() const { return live_.Get(); }
  bool isBlending() const { return blending_; }
  const CameraPose& output() const { return output_; }
  // Runs the director's frame now (LateUpdate does it with the frame's delta).
  void UpdateNow(float dt);

 protected:
  void OnLateUpdate() override;

 private:
  RigCamera* Choose() const;

  Ref<RigCamera> live_;
  Ref<RigCamera> from_;
  CameraPose fromPose_;  // the outgoing pose when from_ is gone
  CameraPose output_;
  CameraBlend blend_;
  bool blending_ = false;
  float elapsed_ = 0;
};

}  // namespace engine
