#pragma once
// MovementReferenceParameters: the axes that turn the 2D movement input into a world
// direction: the world's, an external transform's (the camera's, flattened onto the
// character's ground plane) or the character's own initial ones.
//
//   params.Initialize(actor);
//   params.UpdateData(actions.movement.value);
//   actor->SetPlanarVelocity(params.InputMovementReference() * speed);
//
// Main thread only; the external reference is held weakly (nothing updates while it is gone).

#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "engine/Physics/CharacterActor.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/Transform.h"

#include <cstdint>

namespace hv {

enum class MovementReferenceMode : int32_t { World = 0, External = 1, Character = 2 };

class MovementReferenceParameters {
 public:
  MovementReferenceMode movementReferenceMode = MovementReferenceMode::World;

  engine::Transform* ExternalReference() const { return externalReference_.Get(); }
  void SetExternalReference(engine::Transform* reference) { externalReference_ = engine::Ref(reference); }

  // Remembers the actor and its facing now as the character's own axes.
  void Initialize(engine::CharacterActor* actor);
  // Recomputes the axes and the input direction for this step's movement input.
  void UpdateData(engine::Vector2 movement);

  engine::Vector3 InputMovementReference() const { return inputMovementReference_; }
  engine::Vector3 MovementReferenceForward() const { return forward_; }
  engine::Vector3 MovementReferenceRight() const { return right_; }

 private:
  void UpdateAxes();

  engine::Ref<engine::Transform> externalReference_;
  engine::Ref<engine::CharacterActor> actor_;
  engine::Vector3 initialForward_ = engine::Vector3::Forward();
  engine::Vector3 initialRight_ = engine::Vector3::Right();
  engine::Vector3 forward_ = engine::Vector3::Forward();
  engine::Vector3 right_ = engine::Vector3::Right();
  engine::Vector3 inputMovementReference_;
};

}  // namespace hv
