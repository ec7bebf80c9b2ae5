/*
 * Turns Info records into remote players and takes them away again. A record passes a cheap
 * capacity gate, is parsed, and then either refreshes the player found under its uid or goes
 * through MakeRoomFor to CreateNewOnlinePlayer. Expiry, exchange and outside requests all end in
 * Leave, which keeps the table, the AI and counted sets, the visibility list and the published
 * count in step. Socket open and close events start and stop the timers behind the silence check.
 * The rest of the app reaches the table through an adapter held by the service locator.
 */
#include "Core/Players/Online/OnlineUsersManager.h"

#include "Core/Records/Area/WorldInfoReadings.h"
#include "Core/Records/Player/PlayerRecordReader.h"
#include "Core/Services/Download/IUnixtimeService.h"
#include "Core/Players/Online/OnlinePlayer.h"
#include "Core/Players/Online/OnlinePlayerGenerator.h"
#include "Core/Players/Online/OnlinePlayerState.h"
#include "Core/Room/Socket/IRoomChannel.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/Room/Socket/WSClientReceiver.h"

#include "engine/Core/Debug.h"
#include "engine/Reactive/Operators.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/SceneObject.h"

namespace hv {
namespace {

// What the locator holds for the area's table: the table lives with its scene, the
// entry with the app, so the entry answers "nobody" once the table is gone.
class SceneOnlineUsers final : public IOnlineUsersManager {
 public:
  explicit SceneOnlineUsers(OnlineUsersManager* table) : table_(table) {}

  // Entries whose player object is already gone are skipped, so the result can be shorter than the
  // table and holds no null.
  std::vector<IOnlinePlayer*> OnlinePlayers() const override {
    std::vector<IOnlinePlayer*> out;
    if (OnlineUsersManager* table = table_.Get()) {
      out.reserve(table->OnlinePlayers().size());
      for (const auto& [uid, player] : table->OnlinePlayers()) {
        if (OnlinePlayer* p = player.Get()) out.push_back(p);
      }
    }
    return out;
  }
  IOnlinePlayer* FindOnlinePlayer(uint32_t userId) const override {
    OnlineUsersManager* table = table_.Get();
    return table ? table->Find(userId) : nullptr;
  }
  int32_t CurrentOnlinePlayerCount() const override {
    OnlineUsersManager* table = table_.Get();
    return table ? table->CurrentOnlinePlayerCount() : 0;
  }
  engine::Observable<int32_t> OnUpdateOnlinePlayerCountAsObservable() const override {
    OnlineUsersManager* table = table_.Get();
    return table ? engine::Observable<int32_t>(table->OnUpdateOnlinePlayerCount()) : None<int32_t>();
  }
  // The table is looked up when this is called, not when an event arrives: a caller that asks
  // after the table is gone gets the empty stream.
  engine::Observable<IOnlinePlayer*> OnJoinSomeoneAsObservable() const override {
    OnlineUsersManager* table = table_.Get();
    if (!table) return None<IOnlinePlayer*>();
    return table->OnJoinSomeoneObservable().Select([](OnlinePlayer* p) { return static_cast<IOnlinePlayer*>(p); });
  }
  engine::Observable<IOnlinePlayer*> OnLeaveSomeoneAsObservable() const override {
    OnlineUsersManager* table = table_.Get();
    if (!table) return None<IOnlinePlayer*>();
    return table->OnLeaveSomeoneObservable().Select([](OnlinePlayer* p) { return static_cast<IOnlinePlayer*>(p); });
  }
  void Leave(uint32_t userId) override {
    if (OnlineUsersManager* table = table_.Get()) table->Leave(userId);
  }

