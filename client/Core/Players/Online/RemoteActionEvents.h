#pragma once
// RemoteActionEvents: what remote players' replayed actions tell the games: a melee or
// shot attack (OnKnock), a meteor (OnMeteor) and a kunai throw (OnThrowKunai). Every
// event names the player's state; the token of an attack is cancelled when the attack
// is interrupted (by a death or a knock-back of that player).
//
//   hv::ServiceLocator::Get<hv::RemoteActionEvents>()->OnKnockAsObservable()
//       .Subscribe([](const hv::RemoteKnockEvent& e) { ... }).AddTo(this);
//
// Main thread only.

#include "Base/ServiceLocator.h"
#include "Core/Records/Action/WeaponAttribute.h"
#include "Core/Records/Constants/AttackType.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Reactive/Subject.h"

#include <cstdint>

namespace hv {

class OnlinePlayerState;

struct RemoteKnockEvent {
  OnlinePlayerState* state = nullptr;
  AttackType attackType{};
  WeaponAttribute weaponAttribute = WeaponAttribute::None;
  int32_t continuousAttackPhase = 0;
  int32_t power = 0;
  engine::CancellationToken token;
};

struct RemoteMeteorEvent {
  OnlinePlayerState* state = nullptr;
  AttackType attackType{};
  int32_t power = 0;
  int32_t randomSeed = 0;
  engine::CancellationToken token;
};

struct RemoteThrowKunaiEvent {
  OnlinePlayerState* state = nullptr;
  bool isPowerUp = false;
};

// A remote player's death was replayed (the player's game-server user id).
struct DeadMessage {
  int32_t UserId = 0;
};

class RemoteActionEvents : public Service<RemoteActionEvents> {
 public:
  engine::Observable<RemoteKnockEvent> OnKnockAsObservable() const { return onKnock_.AsObservable(); }
  engine::Observable<RemoteMeteorEvent> OnMeteorAsObservable() const { return onMeteor_.AsObservable(); }
  engine::Observable<RemoteThrowKunaiEvent> OnThrowKunaiAsObservable() const { return onThrowKunai_.AsObservable(); }

  void PublishKnock(const RemoteKnockEvent& e) { onKnock_.OnNext(e); }
  void PublishMeteor(const RemoteMeteorEvent& e) { onMeteor_.OnNext(e); }
  void PublishThrowKunai(const RemoteThrowKunaiEvent& e) { onThrowKunai_.OnNext(e); }

 private:
  engine::Subject<RemoteKnockEvent> onKnock_;
  engine::Subject<RemoteMeteorEvent> onMeteor_;
  engine::Subject<RemoteThrowKunaiEvent> onThrowKunai_;
};

}  // namespace hv
