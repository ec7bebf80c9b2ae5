#pragma once
// CharacterAIBehaviour: what drives a character whose brain is AI (or rewrites the
// result of input or AI, as a brain's global behaviour): each update it writes its own
// action record, which the brain then copies. Enter and exit are called by the brain
// when the behaviour becomes or stops being the one in force. Main thread only.

#include "Core/Players/Character/CharacterActions.h"

#include "engine/Math/Vector3.h"
#include "engine/Scene/Component.h"

namespace hv {

class CharacterAIBehaviour : public engine::Behaviour {
 public:
  CharacterActions characterActions;

  virtual void EnterBehaviour(float /*dt*/) {}
  virtual void UpdateBehaviour(float dt) = 0;
  virtual void ExitBehaviour(float /*dt*/) {}
  // Steering hook of the behaviour kit; the base writes nothing.
  virtual void SetMovementAction(engine::Vector3 /*direction*/) {}
};

}  // namespace hv
