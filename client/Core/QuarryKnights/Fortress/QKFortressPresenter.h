#pragma once
// QKFortressPresenter: the fortress island of the area. Once the area is built it has
// the fortress view set up the island from the master's skyland slots and kinds and
// the world information's facility records of the world's owner, keeps each facility's
// record current from the upgrade replies and the upgrade queue, shows the upgrade icon
// over the facilities GetCanUpgradeFacility allows, and opens the FacilityUpgradeDialog
// of a tapped icon. On the local user's own island, in Craft and outside the opening
// tutorial, it also offers the selected unit's UnitDetailDialog. While the HUD is in
// photo mode the icons and the unit button wait unseen: the mode shows its own controls
// alone.
//
//   presenter->SetParts(view, builder);            // builder none: at start
//   presenter->SetHud(hud);                        // none: never in photo mode
//   fortress->AddComponent<hv::QKFortressLifetimeScope>();   // after the area's scope
//   bool icon = presenter->GetCanUpgradeFacility(*facility);
//
// The game's state is Craft until a battle starts (SetGameState): nothing in this build
// runs fortress battles yet, so the island stays in Craft. A world is the local user's
// own when its information names no owner or names the local user. Main thread only.

#include "Base/AppService.h"
#include "Core/Services/Download/IUnixtimeService.h"
#include "Core/QuarryKnights/Fortress/QKFortressView.h"
#include "Core/Services/QuarryKnights/FacilityUpgradeService.h"
#include "Core/Services/QuarryKnights/QKBattleService.h"
#include "Core/Services/QuarryKnights/QKMasterDataService.h"
#include "Core/Services/QuarryKnights/QKUserDataService.h"
#include "Core/Services/QuarryKnights/TutorialService.h"
#include "Core/Services/QuarryKnights/UnitRepository.h"
#include "Core/Services/QuarryKnights/UpgradingStatusService.h"
#include "Core/UI/Hud/InGameUIController.h"
#include "View/UI/DialogService.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include "qk-common.pb.h"

namespace hv {

class AreaBuilderBase;
class FacilityUpgradePresenter;
class UnitDetailPresenter;

class QKFortressPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  enum class State { Craft = 0, Battle = 1 };

  void SetParts(QKFortressView* view, AreaBuilderBase* builder);
  void SetHud(InGameUIController* hud) { hud_ = hud; }
  // The battle entry listens from the injection on: a battle page may ask to start a stage.
  HV_INJECT(hv::AppService<QKBattleService>, hv::AppService<FacilityUpgradeService>,
            hv::AppService<UpgradingStatusService>, hv::AppService<QKMasterDataService>,
            hv::AppService<TutorialService>, hv::AppService<QKUserDataService>, hv::AppService<DialogService>,
            hv::AppService<UnitRepository>, hv::OptionalAppService<IUnixtimeService>)
  void Construct(QKBattleService* battles, FacilityUpgradeService* facilities, UpgradingStatusService* upgrading,
                 QKMasterDataService* master, TutorialService* tutorial, QKUserDataService* user,
                 DialogService* dialogs, UnitRepository* units, IUnixtimeService* clock);

  State GameState() const { return state_; }
  void SetGameState(State state) { state_ = state; }
  bool IsInitialized() const { return initialized_; }

  // Whether the upgrade icon shows over `facility`: in Craft, a facility of the local
  // user's own island whose object is active, neither upgrading nor broken, the castle
  // during the opening tutorial, with a next level row whose larger of
  // `upgradeNeedsUserLevel` and the slot's unlock level the player's level reaches, a
  // balance of its `upgradeCostType` of at least its `upgradeCost` (an unknown resource
  // name counts as none held), and a free worker.
  bool GetCanUpgradeFacility(const Facility& facility) const;

  // Builds the island from the master and the current world information.
  void InitSkyLand();
  engine::Task<FacilityUpgradePresenter*> OpenUpgradeDialog(Facility* facility);
  // The selected unit's detail dialog; none without a selected unit.
  engine::Task<UnitDetailPresenter*> OpenUnitDetailDialog();

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  // Loads the dialog unless one is loading already (then none).
  template <class D>
  engine::Task<D*> LoadDialogOnceAsync();
  void ApplyRecord(const proto::UserFacility& record);
  void ApplyFinished(const proto::UpgradingItem& item);
  void RefreshIcons();
  std::int32_t BalanceOf(const std::string& resource) const;
  bool QueueHolds(const std::string& modelId) const;

  QKBattleService* battles_ = nullptr;
  FacilityUpgradeService* facilities_ = nullptr;
  UpgradingStatusService* upgrading_ = nullptr;
  QKMasterDataService* master_ = nullptr;
  TutorialService* tutorial_ = nullptr;
  QKUserDataService* user_ = nullptr;
  DialogService* dialogs_ = nullptr;
  UnitRepository* units_ = nullptr;
  IUnixtimeService* clock_ = nullptr;  // none before the server's clock is known

  engine::Ref<QKFortressView> view_;
  engine::Ref<AreaBuilderBase> builder_;
  engine::Ref<InGameUIController> hud_;
  State state_ = State::Craft;
  bool initialized_ = false;
  bool opening_ = false;
};

// The island's scope: added to its object after the area's scope is built, it hands
// the presenter the app-wide services.
class QKFortressLifetimeScope : public engine::LifetimeScope {
 protected:
  void OnCreate() override {
    AddInjectedObject(&object());
    engine::LifetimeScope::OnCreate();
  }
};

}  // namespace hv
