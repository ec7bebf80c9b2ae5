#pragma once
// QKUserDataService: the fortress game's view of the signed-in user (wallet balances,
// the island's resources, free and total workers, level and experience), copied out of
// each user detail the session receives and published on reactive properties.
//
//   auto* data = hv::ServiceLocator::Get<hv::QKUserDataService>();
//   data->Gems().Subscribe([](int32_t gems) { ... });
//
// Main thread only.

#include "Base/ServiceLocator.h"
#include "Core/Services/QuarryKnights/QKBattleData.h"
#include "Core/Services/QuarryKnights/QKMasterDataService.h"

#include "engine/Reactive/ReactiveProperty.h"

#include "qk-user.pb.h"

#include <algorithm>
#include <array>
#include <optional>
#include <cstdint>
#include <utility>

namespace hv {

class QKUserDataService final : public Service<QKUserDataService> {
 public:
  using Dependencies = engine::Deps<AppService<QKMasterDataService>>;
  explicit QKUserDataService(QKMasterDataService* master) : master_(master) {}

  using Pair = std::pair<std::int32_t, std::int32_t>;

  // Copies the wallet (currencies and resources), the workers (total minus running upgrades, total) and the level
  // (from the master level table, experience). A part the detail lacks leaves its
  // values as they were.
  void SetUserData(const proto::UserDetail& userDetail);

  // The balances here are what the server last said plus the changes its answers
  // reported since; they are shown, never the source of truth.
  void SetGems(std::int32_t value) { gems_.SetValue(value); }
  void SetGold(std::int32_t value) { gold_.SetValue(value); }
  void SetBlue(std::int32_t value) { blue_.SetValue(value); }
  void SetPurple(std::int32_t value) { purple_.SetValue(value); }

  // Amounts come from the server's answers: a sum past the range stops at its end.
  void AddGems(std::int32_t amount) { gems_.SetValue(Saturated(gems_.Value(), amount)); }
  void AddGold(std::int32_t amount) { gold_.SetValue(Saturated(gold_.Value(), amount)); }
  void AddBlue(std::int32_t amount) { blue_.SetValue(Saturated(blue_.Value(), amount)); }
  void AddPurple(std::int32_t amount) { purple_.SetValue(Saturated(purple_.Value(), amount)); }
  // The island's resources (wood, stone, iron, food, sheep); None is ignored.
  void SetResource(QKResourceType kind, std::int32_t value);
  // Adds to the balance of any kind; None changes nothing.
  void AddResource(QKResourceType kind, std::int32_t amount);
  // The balance of any kind; 0 for None.
  std::int32_t BalanceOf(QKResourceType kind) const;

  // (free, total); an upgrade starts only while free is at least 1.
  void SetWorker(std::int32_t current, std::int32_t max) { workers_.SetValue({current, max}); }
  // (level, experience) from an experience total, the level by the master level table.
  void SetLevelData(std::int32_t exp);

  engine::ReadOnlyReactiveProperty<std::int32_t> Gems() const { return gems_; }
  engine::ReadOnlyReactiveProperty<std::int32_t> Gold() const { return gold_; }
  engine::ReadOnlyReactiveProperty<std::int32_t> Blue() const { return blue_; }
  engine::ReadOnlyReactiveProperty<std::int32_t> Purple() const { return purple_; }
  // Wood to sheep (Wool); a None kind reads as a property that stays 0.
  engine::ReadOnlyReactiveProperty<std::int32_t> Resource(QKResourceType kind) const;
  // (free, total)
  engine::ReadOnlyReactiveProperty<Pair> Workers() const { return workers_; }
  engine::ReadOnlyReactiveProperty<Pair> Worker() const { return workers_; }
  // (level, experience)
  engine::ReadOnlyReactiveProperty<Pair> Level() const { return level_; }

 private:
  QKMasterDataService* master_;
  // The place of a resource kind in resources_; none for a currency or None.
  static std::optional<std::size_t> ResourceIndex(QKResourceType kind);
  static std::int32_t Saturated(std::int32_t value, std::int32_t amount) {
    const std::int64_t sum = std::int64_t{value} + amount;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
  }

  engine::ReactiveProperty<std::int32_t> gems_{0};
  engine::ReactiveProperty<std::int32_t> gold_{0};
  engine::ReactiveProperty<std::int32_t> blue_{0};
  engine::ReactiveProperty<std::int32_t> purple_{0};
  // By kind, Wood (1) to Wool (5).
  std::array<engine::ReactiveProperty<std::int32_t>, 5> resources_{};
  engine::ReactiveProperty<std::int32_t> none_{0};
  engine::ReactiveProperty<Pair> workers_{Pair{0, 0}};
  engine::ReactiveProperty<Pair> level_{Pair{1, 0}};
};

}  // namespace hv
