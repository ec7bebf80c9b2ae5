#pragma once
// UnitData: one fortress unit of the local user, made from a unit set of the first deck:
// its character and weapon by asset address (ending in "::" and the bare id), their
// levels, the unit set's id, and whether it is the selected unit.

#include <string>
#include <string_view>

namespace hv {

struct UnitData {
  static constexpr std::string_view AvatarAddressPrefix = "common::skin::Skin::";
  static constexpr std::string_view WeaponAddressPrefix = "common::item::Item::";

  std::string avatarAddress;
  int avatarLevel = 1;
  std::string weaponAddress;
  int weaponLevel = 1;
  int unitId = 0;  // the unit set's deckUnitId
  bool isSelected = false;

  // The bare id of an address: the text after its last "::" (all of it without one).
  static std::string IdOf(std::string_view address) {
    const auto at = address.rfind("::");
    return std::string(at == std::string_view::npos ? address : address.substr(at + 2));
  }
  std::string CharacterId() const { return IdOf(avatarAddress); }
  std::string WeaponId() const { return IdOf(weaponAddress); }

  bool operator==(const UnitData&) const = default;
};

}  // namespace hv
