/*
 * Connects the fortress island's view with the services: it fills the view from master and world
 * data, keeps its facilities in step with server records and the upgrade queue, and opens the
 * upgrade and unit dialogs on taps. The island is set up once, after the area is built if there is
 * a builder. From then on OnUpdate recomputes the icons each frame, while record updates and
 * finished queue items both end in ApplyRecord.
 */
#include "Core/QuarryKnights/Fortress/QKFortressPresenter.h"

#include "Core/World/Area/AreaBuilderBase.h"
#include "Core/QuarryKnights/Fortress/FacilityUpgradePresenter.h"
#include "Core/QuarryKnights/Units/UnitDetailPresenter.h"
#include "Core/QuarryKnights/Units/UnitUpgradeRules.h"
#include "Core/Services/QuarryKnights/QKBattleService.h"
#include "Core/Services/QuarryKnights/FacilityUpgradeService.h"
#include "Core/Services/QuarryKnights/QKBattleData.h"
#include "Core/Services/QuarryKnights/QKMasterDataService.h"
#include "Core/Services/QuarryKnights/QKUserDataService.h"
#include "Core/Services/QuarryKnights/TutorialService.h"
#include "Core/Services/QuarryKnights/UpgradingStatusService.h"
#include "Core/Services/User/AreaInformationService.h"
#include "View/UI/DialogService.h"

#include "engine/Scene/SceneManager.h"
#include "engine/Scene/SceneObject.h"

#include <algorithm>

