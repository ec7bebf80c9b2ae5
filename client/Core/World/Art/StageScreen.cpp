/*
 * Drives the screens of a world from the room's socket records. ScreenManager parses the payloads:
 * a new screen master goes on to the replacer, while a message or count is pushed into the subject
 * of each hub in its dictionary. A hub passes its record to its kinds over several frames. The
 * visitor-count and chat panels start their own tasks, which wait until the hub has what they need
 * and then listen until the panel is destroyed.
 */
#include "Core/World/Art/StageScreen.h"

#include "Core/World/Area/NFTObjectReplacer.h"
#include "Core/Records/Socket/WSSyncData.h"
#include "Core/Room/Socket/WSClientReceiver.h"
#include "Core/Room/Socket/WSClientTextChat.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/RectTransform.h"

#include <charconv>

namespace hv {

/* HUB */

void StageScreenHub::SetArtData(std::unique_ptr<art::IArtData> artData, std::shared_ptr<engine::Texture2D> textureCopy) {
  // The parameter is moved from here, so the code below has to read the record through artData_.
  ArtHub::SetArtData(std::move(artData), std::move(textureCopy));
  // Both flags are cleared before DisplayArt starts, so the new record is not taken for one
  // already loaded or loading.
  isLoaded_ = false;
  isLoading_ = false;
  DisplayArt().Forget();
  // The canvas takes the screen's target scale only when this is not an update of data already
  // shown and the record is a screen record.
  if (isUpdateData_ || !artData_) return;
  if (auto* screen = dynamic_cast<art::ImageScreenData*>(artData_.get())) {
    const engine::Vector2 s = screen->TargetScale();
    if (auto* canvas = artCanvas_.Get()) canvas->ResizeNFTCanvas(s.x, s.y, 0);
  }
}

engine::Task<void> StageScreenHub::SendArtData(art::IArtData* artData) {
  // One kind a frame: a screen's kinds start their work spread over frames.
  for (const auto& ref : KindRefs()) {
    if (NFTArt* kind = ref.Get()) kind->ReceiveArtData(artData);
    auto next = engine::DelayFrames(1, DestroyToken());
    co_await next;
    // Compares addresses only, without reading the old record. If the hub now holds another one,
    // going on would hand the remaining kinds a record the hub no longer owns.
    if (artData_.get() != artData) co_return;  // replaced meanwhile
  }
}

/* VISITOR COUNT */

void AvatarCountScreenController::SetParts(StageScreenHub* hub, engine::Label* message, engine::Label* count,
                                           std::vector<engine::Label*> survivors) {
  hub_ = hub;
  messageText_ = message;
  countText_ = count;
  survivorsTextList_.clear();
  // The order matters: DisplaySurvivorsName writes name i into label i.
  for (auto* label : survivors) survivorsTextList_.emplace_back(label);
}

void AvatarCountScreenController::OnStart() { Run().Forget(); }

engine::Task<void> AvatarCountScreenController::Run() {
  StageScreenHub* hub = hub_.Get();
  if (!hub) co_return;
  // The panel subscribes before it waits, so records that come in before the screen info is set
  // still reach the labels.
  hub->AvatarCountObservable()
      .Subscribe([this](const AvatarCountScreenData& data) {
        SetMessageText(data);
        SetCountText(data);
        DisplaySurvivorsName(data);
      })
      .AddTo(this);
  // The screen info may be set after this panel starts. The destroy token ends the wait if the
  // panel goes first.
  auto ready = engine::WaitUntil([this] { return hub_.Get() && hub_->ScreenInfo().has_value(); }, DestroyToken());
  co_await ready;
  const auto& option = hub_->ScreenInfo()->option;
  AvatarCountScreenData message{option.message, 0, {}, AvatarCountScreenData::Type::Message};
  SetMessageText(message);
  const std::string text = option.count.value_or("");
  uint32_t count = 0;
  // An absent or empty count stays 0, which SetCountText shows as a blank label.
  if (!text.empty()) {
    // The whole text must be digits: "12" gives 12, while "12a" stops before the end and "-1" does
    // not parse as unsigned, so both leave the count label untouched.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    // Not a decimal number: no initial values; later records still update the panel.
    if (error != std::errc() || end != text.data() + text.size()) co_return;
  }
  SetCountText(AvatarCountScreenData{"", static_cast<int32_t>(count), {}, AvatarCountScreenData::Type::Count});
}

void AvatarCountScreenController::SetMessageText(const AvatarCountScreenData& data) {
  // All three display methods get every record of the subject, so each one filters by type itself.
  if (data.type != AvatarCountScreenData::Type::Message) return;
  if (auto* label = messageText_.Get(); label && label->text() != data.message) label->SetText(data.message);
}

void AvatarCountScreenController::SetCountText(const AvatarCountScreenData& data) {
  if (data.type != AvatarCountScreenData::Type::Count) return;
  engine::Label* label = countText_.Get();
  if (!label) return;
  const std::string text = std::to_string(data.count);
  if (label->text() == text) return;
  // Counts below MinNum are shown as blank: 3 clears the label, 4 shows "4".
  label->SetText(data.count >= MinNum ? text : std::string());
}

void AvatarCountScreenController::DisplaySurvivorsName(const AvatarCountScreenData& data) {
  if (data.type != AvatarCountScreenData::Type::Count) return;
  // Old names are cleared first, so a shorter list leaves none behind: after three names, a record
  // with two blanks the third label.
  for (auto& label : survivorsTextList_) {
    if (label.Get()) label->SetText("");
  }
  // Names appear only for one to three survivors; with four or more the labels stay blank.
  if (data.survivorsList.empty() || data.survivorsList.size() > 3) return;
  for (size_t i = 0; i < data.survivorsList.size() && i < survivorsTextList_.size(); ++i) {
    if (auto* label = survivorsTextList_[i].Get()) label->SetText(data.survivorsList[i]);
  }
}

/* TEXT CHAT */

void ScreenTextChatCellController::OnStart() { Run().Forget(); }

engine::Task<void> ScreenTextChatCellController::Run() {
  auto ready = engine::WaitUntil([this] { return hub_.Get() && hub_->TextChat(); }, DestroyToken());
  co_await ready;
  WSClientTextChat* chat = hub_->TextChat();
  // Sent lines are merged with received ones, so the player's own messages show up on the screen
  // too.
  chat->OnReceiveTextChatObservable()
      .Merge(chat->OnSendTextChatObservable())
      .Subscribe([this](const TextChatData& line) { OnReceiveTextChat(line); })
      .AddTo(this);
}

void ScreenTextChatCellController::OnReceiveTextChat(const TextChatData& line) {
  // Lines that arrive while the panel is inactive or the hub is not loaded are dropped, not kept
  // for later.
  if (!object().IsActiveInHierarchy() || !hub_.Get() || !hub_->IsLoaded()) return;
  AddChatLog(line.name, line.msg);
}

void ScreenTextChatCellController::AddChatLog(const std::string& username, const std::string& message) {
  engine::SceneObject* parent = cellParent_.Get();
  if (!parent) return;
  auto* cell = engine::SceneObject::Create<engine::RectTransform>("ChatCell", parent);
  auto* parentRect = engine::RectTransform::Of(parent);
  engine::RectTransform::Of(cell)->SetSizeDelta({parentRect ? parentRect->sizeDelta().x : 400.f, 28.f});
  auto* label = cell->AddComponent<engine::Label>();
  label->SetFontSize(20);
  label->SetText(username + ": " + message);
  cellList_.emplace_back(label);
  // Each call adds one cell, so removing one is enough to keep the limit: the 21st line destroys
  // the first.
  if (cellList_.size() > KeepLogCount) {
    if (auto* oldest = cellList_.front().Get()) engine::Destroy(&oldest->object());
    cellList_.erase(cellList_.begin());
  }
  // Newest at the bottom, the others above it.
  const float height = 28.f;
  const size_t n = cellList_.size();
  for (size_t i = 0; i < n; ++i) {
    if (auto* shown = cellList_[i].Get()) {
      // With three cells the heights are 56, 28 and 0, from oldest to newest. All cells are placed
      // again because each new line moves the others up.
      shown->rectTransform().SetAnchoredPosition({0.f, height * static_cast<float>(n - 1 - i)});
    }
  }
}

std::vector<std::string> ScreenTextChatCellController::Lines() const {
  std::vector<std::string> out;
  for (const auto& cell : cellList_) {
    // Cells whose label has been destroyed are skipped, so the result can be shorter than
    // cellList_.
    if (auto* label = cell.Get()) out.push_back(label->text());
  }
  return out;
}

/* MANAGER */

void ScreenManager::Constructor(std::shared_ptr<WSClientSender> sender, std::shared_ptr<WSClientReceiver> receiver,
                                NFTObjectReplacer* replacer) {
  sender_ = std::move(sender);
  replacer_ = replacer;
  // Without a receiver the manager subscribes to nothing, but its update methods can still be
  // called directly.
  if (!receiver) return;
  receiver->Subscribe(WSDataType::Avatar_Count, [this](const WSSyncDataWithRawData& record) {
    UpdateAvatarCountScreenByWS(WSSyncData<std::string>::ConvertTo(record.GetRawData()));
  }).AddTo(this);
  receiver->Subscribe(WSDataType::Screen, [this](const WSSyncDataWithRawData& record) {
    UpdateScreenByWS(WSSyncData<std::string>::ConvertTo(record.GetRawData())).Forget();
  }).AddTo(this);
}

void ScreenManager::UpdateAvatarCountScreenByWS(const std::string& payload) {
  if (payload.empty()) return;
  // The payload is nested: the outer record names the extension type and carries the inner record
  // as JSON text, which is parsed only once the type matches.
  const auto sync = engine::RecordJson::FromJson<SyncScreenData>(payload);
  if (sync.artExtensionType != static_cast<int32_t>(ArtExtensionType::Avatar_Count)) return;
  const auto data = engine::RecordJson::FromJson<AvatarCountScreenData>(sync.data);
  NFTObjectReplacer* replacer = replacer_.Get();
  if (!replacer) return;
  for (const auto& [name, hub] : replacer->ScreenDictionary()) {
    if (StageScreenHub* screen = hub.Get()) screen->UpdateAvatarCountScreen(data);
  }
}

// The payload is taken by value because the subscriber does not wait for the task, so the
// coroutine needs its own copy.
engine::Task<void> ScreenManager::UpdateScreenByWS(std::string payload) {
  if (payload.empty()) co_return;
  ScreenMasterData master;
  try {
    master = engine::RecordJson::FromJson<ScreenMasterData>(payload);
  } catch (const std::exception& e) {
    // The subscriber forgets the task, so a malformed record is logged here and the current
    // screens stay as they are.
    engine::Debug::LogError("screen record: {}", e.what());
    co_return;
  }
  NFTObjectReplacer* replacer = replacer_.Get();
  if (!replacer) co_return;
  auto updating = replacer->UpdateScreen(std::move(master));
  co_await updating;
}

}  // namespace hv
