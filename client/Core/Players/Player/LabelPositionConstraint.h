#pragma once
// LabelPositionConstraint: keeps a name label at one source transform's world
// position plus a world offset, after the frame's animation (LateUpdate), so the
// label rides on the head bone without turning with it.
//
//   c->SetSource(head, 1.f);  c->SetTranslationOffset({0, 0.3f, 0});  c->SetConstraintActive(true);
//
// The source is held by Ref: a destroyed one stops the following. Main thread only.

#include "engine/Math/Vector3.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/Transform.h"

namespace hv {

class LabelPositionConstraint : public engine::Behaviour {
 public:
  LabelPositionConstraint() = default;
  // A copy follows nothing until it is given its own source.
  LabelPositionConstraint(const LabelPositionConstraint& other)
      : engine::Behaviour(other), translationOffset_(other.translationOffset_) {}
  HV_CLONEABLE(LabelPositionConstraint)

  // The only source; weight 0..1 blends from where the label stands.
  void SetSource(engine::Transform* source, float weight);
  engine::Transform* Source() const { return source_.Get(); }
  float Weight() const { return weight_; }
  void SetTranslationOffset(engine::Vector3 offset) { translationOffset_ = offset; }
  engine::Vector3 TranslationOffset() const { return translationOffset_; }
  void SetConstraintActive(bool active) { constraintActive_ = active; }
  bool ConstraintActive() const { return constraintActive_; }

  // Follows once now.
  void Apply();

 protected:
  void OnLateUpdate() override { Apply(); }

 private:
  engine::Ref<engine::Transform> source_;
  float weight_ = 1.f;
  engine::Vector3 translationOffset_{0, 0, 0};
  bool constraintActive_ = false;
};

}  // namespace hv
