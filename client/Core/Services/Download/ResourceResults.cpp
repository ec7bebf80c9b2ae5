/*
 * Turns the text of a downloaded emote or motion list into a record holding the entries as parsed
 * JSON. Both handlers store the text first, let ListOf parse it, and publish the record last. A
 * throw from ListOf therefore leaves the earlier Data in place beside the new Json.
 */
#include "Core/Services/Download/ResourceResults.h"

#include "engine/Core/Exception.h"
#include "engine/Data/JsonErrors.h"

#include <string>

namespace hv {
namespace {

std::optional<std::vector<nlohmann::json>> ListOf(const std::string& json, const char* key) {
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(json);
  } catch (const nlohmann::json::exception& e) {
    // Never the library's own text: it quotes the input.
    throw engine::FormatException(std::string("resource list: not a JSON text ") + engine::DescribeJsonParseError(e));
  }
  if (!root.is_object()) throw engine::FormatException("resource list: not a JSON object");
  const auto it = root.find(key);
  // A missing key and an explicit null both mean no list, while {"emotes": []} gives a list with
  // no entries.
  if (it == root.end() || it->is_null()) return std::nullopt;
  if (!it->is_array()) throw engine::FormatException(std::string("resource list: \"") + key + "\" is not an array");
  return it->get<std::vector<nlohmann::json>>();
}

}  // namespace

void ResultAnimationEmoteEmoteList::OnReceivedJson(std::optional<std::string> json) {
  Json = std::move(json);
  if (!Json) {
    Data = nullptr;
    return;
  }
  auto data = std::make_shared<EmoteIdData>();
  data->emotes = ListOf(*Json, "emotes");
  Data = std::move(data);
}

void ResultAnimationMotionMotionList::OnReceivedJson(std::optional<std::string> json) {
  Json = std::move(json);
  if (!Json) {
    Data = nullptr;
    return;
  }
  auto data = std::make_shared<MotionIdData>();
  data->motions = ListOf(*Json, "motions");
  Data = std::move(data);
}

}  // namespace hv
