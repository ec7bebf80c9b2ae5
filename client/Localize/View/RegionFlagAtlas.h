#pragma once
// RegionFlagAtlas: the region atlas of the settings row and the region list — one
// sprite per region, named its code and "_m" ("JP" → "JP_m"), made from the flag
// pictures of Debian's famfamfam-flag-png (public domain; "jp.png" and so on).
//
//   auto atlas = hv::RegionFlagAtlas::Build("Locale", {"JP", "US"});
//   atlas->GetSprite("JP_m");
//
// A region without a readable picture gets no sprite; a missing folder gives an empty
// atlas. Main thread only (the textures are made here).

#include "engine/UI/Sprite.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace hv {

class RegionFlagAtlas {
 public:
  static constexpr const char* DefaultFolder = "/usr/share/flags/countries/16x11";

  RegionFlagAtlas() = delete;
  static std::shared_ptr<engine::SpriteAtlas> Build(std::string tag, const std::vector<std::string>& codes,
                                                    const std::filesystem::path& folder = DefaultFolder);
};

}  // namespace hv
