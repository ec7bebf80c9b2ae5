/*
 * Runs the dialog that upgrades one character or weapon, showing its next step or the running
 * countdown. WireDialog ties the buttons to three coroutines: start, finish now, and shorten by
 * advertisement. Each turns a tap away while busy_ is set and, on success, takes the record from
 * the reply into asset_ and redraws through InitializeUI. Experience is held back in heldExp_ and
 * goes to the user data when the dialog closes.
 */
#include "Core/QuarryKnights/Units/UnitUpgradePresenter.h"

#include "Core/QuarryKnights/Units/UnitUpgradeRules.h"
#include "Core/Services/Ads/WatchAdsService.h"
#include "Core/Services/QuarryKnights/AdRewardStatusCacheService.h"
#include "Core/Services/QuarryKnights/AssetUpgradeService.h"
#include "Core/Services/QuarryKnights/QKMasterDataService.h"
#include "Core/Services/QuarryKnights/QKUserDataService.h"
#include "Core/Services/QuarryKnights/UpgradeTargetTypeExtensions.h"
#include "Core/Services/QuarryKnights/UpgradingStatusService.h"
#include "Core/QuarryKnights/Fortress/WorkerShortageDialog.h"
#include "Core/QuarryKnights/Widgets/QKNames.h"
#include "Core/Records/Constants/CurrencyType.h"
#include "Localize/ILocalizationService.h"
#include "View/UI/DialogService.h"
#include "View/UI/DialogTemplates.h"

