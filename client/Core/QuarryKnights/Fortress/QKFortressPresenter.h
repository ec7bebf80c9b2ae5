#pragma once
// QKFortressPresenter: the fortress island of the area. Once the area is built it has
// the fortress view set up the island from the master's skyland slots and kinds and
// the world information's facility records of the world's owner, keeps each facility's
// record current from the upgrade replies and the upgrade queue, shows the upgrade icon
// over the facilities GetCanUpgradeFacility allows, and opens the FacilityUpgradeDialog
// of a tapped icon.
//
//   presenter->Construct(view, builder);          // builder none: at start
//   bool icon = presenter->GetCanUpgradeFacility(*facility);
//
// The game's state is Craft until a battle starts (SetGameState): nothing in this build
// runs fortress battles yet, so the island stays in Craft. A world is the local user's
// own when its information names no owner or names the local user. Main thread only.

#include "Core/QuarryKnights/Fortress/QKFortressView.h"

#include "engine/Async/Task.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include "qk-common.pb.h"

namespace hv {

class AreaBuilderBase;
class FacilityUpgradePresenter;

class QKFortressPresenter : public engine::Behaviour {
 public:
  enum class State { Craft = 0, Battle = 1 };

  void Construct(QKFortressView* view, AreaBuilderBase* builder);

  State GameState() const { return state_; }
  void SetGameState(State state) { state_ = state; }
  bool IsInitialized() const { return initialized_; }

  // Whether the upgrade icon shows over `facility`: in Craft, a facility of the local
  // user's own island whose object is active, neither upgrading nor broken, the castle
  // during the opening tutorial, with a next level row whose larger of
  // `upgradeNeedsUserLevel` and the slot's unlock level the player's level reaches, a
  // balance of its `upgradeCostType` of at least its `upgradeCost` (a resource the
  // client keeps no balance of counts as none), and a free worker.
  bool GetCanUpgradeFacility(const Facility& facility) const;

  // Builds the island from the master and the current world information.
  void InitSkyLand();
  engine::Task<FacilityUpgradePresenter*> OpenUpgradeDialog(Facility* facility);

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  void ApplyRecord(const proto::UserFacility& record);
  void ApplyFinished(const proto::UpgradingItem& item);
  void RefreshIcons();

  engine::Ref<QKFortressView> view_;
  engine::Ref<AreaBuilderBase> builder_;
  State state_ = State::Craft;
  bool initialized_ = false;
  bool opening_ = false;
};

}  // namespace hv
