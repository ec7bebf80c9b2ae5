#pragma once
// RaidBattleMinion: one AI-driven enemy of the raid, simulated only by the client whose
// summon handler made it. That client runs its brain, body, attacks, damage and death,
// and describes all of it in the records a player sends about itself (Info, Move,
// Animation, Change_HP, ThrowBomb) under the minion's own uid; every client, this one
// included, shows it as a remote player built from them. Minions are pooled: each
// ResetParams starts a new life with a new uid, and every sequence of an earlier life
// ends at its next await without touching the new one.
//
//   minion->Init(users, localActor);
//   minion->ResetParams(spawn, enemy, "EnemyAI", uid, target).Forget();
//   minion->Move();                      // every 0.2 s, by the summon handler
//   minion->ReceiveDamage(30, bombCentre, 5.f, thrower);
//
// Main thread only.

#include "Core/World/Gimmick/Movement/IWarpExempt.h"
#include "Core/Records/Action/SyncPlayerAnimationData.h"
#include "Core/Records/Action/SyncPlayerInfoData.h"
#include "Core/Records/Socket/WSDataType.h"
#include "Core/Games/Raid/Minion/MinionBrain.h"
#include "Core/Services/QuarryKnights/QKFacilityHealth.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Data/RecordJson.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Reactive/Subject.h"
#include "engine/Reactive/Unit.h"
#include "engine/Scene/Component.h"

#include "qk-battle.pb.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class CharacterActor;
class Collider;
class Transform;
}  // namespace engine

namespace hv {

class ICharacterActor;
class IOnlineUsersManager;
class IReaderUserData;
class IRoomChannel;
class RoomSenderFilter;
class UserRepositorySlot;

// The app's services a minion uses, handed down by its summon handler; any may be none
// (then the server clock reads 0 and no sender filter learns the minion's uid).
struct RaidMinionServices {
  UserRepositorySlot* user = nullptr;
  IRoomChannel* room = nullptr;
  RoomSenderFilter* filter = nullptr;
};

// Exempt from warps: a minion walks through a warp zone on its way to a player.
class RaidBattleMinion : public engine::Behaviour, public IWarpExempt {
 public:
  static constexpr double kAttackSeconds = 1.4;
  static constexpr int kRollStartMs = 1000;
  static constexpr int kRollMs = 2000;
  static constexpr int kThrowDelayMs = 1550;
  static constexpr float kRollSpeed = 10.f;
  static constexpr float kThrowSpeed = 20.f;
  static constexpr float kFallOutHeight = -50.f;
  static constexpr int kBlowAwayMs = 1000;
  static constexpr int kKnockBackMs = 1000;
  static constexpr int kAfterBlowAwayMs = 3000;

  RaidBattleMinion() = default;
  RaidBattleMinion(const RaidBattleMinion& other);
  RaidBattleMinion& operator=(const RaidBattleMinion&) = delete;
  ~RaidBattleMinion() override;
  HV_CLONEABLE(RaidBattleMinion)

  // The template's parts: the body that moves it and the volume hits test against
  // (both on the minion's object or below it when not set).
  void SetParts(engine::CharacterActor* body, engine::Collider* damageReceiveCollider);

  // Once, when the summon handler creates it; either may be none.
  using Services = RaidMinionServices;
  void Init(const IOnlineUsersManager* onlineUsersManager, ICharacterActor* localCharacterActor,
            Services services = {});
  // A new life at `position` (fire and forget).
  engine::Task<void> ResetParams(engine::Vector3 position, proto::Enemy enemyData, std::string teamId, uint32_t uid,
                                 engine::Transform* target);

  void SendInfo();
  // One movement step: brain, Move record, fall-out check.
  void Move();
  // The only way to hurt a minion; `attackerData` may be none.
  void ReceiveDamage(int32_t power, engine::Vector3 attackerPosition, float knockBackPower,
                     std::shared_ptr<const IReaderUserData> attackerData);
  engine::Vector3 GetClosestPoint(engine::Vector3 point) const;
  // Ends the life at once: zero velocity, a last Move, dead, hidden.
  void FadeOut();

