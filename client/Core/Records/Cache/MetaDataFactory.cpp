#include "Core/Records/Cache/MetaDataFactory.h"

#include "Core/Records/Cache/AvatarItemMetaData.h"
#include "Core/Records/Cache/AvatarThumbnailMetaData.h"
#include "Core/Records/Cache/ModelMetaData.h"

#include "engine/Core/Exception.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace hv {
namespace {

std::string TextOf(const nlohmann::json& value) { return value.is_string() ? value.get<std::string>() : std::string(); }

// A whole number of 64 bits. A fraction or a larger number is as wrong as a missing
// key: nlohmann would convert it to an integer, which for a value out of range is
// undefined.
int64_t IntegerOf(const nlohmann::json& item, const char* key) {
  const nlohmann::json& value = item.at(key);
  if (value.is_number_integer() &&
      (!value.is_number_unsigned() || value.get<uint64_t>() <= static_cast<uint64_t>(INT64_MAX))) {
    return value.get<int64_t>();
  }
  throw engine::FormatException(std::string("cache list entry: \"") + key + "\" is no 64-bit whole number");
}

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
    entry = std::make_shared<MetaData>();
  }
  entry->Version = IntegerOf(item, "Version");
  entry->LocalPath = TextOf(item.at("LocalPath"));
  entry->RemotePath = TextOf(item.at("RemotePath"));
  entry->Timestamp = static_cast<int32_t>(IntegerOf(item, "Timestamp"));
  entry->Type = kind;
  return entry;
}

}  // namespace hv
