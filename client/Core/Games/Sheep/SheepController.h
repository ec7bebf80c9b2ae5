#pragma once
// SheepController: one sheep of the sheep game (the component on every sheep template,
// tagged "Sheep"). Touched by the local player ("Player") it gives its wool to its
// owner's player or, on the shop's conveyor, offers itself for sale; its wool grows
// back after RecoverTime. Outside the shop it idles or walks, switching at random every
// 1 to 2 s. Its parts are found on its own object: the rigid body, the collider, the
// animator (here or below) and the wool, the child named "Wool".
//
//   sheep->SetLocalPlayerSlot(2);
//   sheep->Activate();
//   sheep->OnGetWoolAsObservable().Subscribe([](int32_t wool) { Pay(wool); }).AddTo(this);
//
// Main thread only.

#include "Core/Records/Action/SheepData.h"

#include "engine/Physics/Collider.h"
#include "engine/Reactive/Observable.h"
#include "engine/Reactive/Subject.h"
#include "engine/Reactive/Unit.h"
#include "engine/Scene/Component.h"

#include <cstdint>

namespace engine {
class Animator;
class RigidBody;
class Transform;
}  // namespace engine

namespace hv {

class SheepController : public engine::Behaviour, public engine::CollisionReceiver, public engine::TriggerReceiver {
 public:
  enum class SheepState : int32_t { Idle = 0, Move = 1, Shop = 2, Grabbed = 3 };

  static constexpr const char* kTag = "Sheep";
  static constexpr const char* kPlayerTag = "Player";
  static constexpr const char* kWoolName = "Wool";
  static constexpr float RecoverTime = 3.0f;
  static constexpr float StateChangeInterval = 1.0f;

  SheepController() = default;
  // A copy keeps the template's record, not the original's subscribers or timers.
  SheepController(const SheepController& other)
      : engine::Behaviour(other), sheepData_(other.sheepData_), localPlayerSlot_(other.localPlayerSlot_) {}
  HV_CLONEABLE(SheepController)

  engine::RigidBody* Rb() const;
  engine::Collider* SelfCollider() const;
  engine::SceneObject* WoolObject() const;
  engine::Animator* SheepAnimator() const;

  SheepData& sheepData() { return sheepData_; }
  const SheepData& sheepData() const { return sheepData_; }
  void SetSheepData(const SheepData& data) { sheepData_ = data; }
  int32_t LocalPlayerSlot() const { return localPlayerSlot_; }
  void SetLocalPlayerSlot(int32_t slot) { localPlayerSlot_ = slot; }
  SheepState CurrentState() const { return currentState_; }
  bool IsRecovering() const { return isRecovering_; }

  // Back in a pen: idle, under physics, visible, wool on.
  void Activate();
  // On the shop's conveyor: moved by the shop, walking, for sale.
  void SetStateToShop();
  // In a hand: follows `bone`, no physics, no collider.
  void SetStateToGrabbed(engine::Transform& bone);

  engine::Observable<int32_t> OnGetWoolAsObservable() { return onGetWool_.AsObservable(); }
  engine::Observable<SheepData> OnBuySheepAsObservable() { return onBuySheep_.AsObservable(); }
  // The local player's character entering and leaving the sheep's trigger.
  engine::Observable<engine::Unit> OnTouchBeginAsObservable() { return onTouchBegin_.AsObservable(); }
  engine::Observable<engine::Unit> OnTouchEndAsObservable() { return onTouchEnd_.AsObservable(); }

  // What a touch of the player's body does (the collision callback calls it).
  void PlayerTouched();

  void OnCollisionBegin(const engine::Collision& collision) override;
  void OnTriggerBegin(engine::Collider& other) override;
  void OnTriggerEnd(engine::Collider& other) override;

 protected:
  void OnUpdate() override;

 private:
  void SetAnimation(bool walk);
  void SetWoolVisible(bool visible);

  SheepData sheepData_;
  float recoverTimer_ = 0;
  bool isRecovering_ = false;
  float stateChangeTimer_ = StateChangeInterval;
  SheepState currentState_ = SheepState::Idle;
  int32_t localPlayerSlot_ = 0;
  engine::Subject<int32_t> onGetWool_;
  engine::Subject<SheepData> onBuySheep_;
  engine::Subject<engine::Unit> onTouchBegin_;
  engine::Subject<engine::Unit> onTouchEnd_;
};

}  // namespace hv