  /* STATE */
  engine::ReadOnlyReactiveProperty<bool> IsDead() const { return isDead_; }
  bool Dead() const { return isDead_.Value(); }
  const std::string& TeamId() const { return teamId_; }
  uint32_t Uid() const { return uid_; }
  int32_t HP() const { return hp_; }
  int32_t MaxHP() const { return maxHP_; }
  engine::Vector3 Position() const;
  engine::Vector3 Velocity() const;
  engine::Quaternion Rotation() const;
  // Server milliseconds minus 10 000: the stamp of the minion's animation records.
  int64_t TMS() const;
  bool IsKnockingBack() const { return knockBackCounter_ > 0; }
  bool IsAttacking() const { return isAttacking_; }
  bool IsRolling() const { return isRolling_; }
  const std::string& AvatarAddress() const { return avatarAddress_; }
  const std::string& ItemAddress() const { return itemAddress_; }
  const SyncPlayerInfoData& InfoData() const { return syncPlayerInfoData_; }
  const MinionBrain* Brain() const { return brain_ ? &*brain_ : nullptr; }
  // Counts lives: a sequence that started in an earlier life stops at its next await.
  uint64_t Generation() const { return generation_; }

  /* STREAMS */
  engine::Observable<DamageData> OnDamageReceivedObservable() const { return onDamageReceived_.AsObservable(); }
  // Every record text the minion wants sent (a WSSyncData envelope, "time" 0).
  engine::Observable<std::string> OnSendWSObservable() const { return onSendWSData_.AsObservable(); }

  // The brain's wish to attack; public for the scene's tests.
  void RequestAttack() { attackSubject_.OnNext(engine::Unit{}); }

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  template <class T>
  void SendRecord(WSDataType kind, const T& payload);
  void SendAnimation(PlayerAnimationType type, std::string data);
  void UpdateNextMove();
  void SendMove();
  std::string MoveText() const;
  bool IsFrontAttacker(engine::Vector3 attackerPosition) const;
  void SetKinematic(bool on);

  engine::Task<void> Attack(engine::CancellationToken ct);
  engine::Task<void> Roll(engine::CancellationToken ct);
  engine::Task<void> ThrowLater(engine::CancellationToken ct);
  engine::Task<void> KnockBack(engine::Vector3 attackerPosition, float knockBackPower);
  engine::Task<void> BlowAway(engine::Vector3 attackerPosition, float knockBackPower, uint64_t generation);
  engine::Task<void> Die(engine::Vector3 attackerPosition, float knockBackPower);
  void CancelAttack();

  engine::CharacterActor* characterActor_ = nullptr;
  engine::Collider* damageReceiveCollider_ = nullptr;
  const IOnlineUsersManager* onlineUsersManager_ = nullptr;
  Services services_;
  int64_t ServerNowMs() const;
  std::shared_ptr<const IReaderUserData> LocalUserData() const;
  ICharacterActor* localCharacterActor_ = nullptr;

  SyncPlayerInfoData syncPlayerInfoData_;
  std::string teamId_;
  SyncPlayerAnimationData cachedAnimationData_;
  engine::CompositeDisposable disposables_;
  uint32_t uid_ = 0;
  int32_t hp_ = 0;
  int32_t maxHP_ = 0;
  std::string avatarAddress_;
  std::string itemAddress_;
  proto::Enemy statusInfo_;
  std::optional<MinionBrain> brain_;
  bool attackWanted_ = false;
  bool isAttacking_ = false;
  bool isRolling_ = false;
  int knockBackCounter_ = 0;
  engine::Vector3 blowAwayVelocity_;
  std::optional<engine::CancellationTokenSource> attackCTS_;
  std::shared_ptr<const IReaderUserData> lastAttacker_;
  bool kinematic_ = false;
  bool gravity_ = false;
  uint64_t generation_ = 0;
  engine::Disposable gravityStep_;

  engine::Subject<engine::Unit> attackSubject_;
  engine::ReactiveProperty<bool> isDead_{false};
  engine::Subject<DamageData> onDamageReceived_;
  engine::Subject<std::string> onSendWSData_;
};

}  // namespace hv
