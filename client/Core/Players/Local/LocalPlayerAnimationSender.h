#pragma once
// LocalPlayerAnimationSender: an Animation record each time the local character
// enters a state that others replay: NormalMovement, SitInChair (no data), Attack (the
// attack state's current attack) and Dead (a fresh random id and the dead state's death
// type). Other states send nothing; the Emote state's record comes from the emote
// sender. Every record is stamped with the server time minus 10 s.
//
//   auto* animation = player->AddComponent<hv::LocalPlayerAnimationSender>();
//   animation->Construct(sender, stateController, room);   // the scope does this
//
// Main thread only.

#include "Core/Records/Action/SyncPlayerAnimationData.h"
#include "Core/Players/Character/CharacterStateController.h"
#include "Core/Room/Socket/WSClientSender.h"

#include "Base/AppService.h"
#include "Core/Room/Socket/IRoomChannel.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <cstdint>
#include <optional>

namespace hv {


// What the animation record tells of the attack state: the attack under way.
class IAttackStateData {
 public:
  virtual ~IAttackStateData() = default;
  virtual AttackData CurrentAttackData() const = 0;
};

// What the animation record tells of the dead state: how the player died.
class IDeadStateData {
 public:
  virtual ~IDeadStateData() = default;
  virtual DeathType CurrentDeathType() const = 0;
};

class LocalPlayerAnimationSender : public engine::Behaviour, public engine::Injectable {
 public:
  // The room channel's clock stamps each record; the channel is found at the first one.
  HV_INJECT(WSClientSender, CharacterStateController, DeferredAppService<IRoomChannel>)
  void Construct(WSClientSender* wsClientSender, CharacterStateController* characterStateController,
                 DeferredAppService<IRoomChannel> room);

  // The room's server time in ms minus 10,000: the stamp of every animation record.
  int64_t TMS() const;
  // The record for entering `state`, stamped `tms`; none for a state that others do not replay.
  static std::optional<SyncPlayerAnimationData> RecordFor(const CharacterState& state, int64_t tms);

 private:
  void OnStateChanged(CharacterState* to);

  WSClientSender* wsClientSender_ = nullptr;
  DeferredAppService<IRoomChannel> room_;
};

}  // namespace hv
