/*
 * Keeps the upgrade list in step with the asset store, the chosen tab and the balances, and opens
 * the upgrade dialog for a tapped row. Tab, asset and balance events all end in Rebuild, which
 * reads the store afresh and replaces the rows, but does nothing until LoadAsync has set loaded_.
 * OnUpdate touches only the countdowns of rows already shown.
 */
#include "Core/QuarryKnights/Units/UnitUpgradeListPresenter.h"

#include "Core/QuarryKnights/Units/UnitUpgradePresenter.h"
#include "Core/QuarryKnights/Units/UnitUpgradeRules.h"
#include "Core/Services/QuarryKnights/QKUserDataService.h"
#include "Core/Services/QuarryKnights/UserAssetService.h"
#include "View/UI/DialogService.h"
#include "View/UI/DialogTemplates.h"

#include <vector>

namespace hv {

void UnitUpgradeListPresenter::OnStart() {
  auto* dialog = dialog_.Get();
  if (dialog == nullptr) return;
  dialog->OnTabSelected()
      .Subscribe([this](const std::string& tab) {
        tab_ = tab;
        Rebuild();
      })
      .AddTo(this);
  dialog->OnCellSelected()
      .Subscribe([this](const proto::UserAsset& asset) { OpenUpgradeDialog(asset).Forget(); })
      .AddTo(this);
  assets_->OnUpdateUserAsset().Subscribe([this](const proto::UserAsset&) {
    Rebuild();
  }).AddTo(this);
  // The can-upgrade marks follow the balances that pay for them.
  QKUserDataService* balances = balances_;
  balances->Purple().Subscribe([this](std::int32_t) { Rebuild(); }).AddTo(this);
  balances->Blue().Subscribe([this](std::int32_t) { Rebuild(); }).AddTo(this);
  LoadAsync().Forget();
}

engine::Task<void> UnitUpgradeListPresenter::LoadAsync() {
  auto listing = assets_->RequestGetUserAssetsAsync(DestroyToken());
  co_await listing;
  // Must be set before Rebuild, which returns at once while it is false. The rows come from the
  // store, not from the listing's result.
  loaded_ = true;
  Rebuild();
}

void UnitUpgradeListPresenter::Rebuild() {
  auto* dialog = dialog_.Get();
  if (!loaded_ || dialog == nullptr) return;
  std::vector<UnitUpgradeCell::Data> cells;
  for (const auto& [type, records] : assets_->Assets()) {
    // An empty tab lets both types through; otherwise the tab must equal the store's type key.
    if (!tab_.empty() && type != tab_) continue;
    for (const auto& [id, asset] : records) {
      const std::int32_t rarity = unit_upgrade::RarityOf(*master_, asset);
      // This looks at step and balance only; the cell itself hides the mark while the record is
      // upgrading.
      cells.push_back({asset, rarity, unit_upgrade::GetCanUpgrade(*master_, *balances_, rarity, asset.level(), type)});
    }
  }
  dialog->ShowCells(cells);
}

void UnitUpgradeListPresenter::OnUpdate() {
  auto* dialog = dialog_.Get();
  if (dialog == nullptr) return;
  for (const auto& ref : dialog->Cells()) {
    auto* cell = ref.Get();
    if (cell != nullptr && cell->CurrentData().asset.isupgrading()) {
      // Worked out from the fixed end time on each frame, so slow or skipped frames add no error.
      cell->SetRemaining(unit_upgrade::RemainingMs(cell->CurrentData().asset.upgradeendat(), clock_));
    }
  }
}

// The record is taken by value because the coroutine goes on after the tap's event has returned.
engine::Task<UnitUpgradePresenter*> UnitUpgradeListPresenter::OpenUpgradeDialog(proto::UserAsset asset) {
  // One upgrade dialog at a time from this list.
  if (opening_) co_return nullptr;
  opening_ = true;
  // Clears the flag on every way out, so a dialog that failed to load does not block later taps.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{opening_};
  auto loading = dialogs_->LoadDialogAsync<UnitUpgradeDialog>(nullptr, DestroyToken());
  UnitUpgradeDialog* dialog = co_await loading;
  if (dialog == nullptr) co_return nullptr;
  auto* presenter = dialog->object().GetComponent<UnitUpgradePresenter>();
  // Handed over before Show, so the dialog appears already filled.
  if (presenter != nullptr) presenter->SetAsset(std::move(asset));
  dialog->Show();
  co_return presenter;
}

engine::SceneObject* BuildUnitUpgradeListDialog(engine::SceneObject* parent) {
  return dialog_templates::BuildDialog<UnitUpgradeListDialog>(
      parent, "UnitUpgradeListDialog", [](UnitUpgradeListDialog& d, engine::SceneObject& body) {
        UnitUpgradeListDialog::BuildParts(d, body);
        d.object().AddComponent<UnitUpgradeListPresenter>();
        d.object().AddComponent<UnitUpgradeListLifetimeScope>();  // last: it finds the dialog and its presenter
      });
}

}  // namespace hv
