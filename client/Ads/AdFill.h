#pragma once
// AdFill: the advertisement network's answer to a load; outside input.

#include <optional>
#include <string>
#include <string_view>

namespace hv {

// The network's fill of a rewarded unit: {"ok": true, "ad": {"adId", "networkName",
// "creativeId", "videoSeconds", "revenue", optional "videoPath"} or null}; none for an
// answer without a usable ad (a missing or malformed field, a length outside 0..120 s, a
// negative revenue). The video is a path on the network's own server ("/content/..."):
// one that is not a plain absolute path (another host, "..", a query) is dropped and the
// ad plays as a still frame.
struct AdFill {
  std::string adId;
  std::string networkName;
  std::string creativeId;
  double videoSeconds = 0;
  double revenue = 0;
  std::string videoPath;
  static std::optional<AdFill> Parse(std::string_view body);
};

}  // namespace hv
