#pragma once
// ICustomizeStateController: what the local customiser asks of the character's state
// machine after a skin change (the character state controller implements it).

namespace hv {

class ICustomizeStateController {
 public:
  virtual ~ICustomizeStateController() = default;
  // Queues normal movement when the character attacks or lies dead.
  virtual void LeaveAttackOrDeadState() = 0;
};

}  // namespace hv
