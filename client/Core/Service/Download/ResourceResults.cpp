/*
 * Turns reply text into a new data object: both results keep the raw text, then fill Data from one
 * named list, or clear it when no text came. Data is assigned last, so text that fails to parse
 * throws and leaves the earlier Data in place.
 */
#include "Core/Service/Download/ResourceResults.h"

namespace hv {
namespace {

std::vector<nlohmann::json> ListOf(const std::string& json, const char* key) {
  const nlohmann::json root = nlohmann::json::parse(json);
  std::vector<nlohmann::json> entries;
  // A missing or null key gives an empty list; a value that is not an array throws.
  if (const auto it = root.find(key); it != root.end() && !it->is_null()) {
    for (const auto& entry : it->get<std::vector<nlohmann::json>>()) entries.push_back(entry);
  }
  return entries;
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
