#pragma once
// OnlinePlayerStatusManager: shows a remote player's poison and fire effects (children
// "PoisonEffect" and "FireEffect" of the player) from its Change_Status records; every
// player hears every such record and keeps only those the server stamped as its own.
//
// Main thread only.

#include "Core/Records/Socket/WSSyncData.h"
#include "Core/Players/Online/OnlinePlayerState.h"
#include "Core/Room/Socket/WSClientReceiver.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class OnlinePlayerState;
class WSClientReceiver;

class OnlinePlayerStatusManager : public engine::Behaviour, public engine::Injectable {
 public:
  static constexpr const char* kPoisonEffectName = "PoisonEffect";
  static constexpr const char* kFireEffectName = "FireEffect";

  OnlinePlayerStatusManager() = default;
  OnlinePlayerStatusManager(const OnlinePlayerStatusManager& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(OnlinePlayerStatusManager)

  HV_INJECT(OnlinePlayerState, WSClientReceiver)
  void Construct(OnlinePlayerState* state, WSClientReceiver* receiver);

  void SetPoison(bool isPoison);
  void SetFire(bool isFire);
  bool IsPoison() const { return isPoison_; }
  bool IsFire() const { return isFire_; }

 private:
  void OnReceiveChangeStatus(const WSSyncDataWithRawData& record);
  void Show(const char* effectName, bool on);

  engine::Ref<OnlinePlayerState> state_;
  bool isPoison_ = false;
  bool isFire_ = false;
};

}  // namespace hv
