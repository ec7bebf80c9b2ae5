/*
 * Rebuilds the cache's entry list by parsing the whole text, then passing each array element in
 * order to MetaDataFactory.
 */
#include "Core/Records/Cache/CacheDataList.h"

#include "Core/Records/Cache/MetaDataFactory.h"

#include "engine/Core/Exception.h"
#include "engine/Data/JsonErrors.h"

#include <nlohmann/json.hpp>

#include <string>

namespace hv {

void CacheDataList::FromJsonOverride(std::string_view json) {
  // Cleared before parsing: bad JSON leaves the list empty, and a bad third entry leaves the first
  // two.
  Clear();
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(json);
  } catch (const nlohmann::json::exception& e) {
    // Never the library's own text: it quotes the input.
    throw engine::FormatException(std::string("cache list: not a JSON text ") + engine::DescribeJsonParseError(e));
  }
  for (const nlohmann::json& item : root.at("MetaDataList")) MetaDataList.push_back(MetaDataFactory::LoadJson(item));
}

}  // namespace hv
