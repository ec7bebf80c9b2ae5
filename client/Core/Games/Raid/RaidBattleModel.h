#pragma once
// RaidBattleModel: the local player's raid state, one per raid game (its scope makes
// it). It decides the attack the next press performs, the combo phase of attacks that
// follow each other, the boss's air-jump budget and keeps the damage the local player
// took while being the boss. The raid switch (RaidBattleGameActive) is the app's mini-game
// flags': creating a model turns it on, disposing one turns it off.
//
//   auto model = std::make_shared<hv::RaidBattleModel>(actor, services);
//   model->Setup(rule.players, rule.enemies);
//   model->OnAttack().Subscribe([](const hv::RaidBattleModel::AttackEvent& a) { ... });
//   model->Update(pressed, next, 0, listIndex, canAttack);   // every frame
//
// The boss rules apply whenever the local user's data says boss; nothing here sets it.
// Main thread only.

#include "Core/Records/Action/WeaponAttribute.h"
#include "Core/Records/Constants/AttackType.h"
#include "Core/Records/CustomRule/CustomRuleData.h"
#include "Core/Records/User/UserData.h"
#include "Core/Services/QuarryKnights/UnitData.h"

#include "engine/Math/Vector2.h"
#include "engine/Physics/CharacterActor.h"
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Ref.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

class MiniGameFlags;
class QKMasterDataService;
class UserRepository;
class UserRepositorySlot;
class VerticalMovementParameters;

class RaidBattleModel {
 public:
  using AttackData = CustomRuleData::CharacterData::AttackData;
  using CharacterData = CustomRuleData::CharacterData;

  struct AttackEvent {
    AttackType attackType = AttackType::Default;
    WeaponAttribute weaponAttribute = WeaponAttribute::None;
    int32_t phase = 0;
    int32_t power = 0;
  };
  struct DamageLogData {
    std::string Name;
    int32_t UserId = 0;
    int32_t Damage = 0;
  };

  static constexpr int32_t BossJumpMaxCount = 7;
  static constexpr float AddJumpCountInterval = 3.0f;
  static constexpr engine::Vector2 DefaultBodySize{0.5f, 1.9f};
  static constexpr int32_t ForceChangeWeaponPower = 50;

  // The app-wide services the model reads and writes; without the fortress master the
  // unit's weapon and hit points are not applied.
  struct Services {
    MiniGameFlags* miniGames = nullptr;
    UserRepositorySlot* users = nullptr;
    VerticalMovementParameters* jumps = nullptr;
    QKMasterDataService* master = nullptr;
  };

  RaidBattleModel(engine::CharacterActor* localCharacterActor, const Services& services);
  // Whether the local character stands on the ground (the air-jump timer runs then).
  RaidBattleModel(std::function<bool()> isLocalCharacterGrounded, const Services& services);
  ~RaidBattleModel();
  RaidBattleModel(const RaidBattleModel&) = delete;
  RaidBattleModel& operator=(const RaidBattleModel&) = delete;

  /* APP-WIDE SWITCH */
  static bool IsGameActive(const MiniGameFlags& flags);
  static engine::ReadOnlyReactiveProperty<bool> IsGameActiveProperty(const MiniGameFlags& flags);
  static void SetGameActive(MiniGameFlags& flags, bool isActive);

  /* STATE */
  engine::ReadOnlyReactiveProperty<AttackType> AttackMode() const { return attackMode_.AsReadOnly(); }
  engine::ReadOnlyReactiveProperty<engine::Vector2> BodySize() const { return bodySize_.AsReadOnly(); }
  engine::ReadOnlyReactiveProperty<bool> IsRespawnAvailable() const { return isRespawnAvailable_.AsReadOnly(); }
  engine::ReadOnlyReactiveProperty<int32_t> BossJumpCount() const { return bossJumpCount_.AsReadOnly(); }
  WeaponAttribute CurrentWeaponAttribute() const { return weaponAttribute_; }
  int32_t Power() const { return power_; }
  int32_t ContinuousAttackPhase() const { return continuousAttackPhase_; }
  int32_t AttackOrEmoteIndex() const { return attackOrEmoteIndex_; }
  int32_t CurrentAttackModeIndex() const { return currentAttackModeIndex_; }
  const std::vector<std::vector<AttackData>>& AttacksAndEmotes() const { return attacksAndEmotes_; }
  const std::string& AvatarName() const { return avatarName_; }
  // The player whose hit was logged last; null before the first.
  const std::shared_ptr<const IReaderUserData>& LastAttacker() const { return lastAttacker_; }

