#pragma once
// QKUserDataService: the fortress game's view of the signed-in user (wallet balances,
// free and total workers, level and experience), copied out of each user detail the
// session receives and published on reactive properties.
//
//   auto* data = hv::ServiceLocator::Get<hv::QKUserDataService>();
//   data->Gems().Subscribe([](int32_t gems) { ... });
//
// Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Reactive/ReactiveProperty.h"

#include "qk-user.pb.h"

#include <cstdint>
#include <utility>

namespace hv {

class QKUserDataService final : public Service<QKUserDataService> {
 public:
  using Pair = std::pair<std::int32_t, std::int32_t>;

  // Copies the wallet, the workers (total minus running upgrades, total) and the level
  // (from the master level table, experience). A part the detail lacks leaves its
  // values as they were.
  void SetUserData(const proto::UserDetail& userDetail);

  void SetGems(std::int32_t value) { gems_.SetValue(value); }
  void SetGold(std::int32_t value) { gold_.SetValue(value); }
  void SetBlue(std::int32_t value) { blue_.SetValue(value); }
  void SetPurple(std::int32_t value) { purple_.SetValue(value); }

  engine::ReadOnlyReactiveProperty<std::int32_t> Gems() const { return gems_; }
  engine::ReadOnlyReactiveProperty<std::int32_t> Gold() const { return gold_; }
  engine::ReadOnlyReactiveProperty<std::int32_t> Blue() const { return blue_; }
  engine::ReadOnlyReactiveProperty<std::int32_t> Purple() const { return purple_; }
  // (free, total)
  engine::ReadOnlyReactiveProperty<Pair> Workers() const { return workers_; }
  // (level, experience)
  engine::ReadOnlyReactiveProperty<Pair> Level() const { return level_; }

 private:
  engine::ReactiveProperty<std::int32_t> gems_{0};
  engine::ReactiveProperty<std::int32_t> gold_{0};
  engine::ReactiveProperty<std::int32_t> blue_{0};
  engine::ReactiveProperty<std::int32_t> purple_{0};
  engine::ReactiveProperty<Pair> workers_{Pair{0, 0}};
  engine::ReactiveProperty<Pair> level_{Pair{1, 0}};
};

}  // namespace hv
