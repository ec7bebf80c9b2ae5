#include "Core/Players/Face/GazeController.h"

#include "Core/Players/Avatar/Customize/PlayerCustomize.h"

#include "Base/ServiceLocator.h"
#include "View/UI/DefaultDialogLoader.h"
#include "View/UI/DialogService.h"

#include "engine/Math/Quaternion.h"
#include "engine/Math/Scalar.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/SceneObject.h"

#include <cmath>

namespace hv {

void GazeController::Construct(PlayerCustomize* playerCustomize) {
  customize_ = playerCustomize;
  playerCustomize_ = engine::Ref<engine::Component>(playerCustomize);
}

void GazeController::OnStart() {
  if (!vrmLookAtHeadTarget) {
    if (auto* camera = engine::Camera::main()) vrmLookAtHeadTarget = engine::Ref<engine::Transform>(&camera->transform());
  }
  LookAtMainCamera();
  if (!playerCustomize_) return;
  customize_->OnSkinChangedObservable().Subscribe([this](const std::string&) { Refresh(); }).AddTo(this);
}

void GazeController::OnLateUpdate() {
  // A hidden avatar (its pivot off: culled, or not shown yet) shows no eyes. Each tick
  // works the look out afresh, so the first frame it is shown has the right one.
  if (const engine::Transform* pivot = playerPivotTransform.Get(); pivot && !pivot->object().IsActiveInHierarchy()) {
    return;
  }
  Tick();
}

void GazeController::Tick() {
  if (ShouldLookAtMainCamera()) {
    LookAtMainCamera();
  } else {
    LookAtForward();
  }
  ApplyLook();
}

engine::VrmInstance* GazeController::Vrm() {
  if (auto* kept = vrm_.Get()) return kept;
  engine::Transform* pivot = playerPivotTransform.Get();
  if (!pivot) return nullptr;
  vrm_ = engine::Ref<engine::VrmInstance>(pivot->object().GetComponentInChildren<engine::VrmInstance>(true));
  return vrm_.Get();
}

void GazeController::Refresh() {
  vrm_ = {};
  const TargetType mode = lookAtTargetType_;
  if (mode != TargetType::Forward && mode != TargetType::Camera) lookAtTargetType_ = TargetType::None;
  ApplyLook();
}

void GazeController::LookAtForward() {
  if (lookAtTargetType_ == TargetType::Forward) return;
  lookAtTargetType_ = TargetType::Forward;
  if (auto* vrm = Vrm()) vrm->LookAt(0, 0);
}

void GazeController::LookAtMainCamera() { lookAtTargetType_ = TargetType::Camera; }

void GazeController::ApplyLook() {
  engine::VrmInstance* vrm = Vrm();
  if (!vrm) return;
  if (lookAtTargetType_ != TargetType::Camera) {
    vrm->LookAt(0, 0);
    return;
  }
  // The camera moves every frame: the look follows it, as a tracked target would.
  const engine::Transform* target = vrmLookAtHeadTarget.Get();
  const engine::Transform* pivot = playerPivotTransform.Get();
  const auto origin = vrm->LookAtOrigin();
  if (!target || !pivot || !origin) return;
  float yaw = 0, pitch = 0;
  YawPitchTowards(*pivot, *origin, target->position(), yaw, pitch);
  vrm->LookAt(yaw, pitch);
}

void GazeController::YawPitchTowards(const engine::Transform& pivot, engine::Vector3 origin, engine::Vector3 target,
                                     float& yaw, float& pitch) {
  const engine::Vector3 local = engine::Quaternion::Inverse(pivot.rotation()) * (target - origin);
  const float planar = std::sqrt(local.x * local.x + local.z * local.z);
  // Left-handed, +X right: the avatar's left is -X.
  yaw = engine::math::Degrees(std::atan2(-local.x, local.z));
  pitch = engine::math::Degrees(std::atan2(local.y, planar));
}

bool GazeController::ShouldLookAtMainCamera() {
  if (AnyDialogOpen()) return false;
  if (!MayLookAtCamera()) return false;
  if (IsBehindCamera()) return false;
  if (IsNearCamera()) return false;
  return true;
}

bool GazeController::AnyDialogOpen() {
  // No dialog service yet (a world without its interface): no dialog can be open.
  auto* dialogs = ServiceLocator::TryGet<DialogService>();
  DefaultDialogLoader* loader = dialogs ? dialogs->DialogLoaderAsDefault() : nullptr;
  return loader && !loader->CurrentDisplayedDialogList().empty();
}

bool GazeController::MayLookAtCamera() {
  // Late, as the dialogs: the option lives with the world's interface, made after the
  // players; without one (outside screenshot mode's worlds) the eyes may turn.
  auto* option = ServiceLocator::TryGet<ICameraGazeOption>();
  return !option || option->LookAtCamera();
}

bool GazeController::IsBehindCamera() const {
  const engine::Transform* target = vrmLookAtHeadTarget.Get();
  const engine::Transform* pivot = playerPivotTransform.Get();
  if (!target || !pivot) return false;
  return engine::Vector3::Dot(pivot->forward(), target->position() - pivot->position()) < 0;
}

bool GazeController::IsNearCamera() {
  const engine::Transform* target = vrmLookAtHeadTarget.Get();
  engine::VrmInstance* vrm = Vrm();
  if (!target || !vrm) return false;
  const engine::Transform* head = vrm->GetBoneTransform(engine::HumanoidBone::Head);
  if (!head) return false;
  return (head->position() - target->position()).magnitude() <= kNearCameraDistance;
}

}  // namespace hv
