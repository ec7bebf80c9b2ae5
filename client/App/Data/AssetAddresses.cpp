/*
 * Keeps the entries in a vector in the order given, with a sorted index from address to position
 * beside it, so that iteration follows the table and a lookup needs no scan.
 */
#include "App/Data/AssetAddresses.h"

#include "engine/Core/Exception.h"

namespace hv {

AssetAddressMap::AssetAddressMap(std::span<const std::string_view> addresses, std::span<const std::string_view> names) {
  if (addresses.size() != names.size()) throw engine::ArgumentException("Addresses and names differ in number.");
  entries_.reserve(addresses.size());
  for (std::size_t i = 0; i < addresses.size(); ++i) {
    // emplace refuses a key already present, so a repeat throws before entries_ grows, and i stays
    // the position of the entry added next.
    if (!index_.emplace(std::string(addresses[i]), i).second) {
      throw engine::ArgumentException("Address '" + std::string(addresses[i]) + "' is listed twice.");
    }
    entries_.emplace_back(std::string(addresses[i]), std::string(names[i]));
  }
}

const std::string* AssetAddressMap::Find(std::string_view address) const {
  auto it = index_.find(address);
  // The pointer leads into entries_, so it must not outlive this map.
  return it == index_.end() ? nullptr : &entries_[it->second].second;
}

const std::string& AssetAddressMap::at(std::string_view address) const {
  if (const std::string* name = Find(address)) return *name;
  throw engine::NotFoundException("No asset has the address '" + std::string(address) + "'.");
}

namespace Constants::AAS {

const AssetAddressMap& AddressToName() {
  static const AssetAddressMap map(Addresses::All, Names::All);
  return map;
}

}  // namespace Constants::AAS

}  // namespace hv
