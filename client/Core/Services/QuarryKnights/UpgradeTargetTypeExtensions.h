#pragma once
// The asset type text (UserAsset.assetType) of an upgrade queue entry's target type.

#include "qk-common.pb.h"

#include <string_view>

namespace hv {

struct UpgradeTargetTypeExtensions {
  static constexpr std::string_view ToAssetTypeString(int targetType) {
    switch (targetType) {
      case proto::UPGRADE_TARGET_TYPE_FACILITY: return "facility";
      case proto::UPGRADE_TARGET_TYPE_CHARACTER: return "character";
      case proto::UPGRADE_TARGET_TYPE_WEAPON: return "weapon";
      default: return "unspecified";
    }
  }
};

}  // namespace hv
