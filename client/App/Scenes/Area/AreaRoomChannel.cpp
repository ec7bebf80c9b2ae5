#include "App/Scenes/Area/AreaRoomChannel.h"

#include "App/Scenes/SequentialSceneService.h"
#include "Core/UI/Voxel/AIAgentView.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Reactive/Operators.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

void AreaRoomChannel::Construct(IRoomChannel* channel, RoomSenderFilter* filter, IDebugMenuClicks* debugMenu,
                                UserRepositorySlot* users, SequentialSceneService* scenes, AreaChatScript* script) {
  if (data_) throw engine::InvalidOperationException("AreaRoomChannel: injected twice");
  data_ = std::make_shared<WSClientData>();
  sender_ = std::make_shared<WSClientSender>(data_, WSClientSender::Collaborators{channel, users, {}});
  receiver_ = std::make_shared<WSClientReceiver>(engine::FrameLoop::Current().GetPostTarget(),
                                                 WSClientReceiver::Collaborators{filter, channel, debugMenu});

  presence_ = owner()->AddComponent<WSClient>();
  presence_->Construct(data_, *channel);
  textChat_ = owner()->AddComponent<WSClientTextChat>();
  textChat_->Construct(sender_, receiver_, *users);

  // The pre-process may run after this scene is gone (a change that did not go through
  // an area scene): then there is nothing to withdraw.
  engine::Ref<WSClient> presence = presence_;
  scenes->AddPreProcess([presence]() -> engine::Task<void> {
    if (presence) return presence->PreLoadNextAreaProcess();
    return engine::CompletedTask();
  });

  receiver_
      ->Subscribe(WSDataType::Info,
                  [this](const WSSyncDataWithRawData& record) {
                    if (seenPlayers_.insert(record.uid).second) {
                      engine::Debug::Log("room channel: player uid {} is in room '{}'", record.uid, data_->RoomID());
                    }
                  })
      .AddTo(this);
  textChat_->OnReceiveTextChatObservable()
      .Subscribe([](const TextChatData& line) { engine::Debug::Log("room channel: chat from {}: {}", line.name, line.msg); })
      .AddTo(this);

  if (!script->lines.empty() || !script->aiLines.empty()) SayScriptedLines(script->lines, script->aiLines).Forget();
}

engine::Task<void> AreaRoomChannel::SayScriptedLines(std::vector<std::string> lines, std::vector<std::string> aiLines) {
  auto present = engine::WaitUntil([this] { return !presence_->AnnouncedRoom().empty(); }, DestroyToken());
  co_await present;
  // Others who start at the same time announce themselves within one more status period.
  auto settle = engine::DelaySeconds(WSClient::StatusIntervalSeconds, DestroyToken());
  co_await settle;
  for (const std::string& line : lines) {
    auto say = textChat_->SendAsync(line);
    const bool sent = co_await say;
    if (sent) {
      engine::Debug::Log("room channel: said in chat: {}", line);
    } else {
      engine::Debug::LogWarning("room channel: chat line not sent: {}", line);
    }
  }
  // Typed into the AI agent chat's own field and sent with its send step, as a user would.
  for (const std::string& line : aiLines) {
    auto* chat = engine::SceneManager::Instance().FindFirstObjectByType<AIAgentView>(true);
    if (!chat || !chat->Input()) {
      engine::Debug::LogWarning("room channel: no AI agent chat to type in");
      break;
    }
    chat->Input()->SetText(line);
    auto send = chat->Send();
    co_await send;
    engine::Debug::Log("room channel: sent to the AI agent: {}", line);
  }
}

void AreaRoomChannel::OnDestroy() {
  // Never injected (its scene failed to build): nothing was made.
  if (!data_) return;
  sender_->Dispose();
  receiver_->Dispose();
  data_->Dispose();
}

}  // namespace hv
