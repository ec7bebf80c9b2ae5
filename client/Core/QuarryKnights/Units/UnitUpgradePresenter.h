#pragma once
// UnitUpgradePresenter: the upgrade of one held character or weapon, on the
// UnitUpgradeDialog's root (wired by UnitUpgradeLifetimeScope).
//
//   auto* presenter = dialog->object().GetComponent<hv::UnitUpgradePresenter>();
//   presenter->SetAsset(asset);    // before Show
//   dialog->Show();
//
// The next step (cost in purple for a character, blue for a weapon, time, experience)
// comes from the master; while the asset upgrades, each frame shows the time left by
// the server clock, the finish-now price (GetUpgradeNowCost of the hours left) and the
// advertisement's reduction rate (GetUpgradeReduceRate of the minutes left) with the
// cached stock of ASSET_REDUCE_TIME. The server decides every change; the replies are
// applied by AssetUpgradeService. The dialog closes when the queue reports its asset
// finished, and on close the player's experience is set to the one it holds (the
// experience at opening, or the upgrade reply's `userExp.after`).
//
// Main thread only.

#include "Base/AppService.h"
#include "Core/Services/Download/IUnixtimeService.h"
#include "Core/QuarryKnights/Fortress/UpgradeDialogBase.h"
#include "Core/Services/Ads/WatchAdsService.h"
#include "Core/Services/QuarryKnights/AdRewardStatusCacheService.h"
#include "Core/Services/QuarryKnights/AssetUpgradeService.h"
#include "Core/Services/QuarryKnights/QKMasterDataService.h"
#include "Core/Services/QuarryKnights/QKUserDataService.h"
#include "Core/Services/QuarryKnights/UpgradingStatusService.h"
#include "Localize/ILocalizationService.h"
#include "View/UI/DialogService.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include "qk-ad-reward.pb.h"
#include "qk-common.pb.h"
#include "qk-user-asset.pb.h"

#include <cstdint>

namespace hv {

// What the facility and unit upgrade presenters share: the dialog's wiring, the
// per-frame running content, the shortage-of-workers dialog and the held experience.
class UpgradePresenterBase : public engine::Behaviour {
 public:
  // The app-wide services both upgrades use, handed in by the subclass's Construct.
  struct Services {
    QKMasterDataService* master = nullptr;
    AdRewardStatusCacheService* adStatus = nullptr;
    QKUserDataService* user = nullptr;
    UpgradingStatusService* upgrading = nullptr;
    DialogService* dialogs = nullptr;
    ILocalizationService* texts = nullptr;
    AssetUpgradeService* assets = nullptr;
    WatchAdsService* ads = nullptr;
    IUnixtimeService* clock = nullptr;  // none before the server's clock is known
  };

  // The finish-now price last shown, which the finish-now request carries.
  std::int32_t UpgradeNowCost() const { return upgradeNowCost_; }
  std::int32_t HeldExp() const { return heldExp_; }

  virtual engine::Task<void> UpgradeAsync() = 0;
  virtual engine::Task<void> UpgradeNowAsync() = 0;
  virtual engine::Task<void> ReduceTimeAsync() = 0;

 protected:
  struct BusyScope {
    bool& flag;
    explicit BusyScope(bool& f) : flag(f) { flag = true; }
    ~BusyScope() { flag = false; }
  };

  virtual UpgradeDialogBase* UpgradeDialog() const = 0;
  // Whether an upgrade the queue reports finished is the one this dialog shows.
  virtual bool IsOwnUpgrade(const proto::UpgradingItem& item) const = 0;

  // The three buttons to their requests, the held experience back to the player when
  // the dialog closes, and the close when the queue finishes this dialog's upgrade.
  void WireDialog();
  void CloseDialog();
  engine::Task<void> ShowWorkerShortageAsync();
  void UpdateUpgradingContent(UpgradeDialogBase& dialog, const google::protobuf::Timestamp& upgradeEndAt,
                              proto::AdRewardType adType);

  Services services_;
  std::int32_t heldExp_ = 0;
  bool busy_ = false;  // one request at a time

 private:
  std::int32_t upgradeNowCost_ = 0;
};

class UnitUpgradePresenter : public UpgradePresenterBase, public engine::Injectable {
 public:
  HV_INJECT(UnitUpgradeDialog, hv::AppService<QKMasterDataService>, hv::AppService<AdRewardStatusCacheService>,
            hv::AppService<QKUserDataService>, hv::AppService<UpgradingStatusService>, hv::AppService<DialogService>,
            hv::AppService<ILocalizationService>, hv::AppService<AssetUpgradeService>,
            hv::AppService<WatchAdsService>, hv::OptionalAppService<IUnixtimeService>)
  void Construct(UnitUpgradeDialog* dialog, QKMasterDataService* master, AdRewardStatusCacheService* adStatus,
                 QKUserDataService* user, UpgradingStatusService* upgrading, DialogService* dialogs,
                 ILocalizationService* texts, AssetUpgradeService* assets, WatchAdsService* ads,
                 IUnixtimeService* clock) {
    dialog_ = dialog;
    services_ = {master, adStatus, user, upgrading, dialogs, texts, assets, ads, clock};
  }

  void SetAsset(proto::UserAsset asset);
  const proto::UserAsset& Asset() const { return asset_; }

  engine::Task<void> UpgradeAsync() override;
  engine::Task<void> UpgradeNowAsync() override;
  engine::Task<void> ReduceTimeAsync() override;

 protected:
  void OnStart() override;
  void OnUpdate() override;
  UpgradeDialogBase* UpgradeDialog() const override { return dialog_.Get(); }
  bool IsOwnUpgrade(const proto::UpgradingItem& item) const override;

 private:
  void InitializeUI();

  engine::Ref<UnitUpgradeDialog> dialog_;
  proto::UserAsset asset_;
};

class UnitUpgradeLifetimeScope : public engine::LifetimeScope {
 protected:
  void Configure(engine::ScopeBuilder& builder) override {
    builder.AddComponentFound<UnitUpgradeDialog>();
    builder.AddComponentFound<UnitUpgradePresenter>();
  }
};

engine::SceneObject* BuildUnitUpgradeDialog(engine::SceneObject* parent);

}  // namespace hv