  /* EVENTS */
  engine::Observable<AttackType> OnShowArc() const { return onShowArc_.AsObservable(); }
  engine::Observable<AttackEvent> OnAttack() const { return onAttack_.AsObservable(); }
  engine::Observable<std::string> OnRequestUpdateSkin() const { return onRequestUpdateSkin_.AsObservable(); }
  engine::Observable<std::vector<std::vector<AttackData>>> OnUpdateAttackAndEmotes() const {
    return onUpdateAttackAndEmotes_.AsObservable();
  }

  /* OPERATIONS */
  // Stores the rule's characters; the first player character's attacks (and emotes)
  // become the selectable lists until a fortress unit replaces them.
  void Setup(std::vector<CharacterData> players, std::vector<CharacterData> enemies);
  // Replaces the selectable lists (raising OnUpdateAttackAndEmotes) and selects the
  // first entry of the first list.
  void SetAttacksAndEmotes(std::vector<std::vector<AttackData>> lists);
  // The per-frame step; `changeWeaponByKey` is accepted and not used.
  void Update(bool isAttackActive, float changeWeaponNext, float changeWeaponByKey, float changeAttackOrEmoteByIndex,
              bool isMovable);
  void ChangeAttackMode();
  // The selected unit's weapon as the one selectable attack.
  void SetAttackModeList(const UnitData& unitData);
  // The unit's hit points and the follower team for the local user.
  void SetParameters(const UnitData& unitData);
  void OnSelectAttack(AttackType attackType);
  void OnJump();
  void ForceChangeWeapon(AttackType attackType);
  void OnUpdateSkin(const std::string& skinAddress);
  const CharacterData* GetEnemyData(const std::string& skinAddress) const;
  const CharacterData* GetPlayerData(const std::string& skinAddress) const;
  void SetBodySize(const CharacterData* characterData, bool isBoss);
  void SetJumpCount(bool isBoss);

  /* DAMAGE LOG (while boss) */
  void AddDamageLogAndRecordLastAttacker(std::shared_ptr<const IReaderUserData> attacker, int32_t damage);
  // "name (user id)" of the attacker with the most damage (the first logged on a tie);
  // " ()" for an empty log.
  std::string GetAttackerWithMostDamage() const;
  // One CSV row per attacker, most damage first: local user id, attacker device UID,
  // attacker user id, "name" (quotes doubled), damage, "Most"/"Last" marker.
  std::vector<std::string> GetDamageList(const IReaderUserData* lastAttacker) const;

  // Turns the raid switch off; the destructor does it too.
  void Dispose();

 private:
  struct LogEntry {
    std::string deviceUid;
    DamageLogData data;
  };
  bool LocalUserIsBoss() const;
  std::shared_ptr<UserRepository> User() const;
  void SetAttackMode(AttackType type, bool notifyEqual);
  // Entries in the order first logged (the tie rule needs it).
  std::vector<LogEntry> damageLog_;

  std::function<bool()> isGrounded_;
  Services services_;
  engine::ReactiveProperty<AttackType> attackMode_{AttackType::Default};
  std::vector<std::vector<AttackData>> attacksAndEmotes_;
  int32_t attackOrEmoteIndex_ = 0;
  int32_t currentAttackModeIndex_ = 0;
  WeaponAttribute weaponAttribute_ = WeaponAttribute::None;
  int32_t power_ = 0;
  int32_t continuousAttackPhase_ = 0;
  std::vector<CharacterData> players_;
  std::vector<CharacterData> enemies_;
  std::shared_ptr<const IReaderUserData> lastAttacker_;
  std::string avatarName_;
  engine::ReactiveProperty<engine::Vector2> bodySize_{DefaultBodySize};
  engine::ReactiveProperty<bool> isRespawnAvailable_{false};
  engine::ReactiveProperty<int32_t> bossJumpCount_{BossJumpMaxCount};
  float addJumpCountTimer_ = 0;
  bool isFirstUpdateSkin_ = true;
  bool disposed_ = false;

  engine::Subject<AttackType> onShowArc_;
  engine::Subject<AttackEvent> onAttack_;
  engine::Subject<std::string> onRequestUpdateSkin_;
  engine::Subject<std::vector<std::vector<AttackData>>> onUpdateAttackAndEmotes_;
};

}  // namespace hv
