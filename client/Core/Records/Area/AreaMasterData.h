#pragma once
// AreaMasterData: everything a world's master files say, parsed once per area: field
// settings ("field.json"), options ("field_option.json"), screens ("screen.json"),
// environment ("environment.json"), the framed-art list, and the world information
// the world was entered with, against whose folder relative paths resolve.
//
//   auto area = hv::AreaMasterData::Create(nftJson, screenJson, envJson, fieldJson, optionJson, worldInfo);
//   if (area) Download(area->GetFieldBaseModelMasterData());
//   std::string art = area->ResolveRelative_AbsolutePath("art/1.png");   // worldDir + "/art/1.png"
//
// Built by Create and only read afterwards; main thread.

#include "Core/Records/Area/EnvironmentMasterData.h"
#include "Core/Records/Area/FieldSettingsMasterData.h"
#include "Core/Records/Area/NFTMasterData.h"
#include "Core/Records/Area/OptionMasterData.h"
#include "Core/Records/Area/ScreenMasterData.h"

#include "qk-world.pb.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

class AreaMasterData {
 public:
  // Parses the non-empty texts in the order NFT list, screens, environment, field,
  // options; an empty text leaves its record null. Null without world information.
  // A malformed text throws the JSON reader's error.
  static std::shared_ptr<AreaMasterData> Create(std::string_view nftMasterJson, std::string_view screenMasterJson,
                                                std::string_view environmentMasterJson,
                                                std::string_view fieldSettingsMasterJson,
                                                std::string_view optionMasterJson,
                                                std::shared_ptr<const proto::WorldInfo> worldInfo);

  // The absolute, escaped and normalised URL of a reference relative to the world
  // folder; an absolute http(s) URL stays itself (normalised). Empty for a blank text
  // and for a refused one: world data names files of its own folder or of the web,
  // so another scheme ("file:", "data:", ...), a reference to another host without a
  // scheme ("//host/x"), a rooted path ("/x") and a path with a ".." segment (also
  // percent-encoded, even one that would come back, as "a/../b") are refused.
  // Throws engine::FormatException when the world folder is no http(s) URL.
  std::string ResolveRelative_AbsolutePath(std::string_view uri) const;
  // The same, telling a refused reference (none) from a blank one ("").
  std::optional<std::string> TryResolveRelative_AbsolutePath(std::string_view uri) const;
  // True for an absolute http or https URL with a host: the only world folders whose
  // files are fetched.
  static bool IsWebFolder(std::string_view worldDir);
  // A model path below the world folder: not blank, no scheme, not rooted, no ".."
  // segment (also percent-encoded), no backslash. Model addresses are the folder
  // and the path joined as written, so anything else would leave the folder.
  static bool IsFolderRelativePath(std::string_view path);
  std::string GetKeyVisualURI() const { return worldInfo ? worldInfo->keyvisual() : std::string(); }

  // Without field settings these give empty texts and an entry with no address; a
  // model path that is no IsFolderRelativePath gives an empty address too, so its
  // download fails instead of fetching from outside the folder.
  std::string GetFieldBaseModelURI() const;
  std::string GetFieldBaseModelFileName() const;
  ModelMasterData GetFieldBaseModelMasterData() const;
  std::vector<SubModelsMasterData> GetFieldSubModelsMasterDataList() const;

  std::shared_ptr<FieldSettingsMasterData> field_settings;
  std::shared_ptr<NFTMasterData> nftMasterData;
  std::shared_ptr<ScreenMasterData> screenMasterData;
  std::shared_ptr<EnvironmentMasterData> environmentMasterData;
  std::shared_ptr<OptionMasterData> optionMasterData;
  std::shared_ptr<const proto::WorldInfo> worldInfo;
  // A local world names its base model in the field settings instead of by a path.
  bool IsLocalWorld = false;

 private:
  // The world folder with its closing "/".
  std::string AreaUri() const;
};

}  // namespace hv
