#pragma once
// RaidBattleMeleeHandler: plays the raid's melee attacks, the local player's and, as
// the remote-action replay reports them, every other player's. Each attack walks the
// hits of its combo phase in time and tests them only against what this client is
// responsible for: the local player (who takes the damage and is blown away), the
// minions this client knows (they decide their own damage) and fortress facilities;
// other players only see the hit effect on the attacker's client.
//
//   melee->Construct(onlineUsers, actor, avatar);          // the raid scope does this
//   (the app-wide services come from the raid scope that injects the root's parts)
//   melee->SetAttackInfoMasterData(master);
//   melee->Attack(localUser, pivot, AttackType::ContinuousSword, WeaponAttribute::None, 0, 30, token);
//   melee->OnLocalPlayerHit().Subscribe([](const hv::RaidLocalHit& hit) { ... });
//
// Main thread only. Attacks run until their last hit, their token is cancelled or the
// handler is destroyed.

#include "Core/Records/Action/WeaponAttribute.h"
#include "Core/Records/Constants/AttackType.h"
#include "Core/Records/Constants/SEID.h"
#include "Core/Records/User/UserData.h"
#include "Core/Games/Raid/AttackInfo.h"
#include "Core/Games/Raid/RaidAttackJudge.h"
#include "Core/Players/Local/ILocalPlayerAvatar.h"
#include "AV/AudioService.h"
#include "Base/AppService.h"
#include "Core/Players/Online/RemoteActionEvents.h"
#include "Core/Room/Socket/IOnlineUsersManager.h"
#include "Core/Services/InputSettings/InputSettingsRepository.h"
#include "Core/Services/User/UserRepository.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Physics/CharacterActor.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/Transform.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

// A hit on the local player: its power, whether it struck a weak point, and who dealt it.
struct RaidLocalHit {
  // What struck: the log names it, so a run shows which attacks reach the player.
  enum class Source { Melee, Bomb, Meteor };
  int32_t power = 0;
  bool isWeakPoint = false;
  std::shared_ptr<const IReaderUserData> attacker;
  Source source = Source::Melee;
};

// What a melee hit needs of a minion this client knows.
class IRaidBattleMeleeTarget {
 public:
  virtual ~IRaidBattleMeleeTarget() = default;
  virtual bool IsDead() const = 0;
  virtual std::optional<std::string> TeamId() const = 0;
  // The point of the minion's damage collider nearest to `point`.
  virtual engine::Vector3 ClosestDamagePoint(engine::Vector3 point) const = 0;
  virtual void ReceiveDamage(int32_t power, engine::Vector3 attackerPosition, float knockBackPower,
                             std::shared_ptr<const IReaderUserData> attacker) = 0;
};

class RaidBattleMeleeHandler : public engine::Behaviour, public engine::Injectable {
 public:
  using MinionSource = std::function<std::vector<std::shared_ptr<IRaidBattleMeleeTarget>>()>;

  static constexpr int kFacilityQuerySize = 100;
  static constexpr int32_t kHitSoundId = SEID::SeAttackPoison;
  // Seconds of one spin cycle of a blown-away player; it restarts after that.
  static constexpr float kBlowAwayCycle = 10.f;
  static constexpr int kBlowAwayIgnoreGroundSteps = 3;

  // The app-wide services; the sound may be absent (a scene without sound).
  HV_INJECT(AppService<UserRepositorySlot>, AppService<InputSettingsRepository>, OptionalAppService<AudioService>,
            AppService<RemoteActionEvents>)
  void Construct(UserRepositorySlot* users, InputSettingsRepository* input, AudioService* audio,
                 RemoteActionEvents* remoteActions) {
    users_ = users;
    input_ = input;
    audio_ = audio;
    remoteActions_ = remoteActions;
  }
  void Construct(IOnlineUsersManager* onlineUsersManager, engine::CharacterActor* localCharacterActor,
                 ILocalPlayerAvatar* localPlayerCustomize);
  void SetAttackInfoMasterData(std::shared_ptr<const AttackInfoMasterData> master) { master_ = std::move(master); }
  void SetMinionSource(MinionSource source) { minions_ = std::move(source); }
  // Judges the power of remote players' attacks (the raid presenter's); without one the
  // forced bomb's power is the most a remote attack carries.
  void SetAttackJudge(std::shared_ptr<const RaidAttackJudge> judge) { judge_ = std::move(judge); }
  void SetHitEffectTemplate(engine::Ref<engine::SceneObject> hitEffectTemplate) {
    hitEffectTemplate_ = std::move(hitEffectTemplate);
  }

