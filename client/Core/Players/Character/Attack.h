#pragma once
// Attack: a weapon attack the animator plays while the player's movement input is
// blocked. The character keeps moving by normal movement's rules; the state ends when
// the animator reaches "AttackEnd", or at once on a death. World games set the attack
// record and then the brain's attack action.
//
//   attack->SetAttackData(data);
//   brain actions: attack.value = true   // NormalMovement queues Attack
//
// The movement block taken on entering is given back on leaving, or when the state
// goes while current. Add it after the character's NormalMovement: look-ups by type
// (a scope's AddComponentFound<NormalMovement>) take the first match. Main thread only.

#include "Core/Records/Action/SyncPlayerAnimationData.h"
#include "Core/Players/Character/NormalMovement.h"
#include "Core/Players/Local/LocalPlayerAnimationSender.h"
#include "Core/Services/InputSettings/InputSettingsRepository.h"

namespace hv {

class Attack : public NormalMovement, public IAttackStateData {
  HV_CHARACTER_STATE(Attack)

 public:
  static constexpr const char* kAttackIdParameter = "AttackID";
  static constexpr const char* kContinuousAttackPhaseParameter = "ContinuousAttackPhase";
  static constexpr const char* kBeforeAttackState = "BeforeAttack";
  static constexpr const char* kAttackEndState = "AttackEnd";

  Attack() = default;
  // A copy starts without an attack under way.
  Attack(const Attack& other) : NormalMovement(other) {}
  HV_CLONEABLE(Attack)

  // What a normal movement takes, and the input settings whose movement an attack blocks.
  HV_INJECT(AppService<VerticalMovementParameters>, AppService<PlanarMovementLimits>, AppService<RespawnAvailability>,
            AppService<PhysicsService>, AppService<IVibrationService>, AppService<ISoundEffectService>,
            AppService<InputSettingsRepository>)
  void Construct(VerticalMovementParameters* vertical, PlanarMovementLimits* limits, RespawnAvailability* respawn,
                 PhysicsService* physics, IVibrationService* vibration, ISoundEffectService* sound,
                 InputSettingsRepository* input) {
    NormalMovement::Construct(vertical, limits, respawn, physics, vibration, sound);
    input_ = input;
  }

  void SetAttackData(const AttackData& attackData) { attackData_ = attackData; }
  void SetIsNextAttackEnabled(bool isEnabled) { isNextAttackEnabled_ = isEnabled; }
  const AttackData& GetAttackData() const { return attackData_; }
  bool IsNextAttackEnabled() const { return isNextAttackEnabled_; }
  AttackData CurrentAttackData() const override { return attackData_; }

  void EnterBehaviour(float dt, CharacterState* fromState) override;
  void ExitBehaviour(float dt, CharacterState* toState) override;
  void CheckExitTransition() override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void ReleaseMovementBlock();

  AttackData attackData_;
  InputSettingsRepository* input_ = nullptr;
  bool isNextAttackEnabled_ = true;
  bool holdsMovementBlock_ = false;
};

}  // namespace hv
