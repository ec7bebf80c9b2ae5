#pragma once
// SkinGroupData: groups of skins that are variants of one another (RecordJson, keys as
// named), as the skin tab shows them.
//
//   auto groups = engine::RecordJson::FromJson<hv::SkinGroupData>(text);
//   const auto* group = groups.GetSkinGroupByCustomId("avatar-a");   // null when in none
//
// Read-only once loaded; main thread only.

#include "engine/Data/RecordJson.h"

#include <string>
#include <string_view>
#include <vector>

namespace hv {

struct SkinGroupData {
  struct SkinGroup {
    std::vector<std::string> skins;  // skin custom ids
  };

  std::vector<SkinGroup> skin_groups;

  // The first group, in array order, that lists the id (exact text), or null.
  const SkinGroup* GetSkinGroupByCustomId(std::string_view customId) const {
    for (const SkinGroup& group : skin_groups) {
      for (const std::string& skin : group.skins) {
        if (skin == customId) return &group;
      }
    }
    return nullptr;
  }
};

HV_RECORD(SkinGroupData::SkinGroup, skins)
HV_RECORD(SkinGroupData, skin_groups)

}  // namespace hv
