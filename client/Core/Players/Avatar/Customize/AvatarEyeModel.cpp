/*
 * Steers the eyes of the avatars found under a pivot by turning a target position into yaw and
 * pitch for each of them. Collecting fills the list of avatars, the mode switches set either fixed
 * angles or a target, and the per-frame update aims again only while a target is held. Scene
 * objects are kept as references that are tested on each use, so avatars, camera or pivot may
 * vanish between calls.
 */
#include "Core/Players/Avatar/Customize/AvatarEyeModel.h"

#include "engine/Math/Quaternion.h"
#include "engine/Scene/SceneObject.h"

#include <cmath>
#include <numbers>

namespace hv {

namespace {

// Yaw positive to the avatar's left, pitch positive up, in degrees, from origin to
// target in the frame of `frame`.
void YawPitchTowards(const engine::Transform& frame, engine::Vector3 origin, engine::Vector3 target, float& yaw,
                     float& pitch) {
  // Only the frame's rotation is undone, which leaves the offset in world units along the frame's
  // own axes.
  const engine::Vector3 local = engine::Quaternion::Inverse(frame.rotation()) * (target - origin);
  const float planar = std::sqrt(local.x * local.x + local.z * local.z);
  constexpr float kDegrees = 180.f / std::numbers::pi_v<float>;
  // A local offset of (-1, 0, 1) gives yaw 45 and pitch 0; (0, 1, 1) gives yaw 0 and pitch 45.
  yaw = std::atan2(-local.x, local.z) * kDegrees;
  pitch = std::atan2(local.y, planar) * kDegrees;
}

}  // namespace

AvatarEyeModel::AvatarEyeModel(engine::Transform* mainCamera, engine::Transform* playerPivotTransform)
    : mainCamera_(mainCamera), playerPivotTransform_(playerPivotTransform) {
  Collect();
}

void AvatarEyeModel::Collect() {
  vrmLookAtHeadArray_.clear();
  vrm10Instance_ = nullptr;
  auto* pivot = playerPivotTransform_.Get();
  if (!pivot) return;
  for (auto* vrm : pivot->owner()->GetComponentsInChildren<engine::VrmInstance>(true)) {
    if (vrm->version() == engine::VrmVersion::V0) {
      vrmLookAtHeadArray_.emplace_back(vrm);
    } else if (!vrm10Instance_) {
      vrm10Instance_ = vrm;
    }
  }
}

void AvatarEyeModel::LookAtForward() {
  // The mode doubles as a guard, so repeated calls do not apply the angles again; Refresh bypasses
  // it by calling LookAt directly.
  if (lookAtTargetType_ == TargetType::Forward) return;
  lookAtTargetType_ = TargetType::Forward;
  LookAt(0.f, 0.f);
}

void AvatarEyeModel::LookAtMainCamera() {
  if (lookAtTargetType_ == TargetType::Camera) return;
  lookAtTargetType_ = TargetType::Camera;
  LookAt(mainCamera_.Get());
}

void AvatarEyeModel::LookAt(float yaw, float pitch) {
  // Dropped first, or the next Update would aim at the old target and overwrite these fixed
  // angles.
  target_ = nullptr;
  for (auto& head : vrmLookAtHeadArray_) {
    if (auto* vrm = head.Get()) vrm->LookAt(yaw, pitch);
  }
  if (auto* vrm = vrm10Instance_.Get()) vrm->LookAt(yaw, pitch);
}

void AvatarEyeModel::LookAt(engine::Transform* target) {
  target_ = target;
  ++targetSets_;
  // Aims at once, so the eyes do not wait for the next Update.
  AimAtTarget();
}

void AvatarEyeModel::Update() { AimAtTarget(); }

void AvatarEyeModel::AimAtTarget() {
  auto* target = target_.Get();
  // Without a target the avatars keep the angles they were last given.
  if (!target) return;
  auto aim = [&](engine::VrmInstance* vrm) {
    const auto origin = vrm ? vrm->LookAtOrigin() : std::nullopt;
    if (!origin) return;
    float yaw = 0.f, pitch = 0.f;
    YawPitchTowards(vrm->object().transform(), *origin, target->position(), yaw, pitch);
    vrm->LookAt(yaw, pitch);
  };
  for (auto& head : vrmLookAtHeadArray_) aim(head.Get());
  aim(vrm10Instance_.Get());
}

bool AvatarEyeModel::IsBehindCamera() const {
  auto* pivot = playerPivotTransform_.Get();
  auto* camera = mainCamera_.Get();
  if (!pivot || !camera) return false;
  // With the pivot facing (0, 0, 1) and the camera 2 units behind it, the dot product is -2 and
  // the result true; a camera exactly to the side gives 0 and false.
  return engine::Vector3::Dot(pivot->forward(), camera->position() - pivot->position()) < 0.f;
}

bool AvatarEyeModel::IsNearCamera() const {
  auto* vrm = vrm10Instance_.Get();
  auto* camera = mainCamera_.Get();
  // Only the 1.0 avatar's head is measured, so with 0.x avatars alone the answer is false.
  engine::Transform* head = vrm ? vrm->GetBoneTransform(engine::HumanoidBone::Head) : nullptr;
  if (!head || !camera) return false;
  return (head->position() - camera->position()).magnitude() <= kNearCameraDistance;
}

void AvatarEyeModel::Refresh() {
  // If the pivot is gone, the earlier collection is kept instead of being emptied.
  if (playerPivotTransform_) Collect();
  switch (lookAtTargetType_) {
    case TargetType::Forward:
      LookAt(0.f, 0.f);
      break;
    case TargetType::Camera:
      LookAt(mainCamera_.Get());
      break;
    default:
      lookAtTargetType_ = TargetType::None;
      LookAt(nullptr);
      break;
  }
}

}  // namespace hv
