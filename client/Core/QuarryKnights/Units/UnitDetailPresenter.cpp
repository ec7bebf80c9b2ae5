/*
 * Edits a private copy of a unit while its dialog is open and hands it to the repository on
 * closing. SetUnit stores the unit twice, as the working copy and as the state to compare with.
 * Each tap reaches Choose, which changes the working copy and calls Refresh to redraw the texts
 * and both rows from it. Closing reaches Commit, which passes the copy on only if its character or
 * weapon differs.
 */
#include "Core/QuarryKnights/Units/UnitDetailPresenter.h"

#include "Core/QuarryKnights/Widgets/QKNames.h"
#include "Core/Services/User/AreaInformationService.h"
#include "View/UI/DialogTemplates.h"

#include <algorithm>
#include <vector>

namespace hv {

namespace {

// The level of the first held asset with that id; 1 when none is held, as the
// repository counts it.
int LevelOf(const google::protobuf::RepeatedPtrField<proto::UserAsset>& held, const std::string& id) {
  for (const proto::UserAsset& asset : held) {
    if (asset.assetid() == id) return asset.level();
  }
  return 1;
}

}  // namespace

std::string UnitDetailPresenter::Caption(const std::string& id, int level) const {
  return qk_names::DisplayName(texts_, id) + "  Lv." + std::to_string(level);
}

void UnitDetailPresenter::SetUnit(UnitData unit) {
  // Copied first, then moved: the other way round, the working copy would be taken from a
  // moved-from unit.
  unit_ = unit;
  opened_ = std::move(unit);
  Refresh();
}

void UnitDetailPresenter::OnStart() {
  auto* dialog = dialog_.Get();
  if (dialog == nullptr) return;
  dialog->OnCharacterChosen().Subscribe([this](const std::string& id) { Choose(true, id); }).AddTo(this);
  dialog->OnWeaponChosen().Subscribe([this](const std::string& id) { Choose(false, id); }).AddTo(this);
  // Every way out (close button, outside touch, back key) ends in this.
  dialog->OnClosedAsObservable().Subscribe([this](Dialog*) { Commit(); }).AddTo(this);
  // Draws a unit that was set before the start; without one, Refresh returns at once.
  Refresh();
}

void UnitDetailPresenter::Choose(bool character, const std::string& id) {
  // The level is not part of the tap, so it is looked up in the latest user detail. Without a
  // detail, or for the empty id of no weapon, it falls back to 1.
  const auto detail = AreaInformationService::LatestUserInfo();
  if (character) {
    unit_.avatarAddress = std::string(UnitData::AvatarAddressPrefix) + id;
    unit_.avatarLevel = detail ? LevelOf(detail->characters(), id) : 1;
  } else {
    unit_.weaponAddress = std::string(UnitData::WeaponAddressPrefix) + id;
    unit_.weaponLevel = detail ? LevelOf(detail->weapons(), id) : 1;
  }
  Refresh();
}

void UnitDetailPresenter::Refresh() {
  auto* dialog = dialog_.Get();
  // SetUnit, OnStart and Choose all come through here, so a missing dialog or a unit not yet set
  // has to be harmless.
  if (dialog == nullptr || !opened_) return;
  const std::string characterId = unit_.CharacterId();
  const std::string weaponId = unit_.WeaponId();
  std::string values;
  if (auto row = master_->GetCharacterLevelData(characterId, unit_.avatarLevel)) {
    values = "HP " + std::to_string(row->hp());
  }
  if (auto row = master_->GetWeaponLevelData(weaponId, unit_.weaponLevel)) {
    // The separator is added only after an HP part: both rows give "HP 130  ATK 16", a weapon row
    // alone gives "ATK 16", and neither leaves the text empty.
    values += (values.empty() ? "" : "  ") + std::string("ATK ") + std::to_string(row->attack());
  }
  dialog->ShowUnit(Caption(characterId, unit_.avatarLevel),
                   weaponId.empty() ? std::string("-") : Caption(weaponId, unit_.weaponLevel), values);

  std::vector<UnitDetailDialog::Choice> characters;
  // The empty id comes first and is there even without a user detail, so the weapon can always be
  // taken off.
  std::vector<UnitDetailDialog::Choice> weapons{{"", "-"}};
  if (const auto detail = AreaInformationService::LatestUserInfo()) {
    for (const proto::UserAsset& a : detail->characters()) {
      characters.push_back({a.assetid(), qk_names::DisplayName(texts_, a.assetid())});
    }
    for (const proto::UserAsset& a : detail->weapons()) {
      weapons.push_back({a.assetid(), qk_names::DisplayName(texts_, a.assetid())});
    }
  }
  dialog->ShowChoices(characters, weapons, characterId, weaponId);
}

void UnitDetailPresenter::Commit() {
  // The flag lets only the first closing count. SetUnit does not reset it, so a presenter commits
  // at most once.
  if (committed_ || !opened_) return;
  committed_ = true;
  // Compares the end states, not the taps: going from ch_001 to ch_002 and back sends nothing.
  // Levels are left out of the comparison.
  if (unit_.avatarAddress == opened_->avatarAddress && unit_.weaponAddress == opened_->weaponAddress) return;
  // A newer user detail may have taken the unit away while the dialog was open.
  const auto& list = units_->UnitDataList();
  // Matched by unit id, since the addresses in the working copy may have changed. If the unit is
  // no longer listed, the change is dropped.
  const bool known = std::any_of(list.begin(), list.end(), [&](const UnitData& u) { return u.unitId == unit_.unitId; });
  if (known) units_->ChangeUnitData(unit_);
}

engine::SceneObject* BuildUnitDetailDialog(engine::SceneObject* parent) {
  // The template holds no unit yet: until SetUnit is called, Refresh draws nothing and Commit
  // sends nothing.
  return dialog_templates::BuildDialog<UnitDetailDialog>(
      parent, "UnitDetailDialog", [](UnitDetailDialog& d, engine::SceneObject& body) {
        UnitDetailDialog::BuildParts(d, body);
        d.object().AddComponent<UnitDetailPresenter>();
        d.object().AddComponent<UnitDetailLifetimeScope>();  // last: it finds the dialog and its presenter
      });
}

}  // namespace hv
