#pragma once
// The raid template's melee data: the attack table it ships with, and the adapter
// through which melee hits reach the minions this client knows.
//
//   melee->SetAttackInfoMasterData(hv::DefaultAttackInfoMasterData());
//
// Main thread only.

#include "Core/Games/Raid/AttackInfo.h"
#include "Core/Games/Raid/Minion/RaidBattleMinion.h"
#include "Core/Games/Raid/RaidBattleMeleeHandler.h"

#include "engine/Scene/Ref.h"

#include <memory>
#include <string_view>

namespace hv {

// The table's text (AttackInfoMasterData::FromJson's form).
std::string_view DefaultAttackInfoMasterDataText();
// Read once and shared.
std::shared_ptr<const AttackInfoMasterData> DefaultAttackInfoMasterData();

// A minion as a melee target; reads as dead once the minion is gone.
class MinionMeleeTarget : public IRaidBattleMeleeTarget {
 public:
  explicit MinionMeleeTarget(RaidBattleMinion* minion) : minion_(minion) {}
  bool IsDead() const override;
  std::optional<std::string> TeamId() const override;
  engine::Vector3 ClosestDamagePoint(engine::Vector3 point) const override;
  void ReceiveDamage(int32_t power, engine::Vector3 attackerPosition, float knockBackPower,
                     std::shared_ptr<const IReaderUserData> attacker) override;

 private:
  engine::Ref<RaidBattleMinion> minion_;
};

}  // namespace hv
