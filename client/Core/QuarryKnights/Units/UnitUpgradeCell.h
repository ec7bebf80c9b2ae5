#pragma once
// UnitUpgradeCell: one held character or weapon in the upgrade list: its name, level,
// rarity, the can-upgrade mark and, while it upgrades, the time left. A tap publishes
// the cell's record. The list's presenter fills it and ticks the countdown.
//
//   cell->SetData({asset, rarity, canUpgrade});
//   cell->OnSelected().Subscribe([](const proto::UserAsset& a) { ... }).AddTo(this);
//
// Main thread only.

#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Label.h"

#include "qk-user-asset.pb.h"

#include <cstdint>
#include <string>

namespace hv {

class UnitUpgradeCell : public engine::Behaviour {
 public:
  struct Data {
    proto::UserAsset asset;
    std::int32_t rarity = 0;
    bool canUpgrade = false;
  };

  void SetData(Data data);
  const Data& CurrentData() const { return data_; }
  // Milliseconds left of the running upgrade, shown as h:mm:ss; only while upgrading.
  void SetRemaining(std::int64_t remainingMs);

  bool CanUpgradeShown() const;
  std::string LevelText() const;
  std::string CountdownText() const;

  engine::Observable<proto::UserAsset> OnSelected() const { return selected_.AsObservable(); }

  void SetParts(engine::Button* button, engine::Label* name, engine::Label* level, engine::Label* rarity,
                engine::SceneObject* canUpgradeMark, engine::Label* countdown);
  static UnitUpgradeCell* Build(const std::string& name, engine::SceneObject* parent, float y);

  static std::string FormatRemaining(std::int64_t remainingMs);

 protected:
  void OnStart() override;

 private:
  Data data_;
  engine::Ref<engine::Button> button_;
  engine::Ref<engine::Label> name_;
  engine::Ref<engine::Label> level_;
  engine::Ref<engine::Label> rarity_;
  engine::Ref<engine::SceneObject> canUpgradeMark_;
  engine::Ref<engine::Label> countdown_;
  engine::Subject<proto::UserAsset> selected_;
};

}  // namespace hv
