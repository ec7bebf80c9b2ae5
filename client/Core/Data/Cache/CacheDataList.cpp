/*
 * Replaces the list's entries with those in a JSON text.
 */
#include "Core/Data/Cache/CacheDataList.h"

#include "Core/Data/Cache/MetaDataFactory.h"

#include <nlohmann/json.hpp>

namespace hv {

void CacheDataList::FromJsonOverride(std::string_view json) {
  // Runs before parsing, so when malformed text throws, the old entries are already gone.
  Clear();
  const nlohmann::json root = nlohmann::json::parse(json);
  for (const nlohmann::json& item : root.at("MetaDataList")) MetaDataList.push_back(MetaDataFactory::LoadJson(item));
}

}  // namespace hv
