#include "App/Scenes/Area/AreaVoice.h"

#include "App/Scenes/Area/AreaHud.h"
#include "App/Scenes/Area/AreaRoomChannel.h"
#include "Core/Records/Extensions/SceneObjectExtensions.h"
#include "Core/UI/VoiceChat/VoiceChatLifetimeScope.h"
#include "Core/UI/Hud/BaseUIController.h"
#include "Core/UI/VoiceChat/PlayerVCStateBadge.h"
#include "Core/UI/VoiceChat/VoiceChatHud.h"
#include "Core/UI/VoiceChat/VoiceChatPresenter.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/UI/VoiceChat/VoiceChatService.h"
#include "Core/Room/Socket/WSClient.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

namespace {

// The command line's join: once the player's presence in the room is announced (the
// server then has this connection in the room, as before any tap of a user), the
// presenter's own join flow, as after a tap on the join button.
class ScriptedVoiceJoin final : public engine::Behaviour {
 public:
  void Construct(AreaRoomChannel* channel, VoiceChatPresenter* presenter) {
    channel_ = channel;
    presenter_ = presenter;
  }

 protected:
  void OnStart() override { RunAsync().Forget(); }

 private:
  engine::Task<void> RunAsync() {
    auto present = engine::WaitUntil(
        [this] {
          auto* channel = channel_.Get();
          WSClient* presence = channel ? channel->Presence() : nullptr;
          return presence && !presence->AnnouncedRoom().empty();
        },
        DestroyToken());
    co_await present;
    auto* presenter = presenter_.Get();
    if (!presenter) co_return;
    engine::Debug::Log("voice: joining the area's voice channel (--join-voice)");
    auto join = presenter->JoinAsync();
    co_await join;
  }

  engine::Ref<AreaRoomChannel> channel_;
  engine::Ref<VoiceChatPresenter> presenter_;
};

// The area's end (an area change, the way back to the title) leaves its voice channel:
// nobody stays a member of a world's voice after leaving the world. Not awaited: the
// leave runs on in the app-long service while the next scene loads.
class AreaVoiceLeave final : public engine::Behaviour {
 protected:
  void OnDestroy() override {
    // TryGet: the app's end destroys the scene after its services.
    if (auto* voice = ServiceLocator::TryGet<VoiceChatService>()) voice->LeaveChannel(false).Forget();
    if (auto* spatial = ServiceLocator::TryGet<SpatialAudioService>()) spatial->Reset();
  }
};

}  // namespace

engine::SceneObject* AddAreaVoice(engine::SceneObject* hud, engine::SceneObject* player, AreaRoomChannel& channel) {
  // In the base panel as its Mic group, so that the HUD's states hide and restore the
  // voice controls with the rest of the base panel.
  auto* panel = hud->transform().Find("BasePanel");
  auto* voice = VoiceChatHud::Build(panel ? &panel->object() : hud);
  // Under the panels that open over the base row (menu, emotes, chat, home): drawn
  // after them, its buttons and count showed through them.
  if (panel) {
    auto* header = panel->Find("Header");
    voice->transform().SetSiblingIndex(header ? header->GetSiblingIndex() + 1 : 0);
  }
  if (auto* base = hud->GetComponent<BaseUIController>()) base->AddView(BaseUIController::ViewType::Mic, voice);
  // Its row reaches 492 points left of the base's right edge and keeps clear of the
  // chat button (116 points from the left edge).
  ShowOnlyWhileTheBaseIsAtLeast(hud, voice, 492 + 116);
  // The HUD's layer, so that a tap on the voice controls taps no player.
  SceneObjectExtensions::SetLayerAllChildren(*voice, hud->layer());
  voice->AddComponent<AreaVoiceLeave>();
  voice->AddComponent<VoiceChatLifetimeScope>(channel.SenderPtr(), channel.ReceiverPtr());
  AddPlayerVCStateBadge(player, []() -> std::shared_ptr<const IReaderUserData> {
    auto repository = UserRepository::GetInstance();
    return repository ? repository->UserData() : nullptr;
  });
  if (ServiceLocator::Get<AreaVoiceScript>()->join) {
    voice->AddComponent<ScriptedVoiceJoin>()->Construct(&channel, voice->GetComponent<VoiceChatPresenter>());
  }
  return voice;
}

}  // namespace hv
