#pragma once
// The per-value parts of a remote player: each keeps one value of the player's user
// data in step with its record kind (only records the server stamped as this player's;
// a payload that does not read changes nothing). Entry points of the player's scope,
// disposed with it.
//
//   OnlinePlayerHP                          Change_HP           maxHP, then HP (listeners see the new maximum)
//   OnlinePlayerIsBoss                      Change_IsBoss
//   OnlinePlayerScore                       Change_Score
//   OnlinePlayerTeamId                      Change_TeamId
//   OnlinePlayerWeakPointDamageMultiplier   Change_WeakPointDamageMultiplier
//   OnlinePlayerCharacterCubeInfo           Change_CharacterCubeInfo (the text only; the cubes follow Info)
//
// Main thread only.

#include "Core/Records/Player/PlayerRecordReader.h"
#include "Core/Records/Socket/WSDataType.h"
#include "Core/Records/Socket/WSSyncData.h"
#include "Core/Players/Online/OnlinePlayerAction.h"
#include "Core/Players/Online/OnlinePlayerState.h"
#include "Core/Room/Socket/WSClientReceiver.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <string>

namespace hv {

class OnlinePlayerAction;
class OnlinePlayerState;
class WSClientReceiver;

class OnlinePlayerValueBase : public engine::IStartEntry, public engine::IScopeDisposable {
 public:
  OnlinePlayerValueBase(WSClientReceiver* receiver, OnlinePlayerState* state, WSDataType kind)
      : receiver_(receiver), state_(state), kind_(kind) {}
  void Start() override;
  void Dispose() override { cd_.Dispose(); }

 protected:
  OnlinePlayerState* State() const { return state_.Get(); }
  virtual void Apply(const WSSyncDataWithRawData& record) = 0;

 private:
  WSClientReceiver* receiver_;
  engine::Ref<OnlinePlayerState> state_;
  WSDataType kind_;
  engine::CompositeDisposable cd_;
};

#define HV_ONLINE_PLAYER_VALUE(Name, Kind)                                                      \
  class Name final : public OnlinePlayerValueBase {                                            \
   public:                                                                                     \
    using Dependencies = engine::Deps<WSClientReceiver, OnlinePlayerState>;                    \
    Name(WSClientReceiver* receiver, OnlinePlayerState* state)                                 \
        : OnlinePlayerValueBase(receiver, state, WSDataType::Kind) {}                           \
                                                                                               \
   protected:                                                                                  \
    void Apply(const WSSyncDataWithRawData& record) override;                                  \
  };

HV_ONLINE_PLAYER_VALUE(OnlinePlayerHP, Change_HP)
HV_ONLINE_PLAYER_VALUE(OnlinePlayerIsBoss, Change_IsBoss)
HV_ONLINE_PLAYER_VALUE(OnlinePlayerScore, Change_Score)
HV_ONLINE_PLAYER_VALUE(OnlinePlayerTeamId, Change_TeamId)
HV_ONLINE_PLAYER_VALUE(OnlinePlayerWeakPointDamageMultiplier, Change_WeakPointDamageMultiplier)
HV_ONLINE_PLAYER_VALUE(OnlinePlayerCharacterCubeInfo, Change_CharacterCubeInfo)

#undef HV_ONLINE_PLAYER_VALUE

// Rebuilds the avatar's voxel cubes from the cube text of every Info record that has one.
// A text longer than kMaxCubeTextBytes is refused unread (the worn budget's voxels at
// their stored two decimals fit well within it), logged once per text.
class OnlinePlayerCube : public engine::Behaviour, public engine::Injectable {
 public:
  static constexpr std::size_t kMaxCubeTextBytes = kMaxWornCubeTextBytes;

  OnlinePlayerCube() = default;
  OnlinePlayerCube(const OnlinePlayerCube& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(OnlinePlayerCube)

  HV_INJECT(OnlinePlayerAction)
  void Construct(OnlinePlayerAction* action);

 private:
  // The cube text the standing cubes were built from: every Info record repeats it, and
  // building a character again each time cost the viewer's frame every few seconds.
  std::string builtText_;
  std::size_t refusedText_ = 0;  // the hash of the last text refused, so it is logged once
};

}  // namespace hv
