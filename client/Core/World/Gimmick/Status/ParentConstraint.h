#pragma once
// ParentConstraint: makes its object follow another transform with a fixed offset in
// that transform's frame (avatar items kept on a bone), in the frame update, after
// the frame's updates and animations, or in every physics step.
//
//   auto* c = item->AddComponent<hv::ParentConstraint>();
//   c->SetSourceTransform(&bone);
//   c->SetTranslationOffset({0, 0.1f, 0});
//   c->SetUpdateType(hv::ParentConstraint::UpdateType::AfterFrame);
//
// The source is held by Ref: a destroyed source stops the following. Main thread only.

#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/Transform.h"

#include <cstdint>

namespace hv {

class ParentConstraint : public engine::Behaviour {
 public:
  enum class UpdateType : int32_t { PerFrame = 0, AfterFrame = 1, PhysicsStep = 2 };
  HV_CLONEABLE(ParentConstraint)

  engine::Transform* SourceTransform() const { return sourceTransform_.Get(); }
  void SetSourceTransform(engine::Transform* source) { sourceTransform_ = source; }
  void SetTranslationOffset(engine::Vector3 offset);
  void SetRotationOffset(engine::Quaternion offset);
  void SetUpdateType(UpdateType updateType) { updateType_ = updateType; }
  UpdateType GetUpdateType() const { return updateType_; }
  engine::Vector3 PositionOffset() const { return positionOffset_; }
  engine::Quaternion RotationOffset() const { return rotationOffset_; }

  // Follows the source once now, whatever the update type.
  void Apply() { UpdatePositionAndRotation(); }

 protected:
  void OnUpdate() override;
  void OnLateUpdate() override;
  void OnFixedStep() override;

 private:
  void UpdatePositionAndRotation();

  UpdateType updateType_ = UpdateType::PerFrame;
  engine::Ref<engine::Transform> sourceTransform_;
  engine::Vector3 positionOffset_;
  engine::Quaternion rotationOffset_ = engine::Quaternion::Identity();
};

}  // namespace hv
