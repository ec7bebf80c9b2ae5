#pragma once
// GazeController: where a player's eyes look. Every frame it looks at the main camera
// (or the target set per template) when it should, else straight ahead: not while a
// dialog is open, not when the screenshot option turns camera gaze off (read through
// ICameraGazeOption, which the screenshot options implement), not when the camera
// stands behind the player, and not when the camera is almost in the head.
//
//   auto* gaze = player->AddComponent<hv::GazeController>();
//   gaze->playerPivotTransform = engine::Ref<engine::Transform>(pivot);
//   gaze->Construct(playerCustomize);              // skin changes re-collect the model
//
// The eyes are turned after the animation (late update) on the first VRM instance
// under the pivot, through its look-at (bones or look expressions); not while the pivot
// is off (a hidden avatar). Main thread only.

#include "Core/Players/Face/CameraGazeOption.h"

#include "engine/Math/Vector3.h"
#include "engine/Model/VrmAvatar.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <cstdint>

namespace hv {

class PlayerCustomize;

class GazeController : public engine::Behaviour {
 public:
  enum class TargetType : int32_t { None = 0, Forward = 100, Camera = 200 };
  // The head this close to the camera counts as inside it.
  static constexpr float kNearCameraDistance = 0.1f;

  GazeController() = default;
  GazeController(const GazeController& other)
      : engine::Behaviour(other),
        vrmLookAtHeadTarget(other.vrmLookAtHeadTarget),
        playerPivotTransform(other.playerPivotTransform) {}
  HV_CLONEABLE(GazeController)

  /* SETTINGS (per template) */
  engine::Ref<engine::Transform> vrmLookAtHeadTarget;
  engine::Ref<engine::Transform> playerPivotTransform;
  void Construct(PlayerCustomize* playerCustomize);

  bool ShouldLookAtMainCamera();
  TargetType LookAtTargetType() const { return lookAtTargetType_; }
  // Collects the model again (after a skin change) and re-applies the mode.
  void Refresh();
  // The yaw (positive to the avatar's left) and pitch (positive up), in degrees, that
  // point the avatar's eyes from `origin` at `target`, in the frame of `pivot`.
  static void YawPitchTowards(const engine::Transform& pivot, engine::Vector3 origin, engine::Vector3 target,
                              float& yaw, float& pitch);
  // One frame's decision and look (the frame callbacks run it; public for benchmarks).
  void Tick();

 protected:
  void OnStart() override;
  void OnLateUpdate() override;

 private:
  engine::VrmInstance* Vrm();
  void LookAtForward();
  void LookAtMainCamera();
  void ApplyLook();
  bool IsBehindCamera() const;
  bool IsNearCamera();
  static bool AnyDialogOpen();
  static bool MayLookAtCamera();

  engine::Ref<engine::Component> playerCustomize_;
  PlayerCustomize* customize_ = nullptr;
  engine::Ref<engine::VrmInstance> vrm_;
  TargetType lookAtTargetType_ = TargetType::None;
};

}  // namespace hv
