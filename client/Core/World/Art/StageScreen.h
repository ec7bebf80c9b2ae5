#pragma once
// The named screens of a world: StageScreenHub (the hub of a screen frame), the panels
// that have no picture of their own (text chat, visitor count), and ScreenManager, which
// takes the room's screen records to every screen of the area: a whole new screen
// master (kind Screen) or a message or count for the visitor-count screens (kind
// Avatar_Count). The receiver passes those kinds only in frames the server marked as
// an operator's, so a player cannot change the screens of a room.
//
//   manager->Constructor(sender, receiver, replacer);   // by the area scene
//
// Main thread only.

#include "Core/World/Art/ArtHub.h"
#include "Core/Records/Action/TextChatData.h"
#include "Core/Room/Socket/WSClientTextChat.h"
#include "Core/World/Stage/StageManager.h"

#include "engine/Data/RecordJson.h"
#include "engine/Reactive/Subject.h"
#include "engine/UI/Label.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

class NFTObjectReplacer;
class WSClientReceiver;
class WSClientSender;

class StageScreenHub : public ArtHub {
 public:
  void SetArtData(std::unique_ptr<art::IArtData> artData, std::shared_ptr<engine::Texture2D> textureCopy) override;
  bool IsScreen() const override { return true; }

  WSClientTextChat* TextChat() const { return wsClientTextChat_.Get(); }
  void SetWSClientTextChat(WSClientTextChat* chat) { wsClientTextChat_ = chat; }
  // Where the auction board's records come from (the area's receiver).
  const std::shared_ptr<WSClientReceiver>& Receiver() const { return receiver_; }
  void SetReceiver(std::shared_ptr<WSClientReceiver> receiver) { receiver_ = std::move(receiver); }
  StageManager* GetStageManager() const { return stageManager_.Get(); }
  void SetStageManager(StageManager* manager) { stageManager_ = manager; }
  engine::Observable<AvatarCountScreenData> AvatarCountObservable() const { return avatarCountSubject_.AsObservable(); }
  void UpdateAvatarCountScreen(const AvatarCountScreenData& data) { avatarCountSubject_.OnNext(data); }

  const std::string& ScreenName() const { return screenName_; }
  void SetScreenName(std::string name) { screenName_ = std::move(name); }
  const std::optional<art::ImageScreenData::ScreenInfo>& ScreenInfo() const { return screenInfo_; }
  void SetScreenInfo(art::ImageScreenData::ScreenInfo info) { screenInfo_ = std::move(info); }

 protected:
  void RenderCheck() override {}
  engine::Task<void> SendArtData(art::IArtData* artData) override;

 private:
  engine::Ref<WSClientTextChat> wsClientTextChat_;
  engine::Ref<StageManager> stageManager_;
  std::shared_ptr<WSClientReceiver> receiver_;
  engine::Subject<AvatarCountScreenData> avatarCountSubject_;
  std::string screenName_;
  std::optional<art::ImageScreenData::ScreenInfo> screenInfo_;
};

// The kinds whose panels draw themselves: receiving their type only switches them on.
class NFTArtPanel : public NFTArt {
 public:
  void SetColorToDisplay(engine::Color) override {}
};

class AvatarCountScreenController : public engine::Behaviour {
 public:
  static constexpr int MinNum = 4;
  void SetParts(StageScreenHub* hub, engine::Label* message, engine::Label* count, std::vector<engine::Label*> survivors);
  void SetMessageText(const AvatarCountScreenData& data);
  void SetCountText(const AvatarCountScreenData& data);
  void DisplaySurvivorsName(const AvatarCountScreenData& data);

 protected:
  void OnStart() override;

 private:
  engine::Task<void> Run();

  engine::Ref<StageScreenHub> hub_;
  engine::Ref<engine::Label> messageText_;
  engine::Ref<engine::Label> countText_;
  std::vector<engine::Ref<engine::Label>> survivorsTextList_;
};

class ScreenTextChatCellController : public engine::Behaviour {
 public:
  static constexpr size_t KeepLogCount = 20;
  void SetParts(StageScreenHub* hub, engine::SceneObject* cellParent) {
    hub_ = hub;
    cellParent_ = cellParent;
  }
  void OnReceiveTextChat(const TextChatData& line);
  // The lines shown, oldest first.
  std::vector<std::string> Lines() const;

 protected:
  void OnStart() override;

 private:
  engine::Task<void> Run();
  void AddChatLog(const std::string& username, const std::string& message);

  engine::Ref<StageScreenHub> hub_;
  engine::Ref<engine::SceneObject> cellParent_;
  std::vector<engine::Ref<engine::Label>> cellList_;
};

class ScreenManager : public engine::Behaviour {
 public:
  using SyncScreenData = hv::SyncScreenData;

  void Constructor(std::shared_ptr<WSClientSender> sender, std::shared_ptr<WSClientReceiver> receiver,
                   NFTObjectReplacer* replacer);
  // The payload of an Avatar_Count record to every screen hub.
  void UpdateAvatarCountScreenByWS(const std::string& payload);
  // The payload of a Screen record: a new screen master for every screen.
  engine::Task<void> UpdateScreenByWS(std::string payload);

 private:
  std::shared_ptr<WSClientSender> sender_;
  engine::Ref<NFTObjectReplacer> replacer_;
};

}  // namespace hv
