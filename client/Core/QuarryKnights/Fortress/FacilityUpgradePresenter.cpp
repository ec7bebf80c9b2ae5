/*
 * Drives the upgrade dialog of one facility from its own copies of the facility's kind and record.
 * Every change of state goes through InitializeUI, which redraws the whole dialog from those
 * copies, while OnUpdate refreshes only the running upgrade. The three request coroutines share
 * busy_, so one of them keeps the others out, and a successful reply that carries a facility
 * replaces the record through TakeRecord. SetFacility has to supply a record before the dialog has
 * anything to draw.
 */
#include "Core/QuarryKnights/Fortress/FacilityUpgradePresenter.h"

#include "Core/QuarryKnights/Units/UnitUpgradeRules.h"
#include "Core/Services/Ads/WatchAdsService.h"
#include "Core/Services/QuarryKnights/AdRewardStatusCacheService.h"
#include "Core/Services/QuarryKnights/AssetUpgradeService.h"
#include "Core/Services/QuarryKnights/FacilityUpgradeService.h"
#include "Core/Services/QuarryKnights/QKUserDataService.h"
#include "Core/Services/QuarryKnights/UpgradingStatusService.h"
#include "Core/QuarryKnights/Fortress/QKFortressView.h"
#include "Core/QuarryKnights/Widgets/QKWidgetTemplates.h"
#include "Core/QuarryKnights/Fortress/WorkerShortageDialog.h"
#include "Core/QuarryKnights/Widgets/QKNames.h"
#include "Localize/ILocalizationService.h"
#include "View/UI/DialogService.h"
#include "View/UI/DialogTemplates.h"

#include <algorithm>

