/*
 * Keeps the local player's fighting state in a raid: the attack lists, the selected entry, the
 * combo phase, the boss's jump charges, the body size and a log of damage taken. Lists come in
 * through Setup, SetAttacksAndEmotes or SetAttackModeList, and ChangeAttackMode copies the
 * selected entry into the current mode, attribute and power. Update reads the input each frame and
 * sends those values out through onAttack_. OnUpdateSkin adapts the name, size and jumps to the
 * body worn. The raid flag is raised on construction and lowered once by Dispose.
 */
#include "Core/Games/Raid/RaidBattleModel.h"

#include "Core/Records/Extensions/AddressExtensions.h"
#include "Core/Games/Raid/AttackTypeUtility.h"
#include "Core/World/Gimmick/Contracts/MovementParameters.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/World/MiniGame/MiniGameFlags.h"
#include "Core/Services/QuarryKnights/QKBattleTeam.h"
#include "Core/Services/QuarryKnights/QKMasterDataService.h"
#include "Base/ServiceLocator.h"


#include "engine/Core/Debug.h"
#include "engine/Core/FrameLoop.h"

#include <algorithm>

namespace hv {

namespace {

// A CSV field in double quotes, embedded quotes doubled, so a name cannot end its field.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    // A name such as A"B comes out as "A""B".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

}  // namespace

// The actor is wrapped in a Ref, so the ground test answers false once the actor is destroyed
// instead of reaching for a dead object.
RaidBattleModel::RaidBattleModel(engine::CharacterActor* localCharacterActor, const Services& services)
    : RaidBattleModel(
          [actor = engine::Ref<engine::CharacterActor>(localCharacterActor)] { return actor && actor->isGrounded(); },
          services) {}

RaidBattleModel::RaidBattleModel(std::function<bool()> isLocalCharacterGrounded, const Services& services)
    : isGrounded_(std::move(isLocalCharacterGrounded)), services_(services) {
  // Needs services.miniGames to be present; Dispose lowers the flag again.
  SetGameActive(*services_.miniGames, true);
}

RaidBattleModel::~RaidBattleModel() { Dispose(); }

void RaidBattleModel::Dispose() {
  // The destructor calls this again after an explicit Dispose. Without the guard, that late call
  // could lower the flag while a newer raid has it raised.
  if (disposed_) return;
  disposed_ = true;
  // At app exit the flags may be gone before the raid: looked up late, never made again.
  if (auto* flags = ServiceLocator::TryGet<MiniGameFlags>()) SetGameActive(*flags, false);
}

bool RaidBattleModel::IsGameActive(const MiniGameFlags& flags) { return flags.IsRaidGameActive(); }

engine::ReadOnlyReactiveProperty<bool> RaidBattleModel::IsGameActiveProperty(const MiniGameFlags& flags) {
  return flags.RaidGameActive();
}

void RaidBattleModel::SetGameActive(MiniGameFlags& flags, bool isActive) { flags.SetRaidGameActive(isActive); }

std::shared_ptr<UserRepository> RaidBattleModel::User() const {
  return services_.users ? services_.users->current : nullptr;
}

bool RaidBattleModel::LocalUserIsBoss() const {
  auto repository = User();
  return repository && repository->UserData()->IsBoss();
}

// Only the first player's data supplies the lists: attacks at index 0 and, if there are any,
// emotes at index 1. Without attacks the earlier lists stay selected, but the characters are
// stored all the same for the later skin lookups.
void RaidBattleModel::Setup(std::vector<CharacterData> players, std::vector<CharacterData> enemies) {
  players_ = std::move(players);
  enemies_ = std::move(enemies);
  if (players_.empty() || !players_.front().attacks || players_.front().attacks->empty()) return;
  std::vector<std::vector<AttackData>> lists{*players_.front().attacks};
  if (players_.front().emotes && !players_.front().emotes->empty()) lists.push_back(*players_.front().emotes);
  SetAttacksAndEmotes(std::move(lists));
}

void RaidBattleModel::SetAttacksAndEmotes(std::vector<std::vector<AttackData>> lists) {
  attacksAndEmotes_ = std::move(lists);
  attackOrEmoteIndex_ = 0;
  currentAttackModeIndex_ = 0;
  // The lists go out before the mode changes, so a listener to the mode already has the lists it
  // belongs to.
  onUpdateAttackAndEmotes_.OnNext(attacksAndEmotes_);
  ChangeAttackMode();
}

// The order sets what a locked player may still do. The bomb arc and the jump refill run in any
// case, switching weapons needs isMovable or being the boss, and attacking needs isMovable even
// for the boss.
void RaidBattleModel::Update(bool isAttackActive, float changeWeaponNext, float /*changeWeaponByKey*/,
                             float changeAttackOrEmoteByIndex, bool isMovable) {
  if (AttackTypeExtension::IsBomb(attackMode_.Value())) onShowArc_.OnNext(attackMode_.Value());

  if (bossJumpCount_.Value() < BossJumpMaxCount) {
    // Time counts only while standing on the ground, so charges do not come back in the air.
    if (isGrounded_ && isGrounded_()) addJumpCountTimer_ += static_cast<float>(engine::Time::deltaTime());
    // A loop, because one long frame may earn several charges, and the remainder is kept: if the
    // interval were 2 s, a timer at 4.5 s would give two charges and leave 0.5 s.
    while (addJumpCountTimer_ >= AddJumpCountInterval && bossJumpCount_.Value() < BossJumpMaxCount) {
      addJumpCountTimer_ -= AddJumpCountInterval;
      bossJumpCount_.SetValue(bossJumpCount_.Value() + 1);
    }
  } else {
    // At full charges no time is saved up, so the first refill after a jump takes the whole
    // interval.
    addJumpCountTimer_ = 0;
  }

  if (!isMovable && !LocalUserIsBoss()) return;

  // The input counts from one: 1 picks list 0, while 0 becomes -1 and means no choice.
  const int32_t index = static_cast<int32_t>(changeAttackOrEmoteByIndex) - 1;
  if (index >= 0 && index < static_cast<int32_t>(attacksAndEmotes_.size()) && index != attackOrEmoteIndex_) {
    attackOrEmoteIndex_ = index;
    const auto length = static_cast<int32_t>(attacksAndEmotes_[index].size());
    // Keeps the position where the new list allows it: entry 3 becomes entry 1 in a list of two.
    // For an empty list it is 0, and ChangeAttackMode then changes nothing.
    currentAttackModeIndex_ = std::min(currentAttackModeIndex_, std::max(length - 1, 0));
    ChangeAttackMode();
    return;
  }

  // The cast cuts towards zero, so an input smaller than one whole step is ignored.
  const int32_t step = static_cast<int32_t>(changeWeaponNext);
  if (step != 0) {
    if (attackOrEmoteIndex_ < static_cast<int32_t>(attacksAndEmotes_.size())) {
      const auto length = static_cast<int32_t>(attacksAndEmotes_[attackOrEmoteIndex_].size());
      if (length > 0) {
        // Wraps both ways: in a list of three, one step back from entry 0 gives (-1 + 3) % 3 = 2.
        currentAttackModeIndex_ = ((currentAttackModeIndex_ + step) % length + length) % length;
        ChangeAttackMode();
      }
    }
    return;
  }

  if (!isMovable) return;

  if (isAttackActive) {
    // The phase is sent before it is raised, so a combo starts at 0 and runs 0, 1, 2 while the
    // attack stays active. It is not wrapped here; RaidBattleMeleeHandler::RunAttack folds any
    // phase into its list. An update without an attack starts the combo over.
    onAttack_.OnNext({attackMode_.Value(), weaponAttribute_, continuousAttackPhase_, power_});
    ++continuousAttackPhase_;
  } else {
    continuousAttackPhase_ = 0;
  }
}

// An index outside the lists leaves the mode, attribute and power as they were.
void RaidBattleModel::ChangeAttackMode() {
  if (attackOrEmoteIndex_ < 0 || attackOrEmoteIndex_ >= static_cast<int32_t>(attacksAndEmotes_.size())) return;
  const auto& list = attacksAndEmotes_[attackOrEmoteIndex_];
  if (currentAttackModeIndex_ < 0 || currentAttackModeIndex_ >= static_cast<int32_t>(list.size())) return;
  const AttackData& entry = list[currentAttackModeIndex_];
  SetAttackMode(entry.AttackType, false);
  weaponAttribute_ = entry.WeaponAttribute;
  power_ = entry.Power;
}

// With notifyEqual, subscribers hear of a type equal to the current one too. SetAttackModeList
// uses it so that a new weapon of the same kind is still announced.
void RaidBattleModel::SetAttackMode(AttackType type, bool notifyEqual) {
  if (notifyEqual) {
    attackMode_.SetAndNotify(type);
  } else {
    attackMode_.SetValue(type);
  }
}

void RaidBattleModel::SetAttackModeList(const UnitData& unitData) {
  attacksAndEmotes_.clear();
  // The HUD's lists follow every rebuild, an emptied one too.
  struct Announce {
    RaidBattleModel& model;
    // Runs on every return path and after all other statements, so listeners get the final lists
    // once the mode and power are set.
    ~Announce() { model.onUpdateAttackAndEmotes_.OnNext(model.attacksAndEmotes_); }
  } announce{*this};
  // This and the other early returns leave the lists empty and do not touch the current mode,
  // attribute or power.
  if (unitData.weaponAddress.empty()) return;
  const std::string weaponId = AddressExtensions::ExtractId(unitData.weaponAddress);
  auto* master = services_.master;
  if (!master) return;
  const auto weapon = master->GetWeaponData(weaponId);
  if (!weapon) return;
  // A kind this client does not know is a weapon it cannot fight with: nothing to select.
  if (!AttackTypeUtility::IsWeaponType(weapon->type())) {
    engine::Debug::LogWarning("raid: weapon {} has the unknown kind {}", weaponId, weapon->type());
    return;
  }
  AttackData entry;
  entry.AttackType = AttackTypeUtility::GetAttackType(TypeEnum(*weapon));
  entry.WeaponAttribute = AttributeEnum(*weapon);
  entry.Power = master->GetUnitAttack(unitData);
  // A single list with a single entry, so both indices must go back to 0 and stepping through
  // weapons comes round to the same one.
  attacksAndEmotes_ = {{entry}};
  attackOrEmoteIndex_ = 0;
  currentAttackModeIndex_ = 0;
  SetAttackMode(entry.AttackType, true);
  weaponAttribute_ = entry.WeaponAttribute;
  power_ = entry.Power;
}

void RaidBattleModel::SetParameters(const UnitData& unitData) {
  auto repository = User();
  auto* master = services_.master;
  if (!repository || !master) return;
  const int32_t hp = master->GetUnitHp(unitData);
  // The maximum goes first, so the new HP is not set against an older, smaller one.
  repository->SetMaxHP(hp);
  repository->SetHP(hp);
  repository->SetTeamId(QKBattleTeam::ToTeamId(QKBattleTeam::TeamType::Follower));
}

// The first match in list order wins, so an attack is preferred to an emote of the same type. A
// type found in neither leaves the selection alone.
void RaidBattleModel::OnSelectAttack(AttackType attackType) {
  for (size_t list = 0; list < attacksAndEmotes_.size(); ++list) {
    for (size_t entry = 0; entry < attacksAndEmotes_[list].size(); ++entry) {
      if (attacksAndEmotes_[list][entry].AttackType != attackType) continue;
      attackOrEmoteIndex_ = static_cast<int32_t>(list);
      currentAttackModeIndex_ = static_cast<int32_t>(entry);
      ChangeAttackMode();
      return;
    }
  }
}

// Only the boss spends charges, and never below zero; Update earns them back on the ground.
void RaidBattleModel::OnJump() {
  if (!LocalUserIsBoss()) return;
  if (bossJumpCount_.Value() > 0) bossJumpCount_.SetValue(bossJumpCount_.Value() - 1);
}

// Bypasses the lists: the indices and the weapon attribute stay, so the next selection through
// ChangeAttackMode replaces the forced mode and power with a list entry.
void RaidBattleModel::ForceChangeWeapon(AttackType attackType) {
  SetAttackMode(attackType, false);
  power_ = ForceChangeWeaponPower;
}

// Matches when the avatar id occurs anywhere in the address; entries without an id are skipped and
// the first match wins. The pointer is into enemies_ and is good only until the next Setup.
const RaidBattleModel::CharacterData* RaidBattleModel::GetEnemyData(const std::string& skinAddress) const {
  for (const CharacterData& c : enemies_) {
    if (c.avatar_params.avatar_id && skinAddress.find(*c.avatar_params.avatar_id) != std::string::npos) return &c;
  }
  return nullptr;
}

const RaidBattleModel::CharacterData* RaidBattleModel::GetPlayerData(const std::string& skinAddress) const {
  for (const CharacterData& c : players_) {
    if (c.avatar_params.avatar_id && skinAddress.find(*c.avatar_params.avatar_id) != std::string::npos) return &c;
  }
  return nullptr;
}

void RaidBattleModel::OnUpdateSkin(const std::string& skinAddress) {
  const CharacterData* enemy = GetEnemyData(skinAddress);
  // If the very first skin is an enemy's, only the mode is reset; name, size, jumps and damage log
  // stay as they are.
  if (isFirstUpdateSkin_ && enemy) {
    SetAttackMode(AttackType::Default, false);
  } else {
    const CharacterData* character = enemy ? enemy : GetPlayerData(skinAddress);
    // A skin found in neither list borrows the first player's data, so a name can still be shown.
    if (!character && !players_.empty()) character = &players_.front();
    avatarName_ = character && character->name ? *character->name : std::string();
    SetBodySize(character, enemy != nullptr);
    SetJumpCount(enemy != nullptr);
    // A new body starts a new tally, so earlier damage does not count towards it.
    damageLog_.clear();
  }
  isFirstUpdateSkin_ = false;
}

// Only a boss takes its size from the character's collider; everyone else gets the default,
// whatever their data says.
void RaidBattleModel::SetBodySize(const CharacterData* characterData, bool isBoss) {
  if (isBoss && characterData) {
    bodySize_.SetValue({characterData->avatar_params.collider.width, characterData->avatar_params.collider.height});
  } else {
    bodySize_.SetValue(DefaultBodySize);
  }
}

void RaidBattleModel::SetJumpCount(bool isBoss) {
  // A boss gets as many jumps in the air as it has charges at this moment, others just one.
  // Respawning is offered to non-bosses only.
  services_.jumps->availableNotGroundedJumpsCount = isBoss ? bossJumpCount_.Value() : 1;
  isRespawnAvailable_.SetValue(!isBoss);
}

// Rows are keyed by device, so blows of 30 and 20 from one device make a single row of 50 under
// the name first seen. A null attacker changes nothing, not even the last attacker.
void RaidBattleModel::AddDamageLogAndRecordLastAttacker(std::shared_ptr<const IReaderUserData> attacker,
                                                        int32_t damage) {
  if (!attacker) return;
  auto it = std::find_if(damageLog_.begin(), damageLog_.end(),
                         [&](const LogEntry& e) { return e.deviceUid == attacker->DeviceUID(); });
  if (it == damageLog_.end()) {
    damageLog_.push_back({attacker->DeviceUID(), {attacker->Username(), attacker->UserID(), damage}});
  } else {
    it->data.Damage += damage;
  }
  // Moved only here, as the lines above still read from it.
  lastAttacker_ = std::move(attacker);
}

std::string RaidBattleModel::GetAttackerWithMostDamage() const {
  const LogEntry* most = nullptr;
  for (const LogEntry& e : damageLog_) {
    // The strict comparison leaves a tie with whoever struck first.
    if (!most || e.data.Damage > most->data.Damage) most = &e;
  }
  if (!most) return " ()";
  return most->data.Name + " (" + std::to_string(most->data.UserId) + ")";
}

std::vector<std::string> RaidBattleModel::GetDamageList(const IReaderUserData* lastAttacker) const {
  std::vector<const LogEntry*> rows;
  for (const LogEntry& e : damageLog_) rows.push_back(&e);
  // A stable sort keeps equal damage in order of first blow, so the top row is the same attacker
  // that GetAttackerWithMostDamage names.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const LogEntry* a, const LogEntry* b) { return a->data.Damage > b->data.Damage; });
  auto repository = User();
  const int32_t localUserId = repository ? repository->UserData()->UserID() : 0;
  std::vector<std::string> lines;
  for (size_t i = 0; i < rows.size(); ++i) {
    const LogEntry& e = *rows[i];
    // The marker ends up as Most, Last, MostLast or nothing; the top attacker may also be the last
    // one.
    std::string marker = i == 0 ? "Most" : "";
    if (lastAttacker && lastAttacker->DeviceUID() == e.deviceUid) marker += "Last";
    // Local user 7 struck for 50 in all by Ann, id 12 on device d1, who leads and struck last,
    // gives 7,d1,12,"Ann",50,"MostLast".
    lines.push_back(std::to_string(localUserId) + "," + e.deviceUid + "," + std::to_string(e.data.UserId) + "," +
                    Quoted(e.data.Name) + "," + std::to_string(e.data.Damage) + "," + Quoted(marker));
  }
  return lines;
}

}  // namespace hv
