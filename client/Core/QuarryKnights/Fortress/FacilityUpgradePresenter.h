#pragma once
// FacilityUpgradePresenter: the upgrade of one facility of the user's fortress island,
// on the FacilityUpgradeDialog's root (wired by FacilityUpgradeLifetimeScope); the same
// flow as the unit upgrade, with the facility requests and FACILITY_REDUCE_TIME.
//
//   auto* presenter = dialog->object().GetComponent<hv::FacilityUpgradePresenter>();
//   presenter->SetFacility(facility);    // before Show
//   dialog->Show();
//
// The next level's row gives the cost in its resource, the time and the experience;
// while the player's level is below the larger of the row's and the slot's, the dialog
// shows that level as the one required. The dialog closes when the queue reports its
// facility finished; on close the player's experience is set to the one it holds.
//
// Main thread only.

#include "Core/QuarryKnights/Units/UnitUpgradePresenter.h"
#include "Core/QuarryKnights/Fortress/Facility.h"
#include "Core/Services/QuarryKnights/FacilityUpgradeService.h"

#include "qk-user-facility.pb.h"

namespace hv {

class FacilityUpgradePresenter : public UpgradePresenterBase, public engine::Injectable {
 public:
  HV_INJECT(FacilityUpgradeDialog, hv::AppService<QKMasterDataService>, hv::AppService<AdRewardStatusCacheService>,
            hv::AppService<QKUserDataService>, hv::AppService<UpgradingStatusService>, hv::AppService<DialogService>,
            hv::AppService<ILocalizationService>, hv::AppService<AssetUpgradeService>, hv::AppService<WatchAdsService>,
            hv::AppService<FacilityUpgradeService>, hv::OptionalAppService<IUnixtimeService>)
  void Construct(FacilityUpgradeDialog* dialog, QKMasterDataService* master, AdRewardStatusCacheService* adStatus,
                 QKUserDataService* user, UpgradingStatusService* upgrading, DialogService* dialogs,
                 ILocalizationService* texts, AssetUpgradeService* assets, WatchAdsService* ads,
                 FacilityUpgradeService* facilities, IUnixtimeService* clock) {
    dialog_ = dialog;
    services_ = {master, adStatus, user, upgrading, dialogs, texts, assets, ads, clock};
    facilities_ = facilities;
  }

  void SetFacility(Facility* facility);
  const proto::UserFacility& Record() const { return record_; }

  engine::Task<void> UpgradeAsync() override;
  engine::Task<void> UpgradeNowAsync() override;
  engine::Task<void> ReduceTimeAsync() override;

 protected:
  void OnStart() override;
  void OnUpdate() override;
  UpgradeDialogBase* UpgradeDialog() const override;
  bool IsOwnUpgrade(const proto::UpgradingItem& item) const override;

 private:
  void InitializeUI();
  void TakeRecord(const proto::UserFacility& record);

  FacilityUpgradeService* facilities_ = nullptr;
  engine::Ref<FacilityUpgradeDialog> dialog_;
  engine::Ref<Facility> facility_;
  proto::FacilityData kind_;
  proto::UserFacility record_;
  std::int32_t unlockLevel_ = 0;
};

class FacilityUpgradeLifetimeScope : public engine::LifetimeScope {
 protected:
  void Configure(engine::ScopeBuilder& builder) override {
    builder.AddComponentFound<FacilityUpgradeDialog>();
    builder.AddComponentFound<FacilityUpgradePresenter>();
  }
};

engine::SceneObject* BuildFacilityUpgradeDialog(engine::SceneObject* parent);

}  // namespace hv
