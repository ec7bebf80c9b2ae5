/*
 * Answers the HTTP calls of three outside services: an analytics collector, an advertisement
 * network and an app store. Each Handle takes the method, the path after its prefix and the body,
 * turns bad input into a JSON error with a fitting status, and changes state under its own mutex.
 * Analytics and impressions pile up in bounded lists that can be read back. The store keeps no
 * list of sales: a signed receipt carries the purchase, and Redeem remembers just the receipt ids
 * already used.
 */
#include "devserver/api/outside/OutsideServices.h"

#include "engine/Data/Base64.h"
#include "engine/Data/Crypto.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cctype>
#include <ctime>

namespace hv::devserver {

namespace {

OutsideAnswer Fail(unsigned status, std::string_view why) {
  return {status, nlohmann::json{{"ok", false}, {"error", std::string(why)}}.dump()};
}

// The body must be an object, since "ok" is added to it; the default is an empty object for
// answers with nothing more to say.
OutsideAnswer Ok(nlohmann::json body = nlohmann::json::object()) {
  body["ok"] = true;
  return {200, body.dump()};
}

std::optional<nlohmann::json> ObjectBody(const std::string& body) {
  // With exceptions turned off, a parse error yields a discarded value, which is no object and so
  // takes the same way out as an array or a number.
  nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  return json;
}

// A missing key and a value of another type both give nothing, so callers have one test for
// either.
std::optional<std::string> Text(const nlohmann::json& json, const char* key) {
  auto it = json.find(key);
  if (it == json.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

/* AnalyticsCollector */

void AnalyticsCollector::SetABTest(std::string testId, std::string variantId) {
  std::lock_guard lock(mutex_);
  abTestId_ = std::move(testId);
  abTestVariantId_ = std::move(variantId);
}

std::vector<nlohmann::json> AnalyticsCollector::Records() const {
  std::lock_guard lock(mutex_);
  return records_;
}

OutsideAnswer AnalyticsCollector::Handle(std::string_view method, std::string_view path, const std::string& body) {
  // The listing is answered before the body is looked at, and it takes the lock itself; the
  // recording path below locks only after its checks.
  if (path == "events") {
    if (method != "GET") return Fail(405, "GET only");
    std::lock_guard lock(mutex_);
    return Ok({{"events", records_}});
  }
  if (path != "collect") return Fail(404, "no such analytics address");
  if (method != "POST") return Fail(405, "POST only");
  auto json = ObjectBody(body);
  if (!json) return Fail(400, "the record is a JSON object");
  auto sdk = Text(*json, "sdk");
  auto call = Text(*json, "call");
  auto args = json->find("args");
  if (!sdk || (*sdk != "eventlog" && *sdk != "progression")) return Fail(400, "sdk is eventlog or progression");
  if (!call || call->empty() || call->size() > 64) return Fail(400, "call names the SDK operation");
  if (args == json->end() || !args->is_array() || args->size() > 8) return Fail(400, "args is an array of at most 8");
  std::lock_guard lock(mutex_);
  // A full collector refuses new records and keeps the old ones, so the list stays the true
  // beginning of a run.
  if (records_.size() >= kMaxRecords) return Fail(507, "the collector is full");
  records_.push_back({{"sdk", *sdk}, {"call", *call}, {"args", *args}});
  // The start of a run is recorded like the other calls before it is answered with the A/B test.
  if (*sdk == "progression" && *call == "Initialize") {
    return Ok({{"abTest", {{"testId", abTestId_}, {"variantId", abTestVariantId_}}}});
  }
  return Ok();
}

/* AdNetwork */

bool AdNetwork::IsSdkKey(std::string_view key) {
  // The cast matters: isalnum is undefined for a negative char, which a byte above 127 can be.
  return key.size() == 86 && std::all_of(key.begin(), key.end(), [](char c) {
           return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
         });
}

bool AdNetwork::IsAdUnitId(std::string_view id) {
  return id.size() == 16 &&
         std::all_of(id.begin(), id.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

void AdNetwork::SetVideoSeconds(double seconds) {
  std::lock_guard lock(mutex_);
  videoSeconds_ = seconds;
}

std::vector<nlohmann::json> AdNetwork::Impressions() const {
  std::lock_guard lock(mutex_);
  return impressions_;
}

std::optional<bool> AdNetwork::Consent() const {
  std::lock_guard lock(mutex_);
  return consent_;
}

OutsideAnswer AdNetwork::Handle(std::string_view method, std::string_view path, const std::string& body) {
  if (path == "impressions") {
    if (method != "GET") return Fail(405, "GET only");
    std::lock_guard lock(mutex_);
    return Ok({{"impressions", impressions_}});
  }
  if (method != "POST") return Fail(405, "POST only");
  auto json = ObjectBody(body);
  if (!json) return Fail(400, "the request is a JSON object");
  // Held to the end, so the initialised check and the change that follows it are one step.
  std::lock_guard lock(mutex_);
  if (path == "init") {
    auto key = Text(*json, "sdkKey");
    if (!key || !IsSdkKey(*key)) return Fail(400, "sdkKey is 86 letters, digits, - or _");
    initialized_ = true;
    return Ok({{"country", "JP"}, {"version", std::string(kVersion)}});
  }
  // This stands after "init" and before the other calls, which makes "init" the one POST that
  // works on a fresh network. An unknown path also gets 409 until then, and 404 afterwards.
  if (!initialized_) return Fail(409, "the SDK has not been initialised");
  if (path == "consent") {
    auto it = json->find("hasUserConsent");
    if (it == json->end() || !it->is_boolean()) return Fail(400, "hasUserConsent is a bool");
    consent_ = it->get<bool>();
    return Ok();
  }
  if (path == "load") {
    auto unit = Text(*json, "adUnitId");
    if (!unit || !IsAdUnitId(*unit)) return Fail(400, "adUnitId is 16 hexadecimal digits");
    // No fill is a successful answer with a null ad, not an error, and it uses up no ad number.
    if (videoSeconds_ <= 0) return Ok({{"ad", nullptr}});
    // Numbers run from 1, so the first fill is "dev-ad-1" and the next "dev-ad-2".
    const std::string adId = "dev-ad-" + std::to_string(nextAd_++);
    return Ok({{"ad",
                {{"adId", adId},
                 {"networkName", "DevNetwork"},
                 {"creativeId", ""},
                 {"videoSeconds", videoSeconds_},
                 {"videoPath", std::string(kVideoPath)},
                 {"revenue", 0.0125},
                 {"personalized", consent_.value_or(false)}}}});
  }
  if (path == "impression") {
    auto adId = Text(*json, "adId");
    auto unit = Text(*json, "adUnitId");
    auto placement = Text(*json, "placement");
    // The ad id only has to be a string; it is not compared with the ads handed out by "load".
    if (!adId || !unit || !IsAdUnitId(*unit) || !placement || placement->size() > 64) {
      return Fail(400, "an impression names its ad, unit and placement");
    }
    if (impressions_.size() >= kMaxImpressions) return Fail(507, "the network is full");
    impressions_.push_back({{"adId", *adId}, {"adUnitId", *unit}, {"placement", *placement}});
    return Ok();
  }
  return Fail(404, "no such advertisement address");
}

/* APP STORE */

AppStore::AppStore() : key_(engine::Crypto::RandomBytes(32)) {}

bool AppStore::IsProductId(std::string_view id) {
  if (id.empty() || id.size() > 64) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
  });
}

// The mac covers the encoded payload text, not the JSON inside it, so Redeem can check a receipt
// before decoding anything.
std::string AppStore::Sign(std::string_view payload) const {
  return engine::Base64::EncodeUrl(engine::Crypto::HmacSha256(key_, engine::AsBytes(payload)));
}

OutsideAnswer AppStore::Handle(std::string_view method, std::string_view path, const std::string& body) {
  if (path != "purchase") return Fail(404, "no such store address");
  if (method != "POST") return Fail(405, "POST only");
  auto json = ObjectBody(body);
  if (!json) return Fail(400, "the purchase is a JSON object");
  auto product = Text(*json, "productId");
  if (!product || !IsProductId(*product)) return Fail(400, "productId is 1 to 64 letters, digits or -");
  // The random receipt id makes two purchases of one product different receipts, each redeemable
  // by itself.
  const nlohmann::json claim = {{"receiptId", engine::Crypto::Sha256Hex(engine::Crypto::RandomBytes(32))},
                                {"productId", *product},
                                {"purchasedAt", static_cast<std::int64_t>(std::time(nullptr))}};
  const std::string payload = engine::Base64::EncodeUrl(engine::AsBytes(claim.dump()));
  // The receipt reads payload, dot, mac. The URL-safe alphabet has no dot, so the first dot is the
  // border between them.
  return Ok({{"receipt", payload + "." + Sign(payload)}});
}

std::optional<std::string> AppStore::Redeem(const std::string& receipt) {
  const auto dot = receipt.find('.');
  if (dot == std::string::npos || receipt.size() > 4096) return std::nullopt;
  const std::string payload = receipt.substr(0, dot);
  // The mac is made again from the payload as received; one changed character there gives another
  // mac.
  const std::string mac = Sign(payload);
  const std::string given = receipt.substr(dot + 1);
  // Compared in constant time: the mac is the secret's only witness.
  if (given.size() != mac.size() || CRYPTO_memcmp(given.data(), mac.data(), mac.size()) != 0) return std::nullopt;
  nlohmann::json claim;
  try {
    const engine::Bytes text = engine::Base64::DecodeUrl(payload);
    claim = nlohmann::json::parse(text.begin(), text.end());
  } catch (const std::exception&) {
    return std::nullopt;
  }
  auto id = claim.is_object() ? Text(claim, "receiptId") : std::nullopt;
  auto product = claim.is_object() ? Text(claim, "productId") : std::nullopt;
  if (!id || !product) return std::nullopt;
  std::lock_guard lock(mutex_);
  // Insert reports whether the id was new, so of two threads with the same receipt one gets the
  // product. At the limit nothing more is redeemed, because forgetting old ids would let them be
  // used again.
  if (redeemed_.size() >= kMaxRedeemed || !redeemed_.insert(*id).second) return std::nullopt;
  return product;
}

}  // namespace hv::devserver
