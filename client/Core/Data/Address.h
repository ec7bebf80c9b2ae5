#pragma once
// Address: a position in the world, the area (world id) and a spawn point in it.
// Held by shared pointer and compared by identity, as every reference record is.

#include <memory>
#include <string>

namespace hv {

struct Address {
  static inline const std::string DefaultAreaName = "novim-skyland";

  Address() = default;
  Address(std::string areaName, std::string spawnPointAddress)
      : areaName(std::move(areaName)), spawnPointAddress(std::move(spawnPointAddress)) {}
  Address(const Address& other) = default;
  Address& operator=(const Address& other) = default;
  bool operator==(const Address&) const = delete;

  // A new address of the default area with no spawn point.
  static std::shared_ptr<Address> GetDefaultAddress() { return std::make_shared<Address>(DefaultAreaName, ""); }

  std::string areaName;
  std::string spawnPointAddress;
};

}  // namespace hv
