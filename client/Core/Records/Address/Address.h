#pragma once
// Address: where a player is or goes: a world area name and a spawn point in it. It is
// a value: take a copy of the repository's current address rather than share it.
//
//   auto home = hv::Address::GetDefaultAddress();              // "novim-skyland", ""
//   auto gate = hv::Address::GetAddress("novim-skyland+east"); // area and spawn point
//
// Main thread only (like every caller); plain value otherwise.

#include <optional>
#include <string>
#include <string_view>

namespace hv {

class Address {
 public:
  static constexpr std::string_view DefaultAreaName = "novim-skyland";
  // Separator of the text form: area name '+' spawn point id.
  static constexpr char SplitCharForWarpGate = '+';

  // Both fields unset.
  Address() = default;
  Address(std::optional<std::string> areaName, std::optional<std::string> spawnPointAddress)
      : areaName(std::move(areaName)), spawnPointAddress(std::move(spawnPointAddress)) {}
  Address(const Address&) = default;
  Address& operator=(const Address&) = default;

  static Address GetDefaultAddress() { return Address(std::string(DefaultAreaName), std::string()); }
  // "area" → area, no spawn point; "area+spawn" → both; two or more '+' → both unset.
  static Address GetAddress(std::string_view addressOrigin);

  bool operator==(const Address&) const = default;

  // None when unset; an empty spawn point means no particular one.
  std::optional<std::string> areaName;
  std::optional<std::string> spawnPointAddress;
};

}  // namespace hv
