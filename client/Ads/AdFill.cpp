/*
 * Turns the network's JSON answer into an AdFill. A bad required field rejects the whole answer,
 * while a bad video path only leaves videoPath empty.
 */
#include "Ads/AdFill.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace hv {

namespace {

bool IsPlainPath(const std::string& path) {
  // A second slash is refused because "//host/x" would name another host.
  if (path.size() < 2 || path.size() > 512 || path[0] != '/' || path[1] == '/') return false;
  // Refuses two dots anywhere, even inside a name such as "/a..b".
  if (path.find("..") != std::string::npos) return false;
  return std::all_of(path.begin(), path.end(), [](char c) {
    // The cast matters: isalnum is undefined for negative char values. Characters such as ':', '?'
    // and '%' fail here.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '-' || c == '_' || c == '.';
  });
}

}  // namespace

std::optional<AdFill> AdFill::Parse(std::string_view body) {
  // With exceptions off, malformed text gives a discarded value, which is not an object and so
  // ends in nullopt.
  const nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  auto ad = json.find("ad");
  if (ad == json.end() || !ad->is_object()) return std::nullopt;
  auto text = [&ad](const char* key) -> std::optional<std::string> {
    auto it = ad->find(key);
    if (it == ad->end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
  };
  auto number = [&ad](const char* key) -> std::optional<double> {
    auto it = ad->find(key);
    if (it == ad->end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
  };
  auto adId = text("adId");
  auto network = text("networkName");
  auto creative = text("creativeId");
  auto seconds = number("videoSeconds");
  auto revenue = number("revenue");
  if (!adId || adId->empty() || !network || !seconds || !revenue) return std::nullopt;
  // Lengths of exactly 0 and 120 pass, as does a revenue of 0.
  if (!std::isfinite(*seconds) || *seconds < 0 || *seconds > 120 || !std::isfinite(*revenue) || *revenue < 0) {
    return std::nullopt;
  }
  AdFill fill{*adId, *network, creative.value_or(""), *seconds, *revenue, {}};
  if (auto path = text("videoPath"); path && IsPlainPath(*path)) fill.videoPath = *path;
  return fill;
}

}  // namespace hv
