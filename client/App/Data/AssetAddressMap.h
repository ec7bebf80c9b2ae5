#pragma once
// AssetAddressMap: a read-only map from asset address to short name that keeps its
// entries in the order they were given (the asset table's order) and looks them up
// by exact address.
//
//   const auto& map = hv::Constants::AAS::AddressToName();
//   if (const std::string* name = map.Find("Audio/AudioMaster")) Use(*name);   // "AudioMaster"
//   for (const auto& [address, name] : map) ...                                 // table order
//
// Immutable once built; safe to read from any thread.

#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hv {

class AssetAddressMap {
 public:
  using Entry = std::pair<std::string, std::string>;

  // Pairs addresses[i] with names[i]. A length mismatch or a repeated address is an
  // engine::ArgumentException.
  AssetAddressMap(std::span<const std::string_view> addresses, std::span<const std::string_view> names);

  // The name of `address`; null when it is no address of the table.
  const std::string* Find(std::string_view address) const;
  bool contains(std::string_view address) const { return Find(address) != nullptr; }
  // The name of `address`; engine::NotFoundException when it is no address of the table.
  const std::string& at(std::string_view address) const;
  std::size_t size() const { return entries_.size(); }
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
  std::map<std::string, std::size_t, std::less<>> index_;
};

}  // namespace hv
