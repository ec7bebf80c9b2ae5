/*
 * Splits an address text at its single '+'.
 */
#include "Core/Records/Address/Address.h"

namespace hv {

Address Address::GetAddress(std::string_view addressOrigin) {
  const size_t first = addressOrigin.find(SplitCharForWarpGate);
  if (first == std::string_view::npos) return Address(std::string(addressOrigin), std::nullopt);
  if (addressOrigin.find(SplitCharForWarpGate, first + 1) != std::string_view::npos) return Address();
  // With "area+", `first + 1` equals the length, so substr yields an empty but set spawn point.
  return Address(std::string(addressOrigin.substr(0, first)), std::string(addressOrigin.substr(first + 1)));
}

}  // namespace hv
