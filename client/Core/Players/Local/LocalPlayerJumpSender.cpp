/*
 * Turns the character's ground state into records, one for each change. Construct stores the
 * collaborators, and OnUpdate compares the actor's footing with the last one sent. Until the actor
 * and the sender are there, a frame does nothing and leaves that memory as it was.
 */
#include "Core/Players/Local/LocalPlayerJumpSender.h"

#include "Core/Records/Player/PlayerRecords.h"
#include "Core/Players/Local/LocalPlayerSendTime.h"
#include "Core/Room/Socket/WSClientSender.h"

namespace hv {

void LocalPlayerJumpSender::Construct(WSClientSender* wsClientSender, engine::CharacterActor* characterActor,
                                      DeferredAppService<IRoomChannel> room) {
  wsClientSender_ = wsClientSender;
  room_ = room;
  characterActor_ = engine::Ref<engine::CharacterActor>(characterActor);
}

void LocalPlayerJumpSender::OnUpdate() {
  auto* actor = characterActor_.Get();
  if (!actor || !wsClientSender_) return;
  const bool stable = actor->isStable();
  // Footing true, true, false over three frames, from the initial false, sends jump false,
  // nothing, then jump true.
  if (stable == prevState_) return;
  wsClientSender_->Send(WSDataType::Jump, SyncPlayerJumpData{!stable, LocalPlayerServerNowMs(*room_.Get())});
  prevState_ = stable;
}

}  // namespace hv
