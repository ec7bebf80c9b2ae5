/*
 * Builds and splits asset addresses purely as text.
 */
#include "Core/Records/Extensions/AddressExtensions.h"

namespace hv {

std::string AddressExtensions::ToSkinFullAddress(std::string_view address) {
  return "common::skin::Skin::" + std::string(address);
}

std::string AddressExtensions::ToItemFullAddress(std::string_view address) {
  return "common::item::Item::" + std::string(address);
}

std::string AddressExtensions::ExtractId(std::string_view fullAddress) {
  auto at = fullAddress.rfind("::");
  if (at == std::string_view::npos) return std::string(fullAddress);
  // For "unit::" the separator is at 4, and substr(6) starts exactly at the end, giving an empty
  // text instead of throwing.
  return std::string(fullAddress.substr(at + 2));
}

}  // namespace hv
