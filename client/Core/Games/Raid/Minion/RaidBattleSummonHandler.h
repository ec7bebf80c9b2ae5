#pragma once
// RaidBattleSummonHandler: owns the minions this client simulates. It summons them from
// its pool, drives their Info (every 3 s, at most kMaxInfosPerFrame of them a frame, so
// that a crowd's pass does not land in one frame) and movement (every 0.2 s) steps, and carries
// every record they make to the room: each frame the buffered texts are first looped
// back to this client's receiver (so its own minions show through the same remote-
// player machinery as everybody else's), then sent in batches of at most 20 with the
// sender text "0". While the channel is down the texts wait, at most
// kMaxBufferedRecords of them (the oldest go first). GetMinions lists the minions of
// every live handler: bombs and melee hits look for their victims there.
//
//   handler->Construct(localActor, users, receiver, [data] { return data->RoomID(); });
//   handler->SetMinionTemplate(minionTemplate);
//   handler->Summon(enemy, spawn, "EnemyAI", /*isTutorial=*/false);
//   for (RaidBattleMinion* m : hv::RaidBattleSummonHandler::GetMinions()) ...
//
// Main thread only.

#include "Core/Games/Raid/Minion/RaidBattleMinion.h"
#include "Core/Services/QuarryKnights/QKFacilityHealth.h"

#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include "qk-battle.pb.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Transform;
}

namespace hv {

class ICharacterActor;
class IOnlineUsersManager;
class WSClientReceiver;

class RaidBattleSummonHandler : public engine::Behaviour {
 public:
  static constexpr double kInfoIntervalSec = 3.0;
  static constexpr double kMoveIntervalSec = 0.2;
  static constexpr std::size_t kMaxRecordsPerFrame = 20;
  static constexpr std::size_t kMaxBufferedRecords = 1000;
  // A hundred minions' Info records in one frame cost it several milliseconds.
  static constexpr std::size_t kMaxInfosPerFrame = 10;
  static constexpr const char* kSenderText = "0";

  using RoomSource = std::function<std::string()>;

  RaidBattleSummonHandler() = default;
  ~RaidBattleSummonHandler() override;

  // The collaborators from the raid's scope; any may be none (a receiver-less handler
  // sends without the loop-back).
  void Construct(ICharacterActor* localCharacterActor, const IOnlineUsersManager* onlineUsersManager,
                 WSClientReceiver* wsClientReceiver, RoomSource room, RaidBattleMinion::Services services = {});
  void SetMinionTemplate(RaidBattleMinion* minionTemplate) { minionTemplate_ = engine::Ref(minionTemplate); }
  void SetTarget(engine::Transform* target) { target_ = engine::Ref(target); }

  // Starts a new minion life; the minion, or none without a template.
  RaidBattleMinion* Summon(proto::Enemy enemyData, engine::Vector3 position, std::string teamId, bool isTutorial);
  void FadeOutAllMinions();

  // The minions alive here, in summon order.
  const std::vector<engine::Ref<RaidBattleMinion>>& Minions() const { return minions_; }
  std::size_t AvailableCount() const { return availableMinions_.size(); }
  std::size_t BufferedCount() const { return syncMinionDataBuffer_.size(); }
  // Every live handler's minions, handler by handler in the order they started.
  static std::vector<RaidBattleMinion*> GetMinions();

  engine::Observable<DamageData> OnMinionDamageReceivedObservable() const {
    return onMinionDamageReceived_.AsObservable();
  }

  // A uid in [1, 2^32 - 1] that is neither `own` nor `taken(uid)`; `draw` gives the
  // candidates (a uniform float in [1, 2^32] converted to an integer, as every summoning
  // client draws them).
  static uint32_t NewMinionUid(const std::function<uint32_t()>& draw, uint32_t own,
                               const std::function<bool(uint32_t)>& taken);

  /* STEPS (run by the handler's timers; public for the scene's tests) */
  // Every live minion's Info at once.
  void InfoPass();
  // The same spread over the next frames (what the timer runs): the minions alive now,
  // kMaxInfosPerFrame a frame, each sent unless dead by its turn. What is left of a pass
  // when the next begins is sent first.
  void QueueInfoPass();
  void SendQueuedInfos(std::size_t most);
  void MovePass();
  void Flush();

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  RaidBattleMinion* TakeMinion();
  void Buffer(std::string text);
  bool IsLiveUid(uint32_t uid) const;

  engine::Ref<RaidBattleMinion> minionTemplate_;
  engine::Ref<engine::Transform> target_;
  ICharacterActor* localCharacterActor_ = nullptr;
  const IOnlineUsersManager* onlineUsersManager_ = nullptr;
  WSClientReceiver* wsClientReceiver_ = nullptr;
  RoomSource room_;
  RaidBattleMinion::Services services_;

  std::vector<engine::Ref<RaidBattleMinion>> minions_;
  std::deque<engine::Ref<RaidBattleMinion>> availableMinions_;
  std::vector<engine::Ref<RaidBattleMinion>> created_;
  std::deque<engine::Ref<RaidBattleMinion>> infoQueue_;
  std::vector<std::string> syncMinionDataBuffer_;
  std::size_t droppedRecords_ = 0;
  engine::Subject<DamageData> onMinionDamageReceived_;
  engine::CompositeDisposable jobs_;
};

}  // namespace hv
