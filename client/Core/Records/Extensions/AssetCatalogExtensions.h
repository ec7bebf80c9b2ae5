#pragma once
// AssetCatalogExtensions: whether the asset catalog knows an address.

#include <string_view>

namespace hv {

class AssetCatalogExtensions {
 public:
  // True when any registered catalog can locate `key`, whatever the asset's type.
  static bool IsExists(std::string_view key);
};

}  // namespace hv
