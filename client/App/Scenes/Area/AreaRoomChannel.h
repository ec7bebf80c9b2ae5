#pragma once
// AreaRoomChannel: the room channel of an area scene: the scene's channel data, record
// sender and receiver, the presence (WSClient) and text chat (WSClientTextChat)
// components beside it, and the presence's withdrawal queued for the next area change.
// The local player's records (Info every 3 seconds among them) go out through its own
// senders on the scene's player. Everything it made ends with
// the scene; nothing queued survives an area change.
//
//   hv::TemplateLifetimeScope::Inject(root->AddComponent<hv::AreaRoomChannel>());   // makes its parts
//
// Main thread only.

#include "App/Scenes/SequentialSceneService.h"
#include "Base/AppService.h"
#include "Base/ServiceLocator.h"
#include "Core/Room/Socket/RoomSenderFilter.h"
#include "Core/Services/Debug/IDebugMenuClicks.h"
#include "Core/Room/Socket/WSClient.h"
#include "Core/Room/Socket/WSClientData.h"
#include "Core/Room/Socket/WSClientReceiver.h"
#include "Core/Room/Socket/WSClientSender.h"
#include "Core/Room/Socket/WSClientTextChat.h"

#include "engine/Scene/Component.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace hv {

// Chat lines the command line asks each area to say once present (hv-client --chat).
class AreaChatScript final : public Service<AreaChatScript> {
 public:
  std::vector<std::string> lines;
  std::vector<std::string> aiLines;  // typed into the AI agent chat after the room lines
};

class AreaRoomChannel : public engine::Behaviour, public engine::Injectable {
 public:
  // Injected once, as it is added: Construct makes the channel's parts, which the rest of
  // the scene's builder takes from it.
  HV_INJECT(AppService<IRoomChannel>, AppService<RoomSenderFilter>, OptionalAppService<IDebugMenuClicks>,
            AppService<UserRepositorySlot>, AppService<SequentialSceneService>, AppService<AreaChatScript>)
  void Construct(IRoomChannel* channel, RoomSenderFilter* filter, IDebugMenuClicks* debugMenu,
                 UserRepositorySlot* users, SequentialSceneService* scenes, AreaChatScript* script);

  WSClientSender* Sender() const { return sender_.get(); }
  // The scene's channel objects, for the area scene's scope and the importers.
  const std::shared_ptr<WSClientData>& DataPtr() const { return data_; }
  const std::shared_ptr<WSClientSender>& SenderPtr() const { return sender_; }
  const std::shared_ptr<WSClientReceiver>& ReceiverPtr() const { return receiver_; }
  WSClientReceiver* Receiver() const { return receiver_.get(); }
  WSClientTextChat* TextChat() const { return textChat_; }
  // The presence component; it announces the room once the connection is up.
  WSClient* Presence() const { return presence_; }

 protected:
  void OnDestroy() override;

 private:
  engine::Task<void> SayScriptedLines(std::vector<std::string> lines, std::vector<std::string> aiLines);

  std::shared_ptr<WSClientData> data_;
  std::shared_ptr<WSClientSender> sender_;
  std::shared_ptr<WSClientReceiver> receiver_;
  WSClient* presence_ = nullptr;
  WSClientTextChat* textChat_ = nullptr;
  std::set<uint32_t> seenPlayers_;
};

}  // namespace hv
