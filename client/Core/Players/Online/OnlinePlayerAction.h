#pragma once
// OnlinePlayerAction: routes one remote player's own records. Move and Jump go to the
// replays the world's player delay picked when the player was made (0: real time, else
// smooth); Animation to the animation replay; Info and Customize to the avatar's
// dressing, then Info out again on OnReceiveInfoObservable. Every handler keeps only
// records whose server-stamped sender is this player. The player is shown once its
// movement replay holds a warp count above 0 (polled at start, then every second).
//
// Main thread only; the replays step in OnUpdate.

#include "Core/Records/Action/SyncPlayerInfoData.h"
#include "Core/Records/Socket/WSSyncData.h"
#include "Core/Players/Online/OnlinePlayerAnimation.h"
#include "Core/Players/Online/OnlinePlayerState.h"
#include "Core/Players/Online/RemoteMoveActions.h"
#include "Core/Room/Socket/WSClientOnlinePlayerReceiver.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <cstdint>

namespace hv {

class IJumpAction;
class IMoveAction;
class IOnlinePlayerAvatar;
class JumpAction;
class OnlinePlayerAnimation;
class OnlinePlayerState;
class RealTimeJumpAction;
class RealTimeMoveAction;
class SmoothMoveAction;
class WSClientOnlinePlayerReceiver;

class OnlinePlayerAction : public engine::Behaviour, public engine::Injectable {
 public:
  static constexpr double kVisibilityPollSec = 1.0;

  OnlinePlayerAction() = default;
  OnlinePlayerAction(const OnlinePlayerAction& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(OnlinePlayerAction)

  HV_INJECT(OnlinePlayerState, OnlinePlayerAnimation, WSClientOnlinePlayerReceiver, SmoothMoveAction,
            RealTimeMoveAction, JumpAction, RealTimeJumpAction)
  // Picks the replays from the current world's player delay.
  void Construct(OnlinePlayerState* state, OnlinePlayerAnimation* animation, WSClientOnlinePlayerReceiver* receiver,
                 SmoothMoveAction* smoothMove, RealTimeMoveAction* realTimeMove, JumpAction* jump,
                 RealTimeJumpAction* realTimeJump);

  // Every Info record of this player once its avatar entries were applied.
  engine::Observable<SyncPlayerInfoData> OnReceiveInfoObservable() const { return onReceiveInfo_.AsObservable(); }
  void ResizePlayer(float size);

  bool IsRealTime() const { return isRealTime_; }
  IMoveAction* MoveReplay() const { return moveAction_; }
  IJumpAction* JumpReplay() const { return jumpAction_; }

  // The record handlers (subscribed at start); public for the scene's own feeds.
  void OnReceiveJump(const WSSyncDataWithRawData& record);
  void OnReceiveMove(const WSSyncDataWithRawData& record);
  void OnReceiveInfo(const WSSyncDataWithRawData& record);
  void OnReceiveCustomize(const WSSyncDataWithRawData& record);
  void OnReceiveAnimation(const WSSyncDataWithRawData& record);

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  IOnlinePlayerAvatar* Avatar() const;
  engine::Task<void> PollVisibilityAsync();
  engine::Task<void> ApplyInfoAsync(SyncPlayerInfoData info);
  // Throws when the entry cannot be applied (an address naming no avatar type, a failed load).
  engine::Task<void> ApplyCustomizeAsync(SyncPlayerCustomizeData data);
  engine::Task<void> CustomizeAsync(SyncPlayerCustomizeData data);

  engine::Ref<OnlinePlayerState> state_;
  OnlinePlayerAnimation* animation_ = nullptr;
  WSClientOnlinePlayerReceiver* receiver_ = nullptr;
  IMoveAction* moveAction_ = nullptr;
  IJumpAction* jumpAction_ = nullptr;
  bool isRealTime_ = true;
  uint32_t uID_ = 0;
  engine::Subject<SyncPlayerInfoData> onReceiveInfo_;
};

}  // namespace hv
