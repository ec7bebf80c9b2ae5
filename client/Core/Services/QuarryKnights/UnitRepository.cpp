/*
 * Turns each user detail into the list of units and keeps one of them selected. Details arrive
 * through the subscription made in Init and replace the list as a whole, while SelectUnit and
 * ChangeUnitData alter it in place between details. units_, selected_ and savedUnitId_ describe
 * the same selection, so a method that moves it updates all three. A change is published locally
 * without regard to how its request ends.
 */
#include "Core/Services/QuarryKnights/UnitRepository.h"

#include "Core/Services/SaveData/UserDataKey.h"
#include "Core/Services/Network/ProtoAPIService.h"
#include "Core/Services/SaveData/SaveDataService.h"
#include "Core/Services/User/AreaInformationService.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"

#include "qk-unit.pb.h"

#include <algorithm>
#include <string>

namespace hv {

namespace {

// The level of the first owned asset with that id; 1 when none is owned.
int LevelOf(const google::protobuf::RepeatedPtrField<proto::UserAsset>& owned, const std::string& assetId) {
  // The first match wins: with ch_001 owned at level 3 and again at level 9, the level is 3.
  for (const proto::UserAsset& asset : owned) {
    if (asset.assetid() == assetId) return asset.level();
  }
  return 1;
}

}  // namespace

void UnitRepository::Init() {
  if (initialized_) return;
  initialized_ = true;
  // The saved id must be read before subscribing. The subscription can call LoadUnitData at once,
  // and with savedUnitId_ still -1 that would select the first unit and save its id over the
  // stored one.
  savedUnitId_ = saveData_->Load<int32_t>(UserDataKey::GetUnitIdKey(), -1);
  // The property hands over the current detail at once, then every later one.
  userDetails_.Set(AreaInformationService::OnUpdateUserInfo().Subscribe(
      [this](const AreaInformationService::Record<proto::UserDetail>& detail) {
        if (detail) LoadUnitData(*detail);
      }));
}

void UnitRepository::LoadUnitData(const proto::UserDetail& userDetail) {
  if (!userDetail.has_decks() || userDetail.decks().items_size() == 0) return;
  const proto::UnitDeck& deck = userDetail.decks().items(0);
  std::vector<UnitData> units;
  units.reserve(deck.deckunits_size());
  for (const proto::UnitSet& set : deck.deckunits()) {
    UnitData unit;
    unit.avatarAddress = std::string(UnitData::AvatarAddressPrefix) + set.characterid();
    unit.weaponAddress = std::string(UnitData::WeaponAddressPrefix) + set.weaponid();
    unit.avatarLevel = LevelOf(userDetail.characters(), set.characterid());
    unit.weaponLevel = LevelOf(userDetail.weapons(), set.weaponid());
    unit.unitId = set.deckunitid();
    unit.isSelected = set.deckunitid() == savedUnitId_;
    units.push_back(std::move(unit));
  }
  // Keeps one unit selected when the saved id is not in the deck: with 12 saved and units 31 and
  // 32, unit 31 is selected and its id saved below.
  if (!units.empty() && std::none_of(units.begin(), units.end(), [](const UnitData& u) { return u.isSelected; })) {
    units.front().isSelected = true;
  }
  units_ = std::move(units);
  std::optional<UnitData> selected;
  for (const UnitData& unit : units_) {
    if (unit.isSelected) selected = unit;
  }
  // A deck without units gives no selection; the saved id is then kept for a later detail.
  if (selected) SaveSelectedId(selected->unitId);
  // Published last, so that an observer reading UnitDataList already finds the new units.
  selected_.SetValue(std::move(selected));
}

bool UnitRepository::SelectUnit(int unitId) {
  auto it = std::find_if(units_.begin(), units_.end(), [&](const UnitData& u) { return u.unitId == unitId; });
  if (it == units_.end()) return false;
  // The flags are set before `*it` is copied into selected_, so the published unit has isSelected
  // true.
  for (UnitData& unit : units_) unit.isSelected = unit.unitId == unitId;
  SaveSelectedId(unitId);
  selected_.SetValue(*it);
  return true;
}

void UnitRepository::ChangeUnitData(UnitData unitData) {
  auto it = std::find_if(units_.begin(), units_.end(), [&](const UnitData& u) { return u.unitId == unitData.unitId; });
  // Thrown before anything is stored, sent or published.
  if (it == units_.end()) throw engine::ArgumentException("No unit has the id " + std::to_string(unitData.unitId));
  // Selection is the repository's: the change is of character and weapon only.
  unitData.isSelected = it->isSelected;
  *it = unitData;
  // The request gets its own copy of the unit and a token that Dispose cancels.
  auto sending = SendUnitSetUpdateAsync(unitData, lifetime_.Token());
  sending.Forget();
  Publish(unitData);
}

engine::Task<void> UnitRepository::SendUnitSetUpdateAsync(UnitData changed, engine::CancellationToken ct) {
  proto::UnitSetUpdateRequest request;
  request.set_setid(changed.unitId);
  request.set_characterid(changed.CharacterId());
  // An address that ends in "::" gives the empty id, which stands for no weapon.
  request.set_weaponid(changed.WeaponId());
  // Handlers are tried in order: cancellation is caught first and passed on, so it is not logged
  // as a failed send.
  try {
    auto asking = api_->RequestAsync<proto::UnitSetUpdateResponse>(request, ct);
    co_await asking;  // a refusal's note is the pipeline's to show; the change stays
  } catch (const engine::OperationCanceledException&) {
    throw;  // the repository is gone
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("unit change of {} not sent: {}", changed.unitId, e.what());
  }
}

void UnitRepository::Publish(const UnitData& unit) {
  // selected_ goes first, so an observer of changed_ that reads the selected unit finds the new
  // one.
  if (unit.isSelected) selected_.SetAndNotify(unit);
  changed_.OnNext(unit);
}

void UnitRepository::SaveSelectedId(int unitId) {
  // LoadUnitData comes here with every detail; an unchanged id is not written again.
  if (unitId == savedUnitId_) return;
  savedUnitId_ = unitId;
  saveData_->Save<int32_t>(UserDataKey::GetUnitIdKey(), unitId);
}

void UnitRepository::Dispose() {
  userDetails_.Dispose();
  lifetime_.Cancel();
}

}  // namespace hv