namespace hv {

void FacilityUpgradePresenter::SetFacility(Facility* facility) {
  facility_ = facility;
  // The kind and the record are copied, so the dialog draws from its own data and not from the
  // scene object. A null facility leaves the earlier copies in place.
  if (facility != nullptr) {
    kind_ = facility->Kind();
    record_ = facility->Record();
    unlockLevel_ = facility->UnlockLevel();
  }
  // Starts from the player's present experience, so closing without an upgrade has a value to set;
  // UpgradeAsync replaces it with the one in the reply.
  heldExp_ = services_.user->Level().Value().second;
  InitializeUI();
}

void FacilityUpgradePresenter::OnStart() {
  WireDialog();
  InitializeUI();
}

UpgradeDialogBase* FacilityUpgradePresenter::UpgradeDialog() const { return dialog_.Get(); }

// Both parts must match: the queue also holds targets of other types, so an id alone does not tell
// whose upgrade an item is.
bool FacilityUpgradePresenter::IsOwnUpgrade(const proto::UpgradingItem& item) const {
  return item.targettype() == proto::UPGRADE_TARGET_TYPE_FACILITY && item.targetid() == record_.modelid();
}

void FacilityUpgradePresenter::InitializeUI() {
  auto* dialog = dialog_.Get();
  // OnStart and SetFacility may come in either order. The call that finds no dialog or no model id
  // does nothing, and the later one draws.
  if (dialog == nullptr || record_.modelid().empty()) return;
  const proto::FacilityLevel* row = QKFortressView::FindLevelRow(kind_, record_.level());
  // The row names the facility by a language key; without the texts, the key itself.
  std::string name = row != nullptr && !row->name().empty() ? row->name() : kind_.facilityid();
  ILocalizationService* texts = services_.texts;
  if (texts != nullptr) name = texts->GetLocalizedValue(name);
  dialog->SetTitle(name, record_.level());
  // At the top level there is no next row: shown and required both stay empty, so the dialog gets
  // the maximum text and a blank requirement.
  const proto::FacilityLevel* next = QKFortressView::FindLevelRow(kind_, record_.level() + 1);
  std::optional<UpgradeDialogBase::NextLevel> shown;
  std::optional<std::int32_t> required;
  if (next != nullptr) {
    shown = UpgradeDialogBase::NextLevel{CurrencyTypeExtensions::ToCurrencyType(next->upgradecosttype()),
                                         next->upgradecost(), next->upgradetime(), next->upgradeexp(),
                                         qk_names::DisplayName(texts, next->upgradecosttype())};
    // The stricter limit wins. With 5 in the row and 8 for the slot, a player at level 6 is shown
    // 8; from level 8 on nothing is shown.
    const std::int32_t needed = std::max(next->upgradeneedsuserlevel(), unlockLevel_);
    if (services_.user->Level().Value().first < needed) required = needed;
  }
  dialog->ShowNextLevel(shown, texts->GetLocalizedValue("QK_MAX_LEVEL", {}));
  dialog->ShowRequiredLevel(required ? texts->GetLocalizedValue("QK_REQUIRED_LEVEL", {{"level", *required}}) : "");
  dialog->SetUpgrading(record_.isupgrading());
  // Fills in the running upgrade at once, without waiting for the next OnUpdate.
  if (record_.isupgrading()) UpdateUpgradingContent(*dialog, record_.upgradeendat(), proto::FACILITY_REDUCE_TIME);
}

void FacilityUpgradePresenter::OnUpdate() {
  auto* dialog = dialog_.Get();
  if (dialog != nullptr && record_.isupgrading()) {
    UpdateUpgradingContent(*dialog, record_.upgradeendat(), proto::FACILITY_REDUCE_TIME);
  }
}

void FacilityUpgradePresenter::TakeRecord(const proto::UserFacility& record) {
  record_ = record;
  InitializeUI();
}

engine::Task<void> FacilityUpgradePresenter::UpgradeAsync() {
  if (busy_ || record_.isupgrading()) co_return;
  // Checked before the request, so without a free worker the player gets the shortage dialog and
  // nothing is sent.
  if (!services_.assets->HasFreeWorker()) {
    auto shortage = ShowWorkerShortageAsync();
    co_await shortage;
    co_return;
  }
  BusyScope busy(busy_);
  auto sending = facilities_->UpgradeAsync(record_.modelid(), DestroyToken());
  const proto::UserFacilityUpgradeResponse reply = co_await sending;
  if (!reply.success()) {
    CloseDialog();
    co_return;
  }
  // The stock, the balance, the queue and the island took the reply in the service.
  if (reply.has_userexp()) heldExp_ = reply.userexp().after();
  if (reply.has_facility()) TakeRecord(reply.facility());
}

engine::Task<void> FacilityUpgradePresenter::UpgradeNowAsync() {
  if (busy_ || !record_.isupgrading()) co_return;
  // The price is taken once, so the gem check and the request use the same number even if the cost
  // falls meanwhile. Gems equal to the price are enough.
  const std::int32_t price = UpgradeNowCost();
  if (services_.user->Gems().Value() < price) co_return;
  BusyScope busy(busy_);
  auto sending = facilities_->UpgradeNowAsync(record_.modelid(), price, DestroyToken());
  const proto::UserFacilityUpgradeNowResponse reply = co_await sending;
  if (!reply.success()) {
    CloseDialog();
    co_return;
  }
  if (reply.has_facility()) TakeRecord(reply.facility());
}

engine::Task<void> FacilityUpgradePresenter::ReduceTimeAsync() {
  if (busy_ || !record_.isupgrading()) co_return;
  // Taken before the ad, so busy_ covers both the ad and the request after it. An ad not watched
  // to its end returns with the record unchanged.
  BusyScope busy(busy_);
  auto watching = services_.ads->WatchAds(proto::FACILITY_REDUCE_TIME, DestroyToken());
  const bool watched = co_await watching;
  if (!watched) co_return;
  auto sending = facilities_->ReduceTimeAsync(record_.modelid(), DestroyToken());
  const proto::UserFacilityReduceTimeResponse reply = co_await sending;
  // A refusal leaves the dialog open: the upgrade still runs.
  if (reply.success() && reply.has_facility()) TakeRecord(reply.facility());
}

engine::SceneObject* BuildFacilityUpgradeDialog(engine::SceneObject* parent) {
  return dialog_templates::BuildDialog<FacilityUpgradeDialog>(
      parent, "FacilityUpgradeDialog", [](FacilityUpgradeDialog& d, engine::SceneObject& body) {
        UpgradeDialogBase::BuildBody(d, body);
        d.SetRequiredLevelLabel(qk_widgets::MakeLabel("RequiredLevel", &body, {0, 50}, {560, 40}));
        d.object().AddComponent<FacilityUpgradePresenter>();
        d.object().AddComponent<FacilityUpgradeLifetimeScope>();  // last: it finds the dialog and its presenter
      });
}

}  // namespace hv
