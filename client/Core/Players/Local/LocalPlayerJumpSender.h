#pragma once
// LocalPlayerJumpSender: a Jump record each time the local character's footing
// changes: `jump` true when it leaves stable ground, false when it lands (so the first
// frame on stable ground sends false once).
//
//   auto* jump = player->AddComponent<hv::LocalPlayerJumpSender>();
//   jump->Construct(sender, actor, room);   // the scope does this
//
// Main thread only.

#include "Core/Room/Socket/WSClientSender.h"

#include "Base/AppService.h"
#include "Core/Room/Socket/IRoomChannel.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Physics/CharacterActor.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class LocalPlayerJumpSender : public engine::Behaviour, public engine::Injectable {
 public:
  // The room channel's clock stamps each record; the channel is found at the first one.
  HV_INJECT(WSClientSender, engine::CharacterActor, DeferredAppService<IRoomChannel>)
  void Construct(WSClientSender* wsClientSender, engine::CharacterActor* characterActor,
                 DeferredAppService<IRoomChannel> room);

 protected:
  void OnUpdate() override;

 private:
  WSClientSender* wsClientSender_ = nullptr;
  DeferredAppService<IRoomChannel> room_;
  engine::Ref<engine::CharacterActor> characterActor_;
  bool prevState_ = false;
};

}  // namespace hv