namespace hv {

void UpgradePresenterBase::UpdateUpgradingContent(UpgradeDialogBase& dialog,
                                                  const google::protobuf::Timestamp& upgradeEndAt,
                                                  proto::AdRewardType adType) {
  const std::int64_t remaining = unit_upgrade::RemainingMs(upgradeEndAt, services_.clock);
  QKMasterDataService* master = services_.master;
  // The rate is asked for in minutes and the price in hours: 5,400,000 ms left are passed as 90
  // and as 1.5.
  const std::int32_t reduceRate = master->GetUpgradeReduceRate(static_cast<float>(remaining) / 60'000.0f);
  upgradeNowCost_ = master->GetUpgradeNowCost(static_cast<float>(remaining) / 3'600'000.0f);
  // Before the cache has loaded there is no stock to show: 0, as for a kind not cached.
  const auto status = services_.adStatus->GetAdRewardStatus(adType);
  dialog.ShowUpgradingContent(remaining, upgradeNowCost_, reduceRate, status ? status->remainingcount() : 0);
}

void UnitUpgradePresenter::SetAsset(proto::UserAsset asset) {
  asset_ = std::move(asset);
  // The experience as it stands on opening. Closing writes heldExp_ back, so it needs a true value
  // even if no upgrade is started.
  heldExp_ = services_.user->Level().Value().second;
  InitializeUI();
}

void UpgradePresenterBase::WireDialog() {
  // The advertisement stock shown on the dialog began to load when its cache was made
  // for this presenter's injection.
  auto* dialog = UpgradeDialog();
  if (dialog == nullptr) return;
  dialog->OnUpgradeClicked().Subscribe([this](engine::Unit) { UpgradeAsync().Forget(); }).AddTo(this);
  dialog->OnUpgradeNowClicked().Subscribe([this](engine::Unit) { UpgradeNowAsync().Forget(); }).AddTo(this);
  dialog->OnReduceTimeClicked().Subscribe([this](engine::Unit) { ReduceTimeAsync().Forget(); }).AddTo(this);
  // Runs however the dialog was closed, by the player, by a refusal or by the finish event, so
  // held experience is not lost.
  dialog->OnClosedAsObservable()
      .Subscribe([this](Dialog*) { services_.user->SetLevelData(heldExp_); })
      .AddTo(this);
  // A successful finish-now does not close the dialog itself; this event does. Finishes of other
  // targets are passed over.
  services_.upgrading->OnUpgradeFinished()
      .Subscribe([this](const proto::UpgradingItem& item) {
        if (IsOwnUpgrade(item)) CloseDialog();
      })
      .AddTo(this);
}

// A refusal and a finish event can both ask for this; the IsShowing check makes the second call do
// nothing.
void UpgradePresenterBase::CloseDialog() {
  if (auto* dialog = UpgradeDialog(); dialog != nullptr && dialog->IsShowing()) dialog->Close();
}

engine::Task<void> UpgradePresenterBase::ShowWorkerShortageAsync() {
  auto loading = services_.dialogs->LoadDialogAsync<WorkerShortageDialog>(nullptr, DestroyToken());
  WorkerShortageDialog* shortage = co_await loading;
  if (shortage != nullptr) shortage->Show();
}

// SetAsset and OnStart may run in either order: both draw, and InitializeUI returns early while
// there is no record.
void UnitUpgradePresenter::OnStart() {
  WireDialog();
  InitializeUI();
}

// The id alone does not decide it. The queue names its targets by an enum, which is turned into
// the asset type string so that both can be compared.
bool UnitUpgradePresenter::IsOwnUpgrade(const proto::UpgradingItem& item) const {
  return item.targetid() == asset_.assetid() &&
         UpgradeTargetTypeExtensions::ToAssetTypeString(item.targettype()) == asset_.assettype();
}

void UnitUpgradePresenter::InitializeUI() {
  auto* dialog = dialog_.Get();
  if (dialog == nullptr || asset_.assetid().empty()) return;
  dialog->SetTitle(qk_names::DisplayName(services_.texts, asset_.assetid()), asset_.level());
  const auto step = unit_upgrade::NextStep(*services_.master, unit_upgrade::RarityOf(*services_.master, asset_),
                                           asset_.level());
  // Stays empty when the record has no further step. The text for the highest level is passed
  // along in either case.
  std::optional<UpgradeDialogBase::NextLevel> next;
  if (step) {
    const CurrencyType currency = unit_upgrade::CostCurrency(asset_.assettype());
    next = UpgradeDialogBase::NextLevel{currency, step->upgradecost(), step->upgradetime(), step->upgradeexp(),
                                        qk_names::DisplayName(services_.texts, CurrencyTypeExtensions::ToCurrencyString(currency))};
  }
  dialog->ShowNextLevel(next, services_.texts->GetLocalizedValue("QK_MAX_LEVEL", {}));
  dialog->SetUpgrading(asset_.isupgrading());
  if (asset_.isupgrading()) UpdateUpgradingContent(*dialog, asset_.upgradeendat(), proto::ASSET_REDUCE_TIME);
}

// Price, rate and time left all shrink as the upgrade runs, so they are redrawn on each frame and
// not only when a reply arrives.
void UnitUpgradePresenter::OnUpdate() {
  auto* dialog = dialog_.Get();
  if (dialog != nullptr && asset_.isupgrading()) {
    UpdateUpgradingContent(*dialog, asset_.upgradeendat(), proto::ASSET_REDUCE_TIME);
  }
}

engine::Task<void> UnitUpgradePresenter::UpgradeAsync() {
  if (busy_ || asset_.isupgrading()) co_return;
  AssetUpgradeService* upgrades = services_.assets;
  // Checked before anything is sent: with no free worker the player gets the shortage dialog, and
  // this one stays open.
  if (!upgrades->HasFreeWorker()) {
    auto shortage = ShowWorkerShortageAsync();
    co_await shortage;
    co_return;
  }
  BusyScope busy(busy_);
  auto sending = upgrades->UpgradeAsync(asset_.assetid(), DestroyToken());
  const proto::UserAssetUpgradeResponse reply = co_await sending;
  if (!reply.success()) {
    CloseDialog();
    co_return;
  }
  // The store, the stock, the balance and the queue took the reply in the service.
  if (reply.has_asset()) asset_ = reply.asset();
  // Kept for the closing handler and not applied now, so the player's level does not change while
  // the dialog is open.
  if (reply.has_userexp()) heldExp_ = reply.userexp().after();
  InitializeUI();
}

engine::Task<void> UnitUpgradePresenter::UpgradeNowAsync() {
  if (busy_ || !asset_.isupgrading()) co_return;
  // Read once, so the amount checked against the gems is the amount sent even though OnUpdate
  // keeps recomputing the price. With a price of 12 and 11 gems, nothing is sent and the dialog
  // stays as it is.
  const std::int32_t price = UpgradeNowCost();
  if (services_.user->Gems().Value() < price) co_return;
  BusyScope busy(busy_);
  auto sending = services_.assets->UpgradeNowAsync(asset_.assetid(), price, DestroyToken());
  const proto::UserAssetUpgradeNowResponse reply = co_await sending;
  if (!reply.success()) {
    CloseDialog();
    co_return;
  }
  if (reply.has_asset()) asset_ = reply.asset();
  InitializeUI();
}

engine::Task<void> UnitUpgradePresenter::ReduceTimeAsync() {
  if (busy_ || !asset_.isupgrading()) co_return;
  // Covers the video as well as the request, so no second video, and no finish-now, can be started
  // from this dialog in between.
  BusyScope busy(busy_);
  auto watching = services_.ads->WatchAds(proto::ASSET_REDUCE_TIME, DestroyToken());
  const bool watched = co_await watching;
  // A video that was not watched to its end earns nothing, so no request goes out.
  if (!watched) co_return;
  auto sending = services_.assets->ReduceTimeAsync(asset_.assetid(), DestroyToken());
  const proto::UserAssetUpgradeReduceTimeResponse reply = co_await sending;
  // A refusal leaves the dialog open: the upgrade still runs.
  if (reply.success() && reply.has_asset()) {
    // OnUpdate reads the end time from asset_, so taking the new record is what moves the
    // countdown to the earlier end.
    asset_ = reply.asset();
    InitializeUI();
  }
}

// The template knows no record; the dialog's content is filled in only once SetAsset has been
// called.
engine::SceneObject* BuildUnitUpgradeDialog(engine::SceneObject* parent) {
  return dialog_templates::BuildDialog<UnitUpgradeDialog>(
      parent, "UnitUpgradeDialog", [](UnitUpgradeDialog& d, engine::SceneObject& body) {
        UpgradeDialogBase::BuildBody(d, body);
        d.object().AddComponent<UnitUpgradePresenter>();
        d.object().AddComponent<UnitUpgradeLifetimeScope>();  // last: it finds the dialog and its presenter
      });
}

}  // namespace hv
