#pragma once
// The development peers of the app's outside services, answered over plain HTTP:
//   AnalyticsCollector ("/analytics/"): records each call the analytics SDKs make, in
//     arrival order ("POST /analytics/collect" {"sdk", "call", "args"}); a run's start
//     answers the A/B test; "GET /analytics/events" lists what was recorded.
//   AdNetwork ("/ads/"): a development advertisement network: "init" takes the SDK key
//     and answers the country and version, "consent" records the user's consent flag,
//     "load" fills a rewarded unit with a short video (its length in seconds, the network
//     and the revenue), "impression" records a paid impression; "GET /ads/impressions".
//   AppStore ("/store/"): the app store that sells the paid gem packs. "purchase"
//     {"productId"} charges the user (nothing to charge here) and answers the store's
//     signed receipt, which the game server redeems once through Redeem, as a real
//     store's receipt is verified by its store; the key is made for each run.
// Thread-safe; the handlers run on the network thread.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace hv::devserver {

struct OutsideAnswer {
  unsigned status = 200;
  std::string body;  // JSON
};

class AnalyticsCollector {
 public:
  static constexpr std::string_view kPrefix = "/analytics/";
  static constexpr std::size_t kMaxRecords = 10000;

  // path: after the prefix.
  OutsideAnswer Handle(std::string_view method, std::string_view path, const std::string& body);
  std::vector<nlohmann::json> Records() const;
  void SetABTest(std::string testId, std::string variantId);

 private:
  mutable std::mutex mutex_;
  std::vector<nlohmann::json> records_;
  std::string abTestId_ = "123";
  std::string abTestVariantId_ = "2";
};

class AdNetwork {
 public:
  static constexpr std::string_view kPrefix = "/ads/";
  static constexpr std::string_view kVersion = "dev-network-1.0";
  static constexpr std::size_t kMaxImpressions = 10000;
  // The rewarded video every fill plays: the sample content's, served with the content.
  static constexpr std::string_view kVideoPath = "/content/ads/rewarded.mp4";

  OutsideAnswer Handle(std::string_view method, std::string_view path, const std::string& body);
  std::vector<nlohmann::json> Impressions() const;
  std::optional<bool> Consent() const;
  // The length of the videos it serves (seconds); 0 answers no fill.
  void SetVideoSeconds(double seconds);

  // 86 letters, digits, "-" or "_".
  static bool IsSdkKey(std::string_view key);
  // 16 hexadecimal digits.
  static bool IsAdUnitId(std::string_view id);

 private:
  mutable std::mutex mutex_;
  bool initialized_ = false;
  std::optional<bool> consent_;
  double videoSeconds_ = 3.0;
  std::int64_t nextAd_ = 1;
  std::vector<nlohmann::json> impressions_;
};

class AppStore {
 public:
  static constexpr std::string_view kPrefix = "/store/";
  static constexpr std::size_t kMaxRedeemed = 100000;

  AppStore();
  OutsideAnswer Handle(std::string_view method, std::string_view path, const std::string& body);
  // The product a receipt of this store pays for, once: a forged, altered or already
  // redeemed receipt gives none.
  std::optional<std::string> Redeem(const std::string& receipt);
  // Letters, digits and "-", 1 to 64 of them.
  static bool IsProductId(std::string_view id);

 private:
  std::string Sign(std::string_view payload) const;

  mutable std::mutex mutex_;
  std::vector<std::uint8_t> key_;
  std::unordered_set<std::string> redeemed_;
};

}  // namespace hv::devserver
