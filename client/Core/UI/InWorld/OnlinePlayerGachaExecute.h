#pragma once
// Small components of the world's templates.
//
// OnlinePlayerGachaExecute (on every online player): when that player feeds its field
// items into a gacha box, replays the throw here: the required number of items fly
// from the player to the box 0.3 s apart (game time), then the player's pick-up effect
// plays. Records of other senders are ignored; two records run side by side.
//
// ObservableEmoteAnimationEventTrigger: relays the animation events of avatar clips.
//
// Main thread only.

#include "Core/Room/Socket/IOnlineUsersManager.h"
#include "Core/Room/Socket/WSClientReceiver.h"

#include "engine/Async/Task.h"
#include "engine/Math/Vector3.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <memory>
#include <string>

namespace hv {

class FieldItemRepository;

class OnlinePlayerGachaExecute : public engine::Behaviour {
 public:
  static constexpr double ThrowIntervalSeconds = 0.3;

  HV_CLONEABLE(OnlinePlayerGachaExecute)

  // `onlinePlayer` is the player of this object; it outlives the component. The thrown
  // items are copies of `fieldItems`' item.
  void Constructor(std::shared_ptr<WSClientReceiver> wsClientReceiver, IOnlinePlayer* onlinePlayer,
                   FieldItemRepository* fieldItems);
  engine::Task<void> OnReceiveGachaExecute(WSSyncDataWithRawData record);
  // One item from the player to the box; it is destroyed when it lands (1 s).
  void ItemThrow(engine::Vector3 gachaBoxPosition);

 private:
  std::shared_ptr<WSClientReceiver> wsClientReceiver_;
  IOnlinePlayer* onlinePlayer_ = nullptr;
  FieldItemRepository* fieldItems_ = nullptr;
};

// An animation event of a clip: its function name and parameters.
struct AnimationEventData {
  std::string functionName;
  std::string stringParameter;
  float floatParameter = 0;
  int intParameter = 0;
};

class ObservableEmoteAnimationEventTrigger : public engine::Behaviour {
 public:
  ObservableEmoteAnimationEventTrigger() = default;
  ObservableEmoteAnimationEventTrigger(const ObservableEmoteAnimationEventTrigger& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(ObservableEmoteAnimationEventTrigger)

  void DoClipEvent(const AnimationEventData& event) { onReceivedDoClipEventSubject_.OnNext(event); }
  engine::Observable<AnimationEventData> OnReceivedDoClipEventObservable() const {
    return onReceivedDoClipEventSubject_.AsObservable();
  }

 private:
  engine::Subject<AnimationEventData> onReceivedDoClipEventSubject_;
};

}  // namespace hv
