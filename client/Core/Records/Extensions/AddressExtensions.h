#pragma once
// AddressExtensions: full asset addresses of avatar skins and items, and the bare id
// inside a full address.

#include <string>
#include <string_view>

namespace hv {

class AddressExtensions {
 public:
  static std::string ToSkinFullAddress(std::string_view address);
  static std::string ToItemFullAddress(std::string_view address);
  // The text after the last "::"; a text without "::" is already a bare id.
  static std::string ExtractId(std::string_view fullAddress);
};

}  // namespace hv
