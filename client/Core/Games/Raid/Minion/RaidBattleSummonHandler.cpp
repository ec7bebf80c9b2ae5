/*
 * Turns summon requests into pooled minion lives and carries the records they emit to the room.
 * Summon takes an idle or freshly cloned minion, gives it an unused uid and lists it in minions_;
 * a kill or a fade-out moves it to availableMinions_. Timers make the listed minions emit records,
 * which collect in syncMinionDataBuffer_ until the per-frame Flush finds the channel alive. A
 * shared service lets GetMinions and the uid check look across handlers.
 */
#include "Core/Games/Raid/Minion/RaidBattleSummonHandler.h"

#include "Core/Records/User/UserData.h"
#include "Core/Games/Raid/Minion/MinionRecords.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Room/Socket/IOnlineUsersManager.h"
#include "Core/Room/Socket/IRoomChannel.h"
#include "Core/Room/Socket/RoomSenderFilter.h"
#include "Core/Room/Socket/WSClientReceiver.h"

#include "engine/Core/Debug.h"
#include "engine/Math/Random.h"
#include "engine/Reactive/Operators.h"
#include "engine/Scene/SceneObject.h"

#include <algorithm>

namespace hv {

namespace {

// Every live handler, in the order they started; a service, so that a fresh locator
// starts with none.
class RaidBattleSummonHandlers final : public Service<RaidBattleSummonHandlers> {
 public:
  std::vector<RaidBattleSummonHandler*> handlers;
};

std::vector<RaidBattleSummonHandler*>& SummonHandlers() { return ServiceLocator::Get<RaidBattleSummonHandlers>()->handlers; }

// Runs from both OnDestroy and the destructor, so a handler already gone from the list must be
// harmless: remove finds nothing and the erased range is empty. TryGet covers a locator that has
// no list.
void Forget(RaidBattleSummonHandler* handler) {
  if (auto* all = ServiceLocator::TryGet<RaidBattleSummonHandlers>()) {
    all->handlers.erase(std::remove(all->handlers.begin(), all->handlers.end(), handler), all->handlers.end());
  }
}

// A uniform 32-bit value from the engine's shared generator, 0 included.
uint32_t DrawUid() {
  const auto high = static_cast<uint32_t>(engine::Random::Range(0, 65536));
  const auto low = static_cast<uint32_t>(engine::Random::Range(0, 65536));
  return (high << 16) | low;
}

}  // namespace

RaidBattleSummonHandler::~RaidBattleSummonHandler() { Forget(this); }

void RaidBattleSummonHandler::Construct(ICharacterActor* localCharacterActor,
                                        const IOnlineUsersManager* onlineUsersManager,
                                        WSClientReceiver* wsClientReceiver, RoomSource room,
                                        RaidBattleMinion::Services services) {
  services_ = services;
  localCharacterActor_ = localCharacterActor;
  onlineUsersManager_ = onlineUsersManager;
  wsClientReceiver_ = wsClientReceiver;
  room_ = std::move(room);
}

void RaidBattleSummonHandler::OnCreate() {
  SummonHandlers().push_back(this);
  engine::Observables::Interval(kInfoIntervalSec).Subscribe([this](int64_t) { QueueInfoPass(); }).AddTo(jobs_);
  engine::Observables::Interval(kMoveIntervalSec).Subscribe([this](int64_t) { MovePass(); }).AddTo(jobs_);
  engine::Observables::EveryUpdate()
      .Subscribe([this](int64_t) {
        // Infos go first, so their texts can leave with the Flush of the same frame.
        SendQueuedInfos(kMaxInfosPerFrame);
        Flush();
      })
      .AddTo(jobs_);
}

void RaidBattleSummonHandler::OnDestroy() {
  jobs_.Dispose();
  Forget(this);
}

std::vector<RaidBattleMinion*> RaidBattleSummonHandler::GetMinions() {
  std::vector<RaidBattleMinion*> out;
  auto* all = ServiceLocator::TryGet<RaidBattleSummonHandlers>();
  if (all == nullptr) return out;
  for (RaidBattleSummonHandler* handler : all->handlers) {
    for (const auto& minion : handler->minions_) {
      if (RaidBattleMinion* m = minion.Get()) out.push_back(m);
    }
  }
  return out;
}

uint32_t RaidBattleSummonHandler::NewMinionUid(const std::function<uint32_t()>& draw, uint32_t own,
                                               const std::function<bool(uint32_t)>& taken) {
  // Has no retry limit, so draw must sooner or later yield an acceptable value. With own 7 and 9
  // taken, the draws 0, 7, 9, 12 return 12.
  for (;;) {
    const uint32_t uid = draw();
    if (uid != 0 && uid != own && !(taken && taken(uid))) return uid;
  }
}

bool RaidBattleSummonHandler::IsLiveUid(uint32_t uid) const {
  for (RaidBattleSummonHandler* handler : SummonHandlers()) {
    // Looks through created_, which also holds minions not in minions_. A dead one no longer
    // reserves its uid here, though the filter or the online users may still claim it.
    for (const auto& minion : handler->created_) {
      const RaidBattleMinion* m = minion.Get();
      if (m != nullptr && m->Uid() == uid && !m->Dead()) return true;
    }
  }
  if (services_.filter != nullptr && services_.filter->IsEnemyAI(uid)) return true;
  if (onlineUsersManager_ != nullptr && onlineUsersManager_->FindOnlinePlayer(uid) != nullptr) return true;
  return false;
}

RaidBattleMinion* RaidBattleSummonHandler::TakeMinion() {
  // Reuses the minion that has waited longest; handles whose minion is gone are dropped on the
  // way.
  while (!availableMinions_.empty()) {
    engine::Ref<RaidBattleMinion> next = availableMinions_.front();
    availableMinions_.pop_front();
    if (RaidBattleMinion* minion = next.Get()) return minion;
  }
  RaidBattleMinion* original = minionTemplate_.Get();
  if (original == nullptr) return nullptr;
  RaidBattleMinion* minion = engine::Instantiate(original, &object());
  minion->Init(onlineUsersManager_, localCharacterActor_, services_);
  engine::Ref<RaidBattleMinion> handle(minion);
  created_.push_back(handle);
  // Both subscriptions are made once per clone and serve its later lives too. Subscribing again on
  // reuse would buffer each record twice.
  minion->OnDamageReceivedObservable()
      .Subscribe([this, handle](const DamageData& damage) {
        onMinionDamageReceived_.OnNext(damage);
        if (!damage.IsKilled) return;
        auto it = std::find_if(minions_.begin(), minions_.end(),
                               [&](const engine::Ref<RaidBattleMinion>& m) { return m.Get() == handle.Get(); });
        // Listeners hear of the kill first, and one may have emptied minions_ through
        // FadeOutAllMinions, which pools the minion itself. Pooling it again here would let two
        // summons share one minion.
        if (it == minions_.end()) return;
        minions_.erase(it);
        availableMinions_.push_back(handle);
      })
      .AddTo(this);
  minion->OnSendWSObservable().Subscribe([this](const std::string& text) { Buffer(text); }).AddTo(this);
  return minion;
}

RaidBattleMinion* RaidBattleSummonHandler::Summon(proto::Enemy enemyData, engine::Vector3 position,
                                                  std::string teamId, bool isTutorial) {
  RaidBattleMinion* minion = TakeMinion();
  if (minion == nullptr) return nullptr;
  auto repository = services_.user ? services_.user->current : nullptr;
  auto user = repository ? repository->UserData() : nullptr;
  const uint32_t own = user ? user->UID() : 0;
  const uint32_t uid = NewMinionUid(DrawUid, own, [this](uint32_t candidate) { return IsLiveUid(candidate); });
  minion->ResetParams(position, std::move(enemyData), std::move(teamId), uid, isTutorial ? nullptr : target_.Get())
      .Forget();
  minions_.push_back(engine::Ref<RaidBattleMinion>(minion));
  return minion;
}

void RaidBattleSummonHandler::FadeOutAllMinions() {
  for (const auto& handle : minions_) {
    if (RaidBattleMinion* minion = handle.Get()) {
      minion->FadeOut();
      availableMinions_.push_back(handle);
    }
  }
  minions_.clear();
}

void RaidBattleSummonHandler::InfoPass() {
  const auto alive = minions_;
  for (auto it = alive.rbegin(); it != alive.rend(); ++it) {
    RaidBattleMinion* minion = it->Get();
    if (minion != nullptr && !minion->Dead()) minion->SendInfo();
  }
}

void RaidBattleSummonHandler::QueueInfoPass() {
  // Normally nothing is left: at 30 frames a second, 3 s clear up to 900 entries. Beyond that,
  // emptying the queue here keeps it from growing with each pass.
  SendQueuedInfos(infoQueue_.size());
  for (auto it = minions_.rbegin(); it != minions_.rend(); ++it) infoQueue_.push_back(*it);
}

void RaidBattleSummonHandler::SendQueuedInfos(std::size_t most) {
  // Dead or missing minions use up the allowance too. An entry names the minion, not its life, so
  // one summoned again in the meantime sends its new life's Info.
  for (std::size_t sent = 0; sent < most && !infoQueue_.empty(); ++sent) {
    RaidBattleMinion* minion = infoQueue_.front().Get();
    infoQueue_.pop_front();
    if (minion != nullptr && !minion->Dead()) minion->SendInfo();
  }
}

void RaidBattleSummonHandler::MovePass() {
  // The copy keeps the loop valid if a step kills a minion and the damage subscription erases it
  // from minions_.
  const auto alive = minions_;
  for (auto it = alive.rbegin(); it != alive.rend(); ++it) {
    RaidBattleMinion* minion = it->Get();
    if (minion != nullptr && !minion->Dead()) minion->Move();
  }
}

void RaidBattleSummonHandler::Buffer(std::string text) {
  syncMinionDataBuffer_.push_back(std::move(text));
  if (syncMinionDataBuffer_.size() <= kMaxBufferedRecords) return;
  // The channel has been down a while: the oldest records are the stalest, and every
  // minion sends its whole state again in its next Info.
  const std::size_t over = syncMinionDataBuffer_.size() - kMaxBufferedRecords;
  // Each call adds one text, so over is 1 here: the 1001st text pushes out the first.
  syncMinionDataBuffer_.erase(syncMinionDataBuffer_.begin(), syncMinionDataBuffer_.begin() + static_cast<std::ptrdiff_t>(over));
  // Warns at the first drop only; Flush resets the count once texts go out again.
  if (droppedRecords_ == 0) {
    engine::Debug::LogWarning("raid minions: the room channel is down; dropping the oldest of {} buffered records",
                              kMaxBufferedRecords);
  }
  droppedRecords_ += over;
}

void RaidBattleSummonHandler::Flush() {
  IRoomChannel* channel = services_.room;
  // The loop-back waits as well, so while the channel is down this client gets no new records of
  // its own minions either.
  if (channel == nullptr || !channel->IsAlive()) return;
  if (syncMinionDataBuffer_.empty()) return;
  droppedRecords_ = 0;
  std::vector<std::string> records;
  // Empties the buffer before the loop-back, so a text buffered while the receiver handles these
  // waits for the next Flush instead of disturbing the loop.
  records.swap(syncMinionDataBuffer_);
  if (wsClientReceiver_ != nullptr) {
    for (const std::string& text : records) wsClientReceiver_->SendLocalMessage(text);
  }
  const std::string room = room_ ? room_() : std::string();
  for (std::string& frame : MinionBatches(records, kMaxRecordsPerFrame)) {
    channel->Send(room, kSenderText, std::move(frame)).Forget();
  }
}

}  // namespace hv
