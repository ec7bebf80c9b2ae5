// What the settings, consent, analytics and advertisement code reads from outside: remote
// configuration values, configured consent country lists, the analytics collector's and
// the advertisement network's answers (client), and the development server's collector
// and network requests. The first byte picks the reader; the rest is its input.

#include "FuzzCheck.h"

#include "Ads/AdFill.h"
#include "Analytics/CollectorAnswer.h"
#include "Privacy/GDPRLocales.h"
#include "RemoteConfig/ConfigValue.h"
#include "devserver/api/outside/OutsideServices.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace {

void ConfigValues(std::string_view text) {
  try {
    (void)hv::ConfigValue::ParseBool(text);
  } catch (const std::exception&) {
  }
  try {
    (void)hv::ConfigValue::ParseInt(text);
  } catch (const std::exception&) {
  }
  try {
    (void)hv::ConfigValue::ParseDouble(text);
  } catch (const std::exception&) {
  }
}

void Locales(std::string_view text) {
  auto codes = hv::ParseGDPRLocales(text);
  if (!codes) return;
  HV_FUZZ_CHECK(!codes->empty());
  for (const auto& code : *codes) HV_FUZZ_CHECK(code.size() == 2 && code[0] >= 'A' && code[0] <= 'Z');
}

void Answers(std::string_view text) {
  (void)hv::CollectorAnswer::Parse(text);
  if (auto fill = hv::AdFill::Parse(text)) {
    HV_FUZZ_CHECK(!fill->adId.empty());
    HV_FUZZ_CHECK(fill->videoSeconds >= 0 && fill->videoSeconds <= 120 && fill->revenue >= 0);
  }
}

void ServerRequests(std::string_view text) {
  // "<path>\n<body>": the same body to the collector and the network.
  const auto newline = text.find('\n');
  const std::string path(text.substr(0, newline));
  const std::string body(newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1));
  hv::devserver::AnalyticsCollector collector;
  hv::devserver::AdNetwork network;
  for (const char* method : {"POST", "GET"}) {
    auto a = collector.Handle(method, path, body);
    auto b = network.Handle(method, path, body);
    HV_FUZZ_CHECK(a.status >= 200 && a.status < 600 && b.status >= 200 && b.status < 600);
  }
  // A network that was started takes the rest too.
  network.Handle("POST", "init", R"({"sdkKey":")" + std::string(86, 'k') + R"("})");
  (void)network.Handle("POST", path, body);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 4) {
    case 0:
      ConfigValues(text);
      break;
    case 1:
      Locales(text);
      break;
    case 2:
      Answers(text);
      break;
    default:
      ServerRequests(text);
      break;
  }
  return 0;
}