namespace hv {

std::int32_t QKFortressPresenter::BalanceOf(const std::string& resource) const {
  // A name outside the nine kinds is a resource nobody holds.
  return user_->BalanceOf(QKBattleData::ToQKResourceType(resource));
}

bool QKFortressPresenter::QueueHolds(const std::string& modelId) const {
  for (const auto& item : upgrading_->Status().upgradings()) {
    if (item.targettype() == proto::UPGRADE_TARGET_TYPE_FACILITY && item.targetid() == modelId) return true;
  }
  return false;
}

// Must run before OnStart, which reads both parts once: without the view no taps are connected,
// and without the builder the island is set up immediately.
void QKFortressPresenter::SetParts(QKFortressView* view, AreaBuilderBase* builder) {
  view_ = view;
  builder_ = builder;
}

void QKFortressPresenter::Construct(QKBattleService* battles, FacilityUpgradeService* facilities,
                                    UpgradingStatusService* upgrading, QKMasterDataService* master,
                                    TutorialService* tutorial, QKUserDataService* user, DialogService* dialogs,
                                    UnitRepository* units, IUnixtimeService* clock) {
  battles_ = battles;
  facilities_ = facilities;
  upgrading_ = upgrading;
  master_ = master;
  tutorial_ = tutorial;
  user_ = user;
  dialogs_ = dialogs;
  units_ = units;
  clock_ = clock;
}

void QKFortressPresenter::OnStart() {
  if (auto* view = view_.Get()) {
    view->OnUpgradeIconClicked().Subscribe([this](Facility* f) { OpenUpgradeDialog(f).Forget(); }).AddTo(this);
    view->OnUnitButtonClicked().Subscribe([this](engine::Unit) { OpenUnitDetailDialog().Forget(); }).AddTo(this);
  }
  facilities_->OnUpdateFacility()
      .Subscribe([this](const proto::UserFacility& record) { ApplyRecord(record); })
      .AddTo(this);
  upgrading_->OnUpgradeFinished()
      .Subscribe([this](const proto::UpgradingItem& item) { ApplyFinished(item); })
      .AddTo(this);
  if (auto* builder = builder_.Get()) {
    // The slots' objects exist once the area is built.
    builder->IsCompleteReactiveProperty()
        .Subscribe([this](bool complete) {
          // The initialized_ check keeps a repeated completion signal from building the island a
          // second time.
          if (complete && !initialized_) InitSkyLand();
        })
        .AddTo(this);
  } else {
    InitSkyLand();
  }
}

void QKFortressPresenter::InitSkyLand() {
  auto* view = view_.Get();
  QKMasterDataService* master = master_;
  // Returning here leaves initialized_ false, so OnUpdate leaves the icons alone and a later
  // completion signal tries again.
  if (view == nullptr || !master->IsCached()) return;
  const auto world = AreaInformationService::CurrentWorldInfo();
  const auto user = AreaInformationService::LatestUserInfo();
  // Zero stands for an unknown local user, which does not match an owner with a real id.
  const std::int32_t localId = user && user->has_userinfo() ? user->userinfo().userid() : 0;
  QKFortressView::Source source;
  source.slots = master->GetSkylandDataList();
  source.kinds = master->GetFacilityDataList();
  if (world) source.ownerFacilities.assign(world->facilities().begin(), world->facilities().end());
  // Without world data or a named owner the island counts as the player's own. Otherwise the ids
  // decide: owner 7 is local for user 7 and foreign for user 12.
  source.ownedByLocalUser = !world || !world->has_userinfo() || world->userinfo().userid() == localId;
  source.findObject = [](std::string_view name) { return engine::SceneManager::Instance().FindObjectByName(name); };
  // Captures the clock and not this, so the view can ask for the time without going through the
  // presenter.
  source.clock = [clock = clock_] { return unit_upgrade::ServerNowMs(clock); };
  view->SetSource(std::move(source));
  view->InitSkyLand();
  initialized_ = true;
  RefreshIcons();
}

// Decides only whether the icon is offered. OpenUpgradeDialog does not ask again, and the dialog's
// presenter makes its own worker check before sending.
bool QKFortressPresenter::GetCanUpgradeFacility(const Facility& facility) const {
  if (state_ != State::Craft) return false;
  if (!facility.object().IsActiveInHierarchy() || !facility.IsOwnedByLocalUser()) return false;
  // The record and the queue are separate sources, and either one reporting an upgrade is enough
  // to withhold the icon.
  if (facility.IsUpgrading() || QueueHolds(facility.ModelId()) || facility.IsBroken()) return false;
  if (tutorial_->IsTutorial() && facility.FacilityId() != "Castle") return false;
  // No row for the next level means the facility is at its top level.
  const proto::FacilityLevel* next = QKFortressView::FindLevelRow(facility.Kind(), facility.Level() + 1);
  if (next == nullptr) return false;
  QKUserDataService* user = user_;
  // The same larger-of-two limit as the dialog shows, so the icon appears only when no required
  // level would be displayed. Level and balance may equal their limits: 500 held pays a cost of
  // 500.
  if (user->Level().Value().first < std::max(next->upgradeneedsuserlevel(), facility.UnlockLevel())) return false;
  if (BalanceOf(next->upgradecosttype()) < next->upgradecost()) return false;
  return user->Worker().Value().first >= 1;
}

void QKFortressPresenter::OnUpdate() {
  // Polled because nothing here subscribes to balances, player level, workers or the HUD state,
  // all of which can change the answer.
  if (initialized_) RefreshIcons();
}

void QKFortressPresenter::RefreshIcons() {
  auto* view = view_.Get();
  if (view == nullptr) return;
  const auto& island = view->Facilities();
  const InGameUIController* hud = hud_.Get();
  // Without a HUD this is false, so the icons follow the other conditions alone.
  const bool photo = hud != nullptr && hud->CurrentState() == InGameUIController::State::ScreenShot;
  // Units are organised on one's own island, in Craft and outside the opening tutorial.
  view->SetUnitButtonShown(!photo && state_ == State::Craft && !tutorial_->IsTutorial() && !island.empty() &&
                           island.front()->IsOwnedByLocalUser());
  for (Facility* f : island) {
    view->SetUpgradeIconShown(*f, !photo && GetCanUpgradeFacility(*f));
    // Only the player's own castle is reported to the battle service, so a visited island does not
    // change that state. Screenshot mode hides icons but does not stop this report.
    if (f->FacilityId() == "Castle" && f->IsOwnedByLocalUser()) {
      battles_->SetCastleAlive(!f->IsBroken());
    }
  }
}

void QKFortressPresenter::ApplyRecord(const proto::UserFacility& record) {
  auto* view = view_.Get();
  Facility* facility = view ? view->FindFacility(record.modelid()) : nullptr;
  // Records for facilities the view does not hold, such as those arriving before the island is set
  // up, are dropped here.
  if (facility == nullptr) return;
  const proto::FacilityLevel* row = QKFortressView::FindLevelRow(facility->Kind(), record.level());
  // A level the master has no row for keeps the row shown so far.
  facility->UpdateRecord(record, row != nullptr ? *row : facility->LevelRow());
}

void QKFortressPresenter::ApplyFinished(const proto::UpgradingItem& item) {
  if (item.targettype() != proto::UPGRADE_TARGET_TYPE_FACILITY) return;
  auto* view = view_.Get();
  Facility* facility = view ? view->FindFacility(item.targetid()) : nullptr;
  if (facility == nullptr) return;
  // The queue item is not a full record, so the facility's present one is copied and only the
  // upgrade fields are changed; everything else carries over.
  proto::UserFacility record = facility->Record();
  // The queue reports the finished level, already raised by one.
  record.set_level(item.level());
  record.set_isupgrading(false);
  // The times go together with the flag, so no end time is left behind for an upgrade that is
  // over.
  record.clear_upgradestartat();
  record.clear_upgradeendat();
  ApplyRecord(record);
}

// Both kinds of dialog share opening_, so a tap on the unit button while the upgrade dialog loads
// is ignored too. Callers must therefore take null as a normal result.
template <class D>
engine::Task<D*> QKFortressPresenter::LoadDialogOnceAsync() {
  // A second tap while one dialog loads opens nothing.
  if (opening_) co_return nullptr;
  opening_ = true;
  // Resets the flag from a destructor, so it is cleared when the load throws as well as on a
  // normal return; otherwise no dialog could open again.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{opening_};
  auto loading = dialogs_->LoadDialogAsync<D>(nullptr, DestroyToken());
  D* dialog = co_await loading;
  co_return dialog;
}

engine::Task<FacilityUpgradePresenter*> QKFortressPresenter::OpenUpgradeDialog(Facility* facility) {
  if (facility == nullptr) co_return nullptr;
  // The facility may be destroyed while the dialog loads, so it is held through a Ref and tested
  // after the wait instead of using the raw pointer.
  engine::Ref<Facility> target(facility);
  auto loading = LoadDialogOnceAsync<FacilityUpgradeDialog>();
  FacilityUpgradeDialog* dialog = co_await loading;
  if (dialog == nullptr || !target) co_return nullptr;
  auto* presenter = dialog->object().GetComponent<FacilityUpgradePresenter>();
  if (presenter != nullptr) presenter->SetFacility(target.Get());
  dialog->Show();
  co_return presenter;
}

engine::Task<UnitDetailPresenter*> QKFortressPresenter::OpenUnitDetailDialog() {
  // The unit is copied before the wait, so the dialog shows the one selected at the tap even if
  // the selection changes during loading. With none selected, nothing is loaded.
  const std::optional<UnitData> unit = units_->SelectedUnitData().Value();
  if (!unit) co_return nullptr;
  auto loading = LoadDialogOnceAsync<UnitDetailDialog>();
  UnitDetailDialog* dialog = co_await loading;
  if (dialog == nullptr) co_return nullptr;
  auto* presenter = dialog->object().GetComponent<UnitDetailPresenter>();
  if (presenter != nullptr) presenter->SetUnit(*unit);
  dialog->Show();
  co_return presenter;
}

}  // namespace hv
