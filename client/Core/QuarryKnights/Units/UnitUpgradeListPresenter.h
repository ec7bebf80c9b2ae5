#pragma once
// UnitUpgradeListPresenter: fills the unit upgrade list. On start it asks the server
// for the held assets (UserAssetService::RequestGetUserAssetsAsync), then shows one
// cell per stored character and weapon, all or by the chosen tab, and rebuilds them on
// every record the asset store publishes and on every change of the purple and blue
// balances (the can-upgrade marks follow them). A tapped cell opens UnitUpgradeDialog
// with its record. Sits on the list dialog's root, wired by
// UnitUpgradeListLifetimeScope.
//
// Main thread only.

#include "Core/QuarryKnights/Units/UnitUpgradeListDialog.h"

#include "engine/Async/Task.h"
#include "Base/AppService.h"
#include "Core/Services/Download/IUnixtimeService.h"
#include "Core/Services/QuarryKnights/QKMasterDataService.h"
#include "Core/Services/QuarryKnights/QKUserDataService.h"
#include "Core/Services/QuarryKnights/UserAssetService.h"
#include "View/UI/DialogService.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <string>

namespace hv {

class UnitUpgradePresenter;

class UnitUpgradeListPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(UnitUpgradeListDialog, hv::AppService<UserAssetService>, hv::AppService<QKUserDataService>,
            hv::AppService<DialogService>, hv::AppService<QKMasterDataService>,
            hv::OptionalAppService<IUnixtimeService>)
  void Construct(UnitUpgradeListDialog* dialog, UserAssetService* assets, QKUserDataService* balances,
                 DialogService* dialogs, QKMasterDataService* master, IUnixtimeService* clock) {
    dialog_ = dialog;
    master_ = master;
    assets_ = assets;
    balances_ = balances;
    dialogs_ = dialogs;
    clock_ = clock;
  }

  const std::string& Tab() const { return tab_; }
  bool IsLoaded() const { return loaded_; }

  engine::Task<UnitUpgradePresenter*> OpenUpgradeDialog(proto::UserAsset asset);

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  engine::Task<void> LoadAsync();
  void Rebuild();

  engine::Ref<UnitUpgradeListDialog> dialog_;
  UserAssetService* assets_ = nullptr;
  QKUserDataService* balances_ = nullptr;
  DialogService* dialogs_ = nullptr;
  QKMasterDataService* master_ = nullptr;
  IUnixtimeService* clock_ = nullptr;  // none before the server's clock is known
  std::string tab_;
  bool loaded_ = false;
  bool opening_ = false;
};

class UnitUpgradeListLifetimeScope : public engine::LifetimeScope {
 protected:
  void Configure(engine::ScopeBuilder& builder) override {
    builder.AddComponentFound<UnitUpgradeListDialog>();
    builder.AddComponentFound<UnitUpgradeListPresenter>();
  }
};

// The list dialog's template with its presenter, as the app registers it.
engine::SceneObject* BuildUnitUpgradeListDialog(engine::SceneObject* parent);

}  // namespace hv
