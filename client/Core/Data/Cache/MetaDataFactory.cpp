/*
 * Turns one JSON cache entry into the record class its Type selects and fills the shared fields;
 * CacheDataList::FromJsonOverride calls it for each list item.
 */
#include "Core/Data/Cache/MetaDataFactory.h"

#include "Core/Data/Cache/AvatarItemMetaData.h"
#include "Core/Data/Cache/AvatarThumbnailMetaData.h"
#include "Core/Data/Cache/ModelMetaData.h"

#include <nlohmann/json.hpp>

namespace hv {
namespace {

// A null or other non-string value reads as empty text, where get<std::string> alone would throw.
std::string TextOf(const nlohmann::json& value) { return value.is_string() ? value.get<std::string>() : std::string(); }

}  // namespace

std::shared_ptr<MetaData> MetaDataFactory::LoadJson(const nlohmann::json& item) {
  const nlohmann::json& type = item.at("Type");
  const std::string kind = TextOf(type);
  std::shared_ptr<MetaData> entry;
  if (kind == "ModelMetaData") {
    entry = std::make_shared<ModelMetaData>();
  } else if (kind == "AvatarItemMetaData") {
    entry = std::make_shared<AvatarItemMetaData>();
  } else if (kind == "AvatarThumbnailMetaData") {
    entry = std::make_shared<AvatarThumbnailMetaData>();
  } else {
    // An unknown, empty or null type still loads, as the plain base record.
    entry = std::make_shared<MetaData>();
  }
  // at throws on a missing key, so Version, both paths and Timestamp must be present even when a
  // path is null.
  entry->Version = item.at("Version").get<int64_t>();
  entry->LocalPath = TextOf(item.at("LocalPath"));
  entry->RemotePath = TextOf(item.at("RemotePath"));
  entry->Timestamp = static_cast<int32_t>(item.at("Timestamp").get<int64_t>());
  entry->Type = kind;
  return entry;
}

}  // namespace hv