 private:
  // Reads as null once the table is destroyed, which the methods above test before each use; a raw
  // pointer would dangle here.
  engine::Ref<OnlineUsersManager> table_;
};

}  // namespace

OnlineUsersManager::~OnlineUsersManager() = default;

void OnlineUsersManager::Construct(WSClientReceiver* receiver, OnlinePlayerGenerator* generator,
                                   IRoomChannel* channel, IUnixtimeService* clock) {
  generator_ = generator;
  channel_ = channel;
  clock_ = clock;
  receiver->Subscribe(WSDataType::Info, [this](const WSSyncDataWithRawData& r) { OnReceiveInfoMessage(r); })
      .AddTo(this);
  ServiceLocator::Add<IOnlineUsersManager>(new SceneOnlineUsers(this));
}

// Needs channel_ from Construct. The check starts before the socket subscriptions, so silence is
// measured even if no open event ever comes.
void OnlineUsersManager::OnStart() {
  StartCheck();
  IRoomChannel* channel = channel_;
  channel->OnOpenedObservable().Subscribe([this](const engine::Unit&) { OnOpenWebSocket(); }).AddTo(this);
  channel->OnClosedObservable().Subscribe([this](const engine::Unit&) { OnCloseWebSocket(); }).AddTo(this);
}

// The timers are held in their own composite and their callbacks capture this, so they are cleared
// here.
void OnlineUsersManager::OnDestroy() { DisposeCheckInactiveOnlinePlayer(); }

OnlinePlayer* OnlineUsersManager::Find(uint32_t userId) const {
  auto it = onlinePlayers_.find(userId);
  return it == onlinePlayers_.end() ? nullptr : it->second.Get();
}

void OnlineUsersManager::OnReceiveInfoMessage(const WSSyncDataWithRawData& record) {
  const bool ai = record.aiOwnerUid != 0;
  auto present = onlinePlayers_.find(record.uid);
  // A full area turns newcomers away before their record is read, unless one may
  // take the farthest one's place now: a flood costs a lookup per record.
  if ((present == onlinePlayers_.end() || !present->second.Get()) && CountOfKind(ai) >= Capacity() &&
      !CanReplaceNow()) {
    NoteFull(ai);
    return;
  }
  // An unreadable record is dropped before the table is touched.
  auto info = ReadPlayerRecord<SyncPlayerInfoData>(record.rawData);
  if (!info) return;
  // The table is keyed on the server's stamp: a payload naming another user changes nothing of that user.
  info->uid = record.uid;
  auto it = onlinePlayers_.find(info->uid);
  if (it != onlinePlayers_.end()) {
    if (OnlinePlayer* player = it->second.Get()) {
      player->OnReceiveInfo(*info, clock_->UnixtimeSecOnServer());
      return;
    }
    // Its object went without a leave (the scene is ending): made again below.
    onlinePlayers_.erase(it);
    aiCharacters_.erase(info->uid);
    counted_.erase(info->uid);
    if (visibility_) visibility_->Remove(info->uid);
  }
  // A refresh has returned by now, so a known, live player never needs a free place.
  if (!MakeRoomFor(*info, ai)) return;
  CreateNewOnlinePlayer(*info);
  // Creation can fail, so the uid is marked only if it is in the table. CountOfKind relies on
  // aiCharacters_ being a subset of onlinePlayers_.
  if (ai && onlinePlayers_.count(info->uid)) aiCharacters_.insert(info->uid);
}

size_t OnlineUsersManager::Capacity() {
  const auto world = AreaInformationService::CurrentWorldInfo();
  return static_cast<size_t>(world ? WorldInfoReadings::Capacity(*world) : WorldInfoReadings::DefaultCapacity);
}

// The subtraction is unsigned and would wrap if aiCharacters_ held a uid that the table lacks.
// With 60 entries of which 10 are AI, the result is 10 for AI and 50 for players.
size_t OnlineUsersManager::CountOfKind(bool ai) const {
  return ai ? aiCharacters_.size() : onlinePlayers_.size() - aiCharacters_.size();
}

// MakeRoomFor dereferences the main camera on the strength of this test. lastReplaceTime_ starts
// at -1, so an exchange is already allowed at time 0: 0 - (-1) >= 1.
bool OnlineUsersManager::CanReplaceNow() const {
  return engine::Camera::main() != nullptr && engine::Time::time() - lastReplaceTime_ >= ReplaceIntervalSec;
}

// Logs once in the table's lifetime, for whichever kind fills up first, so a flood does not fill
// the log too.
void OnlineUsersManager::NoteFull(bool ai) {
  if (capacityLogged_) return;
  capacityLogged_ = true;
  engine::Debug::LogWarning("online players: the area holds {} {}; only the nearest are kept", Capacity(),
                            ai ? "AI-driven characters" : "players");
}

bool OnlineUsersManager::MakeRoomFor(const SyncPlayerInfoData& info, bool ai) {
  if (CountOfKind(ai) < Capacity()) return true;
  NoteFull(ai);
  if (!CanReplaceNow()) return false;
  const engine::Vector3 eye = engine::Camera::main()->transform().position();
  uint32_t farthest = 0;
  // Below any real distance, so a player standing exactly at the camera can still be chosen; still
  // negative after the loop, it means no live player of this kind was found.
  float farthestDistance = -1;
  for (const auto& [uid, ref] : onlinePlayers_) {
    OnlinePlayer* player = ref.Get();
    if (!player || (aiCharacters_.count(uid) != 0) != ai) continue;
    const float d = engine::Vector3::Distance(player->transform().position(), eye);
    if (d > farthestDistance) {
      farthestDistance = d;
      farthest = uid;
    }
  }
  // The newcomer's position must be readable before anyone is made to leave for it.
  const auto move = SyncPlayerMoveDataExtension::ConvertTo(info.move);
  if (farthestDistance < 0 || !move || move->Position().size() < 3) return false;
  const auto& pos = move->Position();
  const engine::Vector3 position{static_cast<float>(pos[0]) / OnlinePlayerGenerator::modifyNum,
                                 static_cast<float>(pos[1]) / OnlinePlayerGenerator::modifyNum,
                                 static_cast<float>(pos[2]) / OnlinePlayerGenerator::modifyNum};
  // A tie keeps the present player: with the farthest at 149, a newcomer at 149 is turned away and
  // one at 148 gets in.
  if (engine::Vector3::Distance(position, eye) >= farthestDistance) return false;
  lastReplaceTime_ = engine::Time::time();
  Leave(farthest);
  return true;
}

// The join event comes last, so listeners find the player initialised, in the table and already in
// the count.
void OnlineUsersManager::CreateNewOnlinePlayer(const SyncPlayerInfoData& info) {
  OnlinePlayerGenerator* generator = generator_.Get();
  if (!generator) return;
  OnlinePlayer* player = generator->GenerateOnlinePlayer(SyncPlayerMoveDataExtension::ConvertTo(info.move));
  if (!player) return;
  player->Init(info, clock_->UnixtimeSecOnServer());
  onlinePlayers_[info.uid] = player;
  if (visibility_) visibility_->Add(info.uid, player->State());
  if (!player->State()->UserData().IsAI()) counted_.insert(info.uid);
  Recount();
  // Starts the silence clock at creation.
  player->State()->UpdateUnixtimeReceivedInfoLast(clock_->UnixtimeSecOnServer());
  onJoin_.OnNext(player);
}

void OnlineUsersManager::Recount() { onlinePlayerCount_.SetValue(static_cast<int32_t>(counted_.size())); }

// Listeners hear of the leave before OnLeave, while the player is still in the table and the
// count. An entry whose object is already gone is removed without an event.
void OnlineUsersManager::Leave(uint32_t userId) {
  auto it = onlinePlayers_.find(userId);
  if (it == onlinePlayers_.end()) return;
  if (OnlinePlayer* player = it->second.Get()) {
    onLeave_.OnNext(player);
    player->OnLeave();
  }
  // Erased by key rather than by the iterator above, which stays valid even if a listener has
  // changed the table meanwhile.
  onlinePlayers_.erase(userId);
  aiCharacters_.erase(userId);
  counted_.erase(userId);
  if (visibility_) visibility_->Remove(userId);
  Recount();
}

// Zero is also a valid position; use Find to tell whether the user is present.
engine::Vector3 OnlineUsersManager::GetOnlinePlayerPosition(uint32_t userId) const {
  OnlinePlayer* player = Find(userId);
  return player ? player->transform().position() : engine::Vector3{0, 0, 0};
}

void OnlineUsersManager::CheckInactiveOnlinePlayer() {
  const int64_t now = clock_->UnixtimeSecOnServer();
  willLeaveOnlinePlayers_.clear();
  for (const auto& [uid, ref] : onlinePlayers_) {
    OnlinePlayer* player = ref.Get();
    // Whole seconds with a strict comparison: a last Info at second 100 survives the check at 115
    // (15) and is dropped at 116 (16).
    if (!player || now - player->State()->UnixtimeReceivedInfoLast() > ForceLeaveTimeLimitSec) {
      willLeaveOnlinePlayers_.push_back(uid);
    }
  }
  // Changed only now, never while it is walked.
  for (uint32_t uid : willLeaveOnlinePlayers_) Leave(uid);
}

// Adds a timer without removing an earlier one, so a restart has to clear first, as
// OnOpenWebSocket does.
void OnlineUsersManager::StartCheck() {
  cdForCheckInactiveOnlinePlayer_.Add(engine::Observables::Interval(CheckInactiveOnlinePlayerIntervalSec)
                                          .Subscribe([this](int64_t) { CheckInactiveOnlinePlayer(); }));
}

// Clearing first stops a running check from firing during the wait and keeps repeated opens from
// stacking timers. The interval then needs its own second, so the first check comes about 11 s
// after the open.
void OnlineUsersManager::OnOpenWebSocket() {
  DisposeCheckInactiveOnlinePlayer();
  cdForCheckInactiveOnlinePlayer_.Add(
      engine::Observables::Timer(LeaveOnlinePlayerIntervalSec).Subscribe([this](int64_t) { StartCheck(); }));
}

// Also cancels a pending restart, since the delay timer sits in the same composite: a close during
// the 10 s wait leaves the check off until the next open.
void OnlineUsersManager::DisposeCheckInactiveOnlinePlayer() { cdForCheckInactiveOnlinePlayer_.Clear(); }

}  // namespace hv