  const AttackInfo* GetAttackInfo(AttackType type, WeaponAttribute attribute) const;
  engine::Observable<RaidLocalHit> OnLocalPlayerHit() const { return onLocalPlayerHit_.AsObservable(); }

  // Starts the attack (not awaited); nothing without a pivot or attack data.
  void Attack(std::shared_ptr<const IReaderUserData> ownerUserData, engine::Transform* player, AttackType attackType,
              WeaponAttribute weaponAttribute, int32_t phase, int32_t power, engine::CancellationToken cancellation);

  /* GEOMETRY */
  static engine::Vector3 GetHitCenterPosition(const engine::Transform& player, const HitInfo& hitInfo);
  static bool IsHit(engine::Vector3 point, const engine::Transform& attacker, const HitInfo& hitInfo);
  static engine::Vector3 GetBounceDirection(engine::Vector3 attacker, engine::Vector3 receiver,
                                            const HitInfo& hitInfo);

  void CheckHit(const std::shared_ptr<const IReaderUserData>& owner, const engine::Transform& attacker,
                const HitInfo& hitInfo, int32_t power, const AttackInfo& attackInfo);
  void BlowAway(const engine::Transform& attacker, const HitInfo& hitInfo);
  bool IsBlowingAway() const { return blowingAway_.has_value(); }

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  struct BlowAwayState {
    engine::Quaternion localRotation;
    engine::Quaternion worldRotation;
    engine::Vector3 tiltAxis;
    float t = 0;
    int framesInAir = 0;
  };

  engine::Task<void> RunAttack(std::shared_ptr<const IReaderUserData> owner, engine::Ref<engine::Transform> player,
                               AttackInfo attackInfo, int32_t phase, int32_t power, engine::CancellationToken ct);
  void CheckOnlinePlayers(const IReaderUserData& owner, const engine::Transform& attacker, const HitInfo& hitInfo);
  void CheckLocalPlayer(const std::shared_ptr<const IReaderUserData>& owner, const engine::Transform& attacker,
                        const HitInfo& hitInfo, int32_t power);
  void CheckMinions(const std::shared_ptr<const IReaderUserData>& owner, const engine::Transform& attacker,
                    const HitInfo& hitInfo, int32_t power);
  void CheckFacilities(const IReaderUserData& owner, const engine::Transform& attacker, const HitInfo& hitInfo,
                       int32_t power);
  void ShowEffect(const engine::SceneObject* effectTemplate, const engine::Transform& pivot, engine::Vector3 at,
                  bool follow);
  void EndBlowAway();
  engine::Transform* LocalPivot() const;
  std::shared_ptr<UserRepository> User() const;

  UserRepositorySlot* users_ = nullptr;
  InputSettingsRepository* input_ = nullptr;
  AudioService* audio_ = nullptr;
  RemoteActionEvents* remoteActions_ = nullptr;
  IOnlineUsersManager* onlineUsersManager_ = nullptr;
  engine::Ref<engine::CharacterActor> localCharacterActor_;
  ILocalPlayerAvatar* localPlayerCustomize_ = nullptr;
  std::shared_ptr<const AttackInfoMasterData> master_;
  std::shared_ptr<const RaidAttackJudge> judge_ = std::make_shared<RaidAttackJudge>();
  MinionSource minions_;
  engine::Ref<engine::SceneObject> hitEffectTemplate_;
  engine::Subject<RaidLocalHit> onLocalPlayerHit_;
  std::optional<BlowAwayState> blowingAway_;
  engine::CompositeDisposable disposables_;
};

}  // namespace hv
