#pragma once
// AvatarInfo: what the avatar repository and the skin service know of one avatar model.
// It travels inside the room channel's Customize record (RecordJson, keys = field names).
// AvatarList and EmoteInfo are the list shapes of the avatar and emote catalogue.

#include "engine/Data/RecordJson.h"

#include <string>
#include <vector>

namespace hv {

struct AvatarInfo {
  std::string id;
  std::string type;
  std::string policy;
  bool is_available = false;
  std::string group;
  std::string quality;  // "v1/low", "v1/high" or empty

  // Uploaded avatars exist in two qualities; the app's own have none.
  bool IsUploadAvatar() const { return !quality.empty(); }
};
HV_RECORD(AvatarInfo, id, type, policy, is_available, group, quality)

struct AvatarList {
  std::vector<std::string> basic;
  std::vector<AvatarInfo> all;
};
HV_RECORD(AvatarList, basic, all)

struct EmoteInfo {
  std::vector<std::string> basic;
  std::vector<std::string> area;
  std::vector<std::string> special;
};
HV_RECORD(EmoteInfo, basic, area, special)

}  // namespace hv
