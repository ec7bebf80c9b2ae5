#pragma once
// AvatarEyeModel: points a player avatar's eyes at the main camera or straight ahead,
// and tells whether the camera stands behind the player or almost inside the head.
// It drives every VRM avatar under the player pivot (0.x and 1.0 alike, through
// their look-at); the owner (the player's gaze) calls Refresh after a skin change
// and Update every frame, which keeps the eyes on a moving target.
//
//   hv::AvatarEyeModel eyes(&camera->object().transform(), pivot);
//   eyes.LookAtMainCamera();        // once; a second call does nothing
//   eyes.Update();                  // every frame, after the animation
//
// Main thread only.

#include "engine/Model/VrmAvatar.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/Transform.h"

#include <cstdint>
#include <vector>

namespace hv {

class AvatarEyeModel {
 public:
  enum class TargetType : int32_t { None = 0, Forward = 100, Camera = 200 };
  // The head this close to the camera (or closer) counts as inside it.
  static constexpr float kNearCameraDistance = 0.1f;

  // Collects nothing: every call is accepted and does nothing.
  AvatarEyeModel() = default;
  AvatarEyeModel(engine::Transform* mainCamera, engine::Transform* playerPivotTransform);

  void LookAtForward();
  void LookAtMainCamera();
  void LookAt(float yaw, float pitch);
  // Follows the target from now on (Update re-aims); none stops following.
  void LookAt(engine::Transform* target);
  void Update();

  bool IsBehindCamera() const;
  bool IsNearCamera() const;
  // Collects the avatars again (after a skin change) and re-applies the mode.
  void Refresh();

  TargetType lookAtTargetType() const { return lookAtTargetType_; }
  // How many times the look was pointed at a target (a switch, a refresh).
  int targetSets() const { return targetSets_; }
  // The avatars driven until the next Refresh.
  const engine::VrmInstance* vrm10Instance() const { return vrm10Instance_.Get(); }
  size_t vrm0Count() const { return vrmLookAtHeadArray_.size(); }

 private:
  void Collect();
  void AimAtTarget();

  engine::Ref<engine::Transform> mainCamera_;
  engine::Ref<engine::Transform> playerPivotTransform_;
  std::vector<engine::Ref<engine::VrmInstance>> vrmLookAtHeadArray_;  // the 0.x avatars
  engine::Ref<engine::VrmInstance> vrm10Instance_;                    // the first 1.0 avatar
  engine::Ref<engine::Transform> target_;
  TargetType lookAtTargetType_ = TargetType::None;
  int targetSets_ = 0;
};

}  // namespace hv
